// The file monitor: follows one file of the view, reloading it whenever it changes, until it
// has not changed for filemonwait milliseconds.
#include <windows.h>

#include <cstring>

#include "base/clock.h"
#include "base/md5.h"
#include "config/config_file.h"
#include "files/file_status.h"
#include "gui/marks/jumps.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"

namespace {

// The top line that shows the block: its end with "bottom" in filemonoptions, else its start.
void showMonitoredBlock(TextView *view, TextBlock *block) {
  int64_t top = block->firstLine - 5;
  if (strstr(configFile.fileMonOptions, "bottom")) {
    top = static_cast<int64_t>(block->endLine) - view->rows + 5;
    if (top < block->firstLine) top = block->firstLine - 2;
  }
  view->pos.topLine = view->clampLine(top);
}

// The reload of the monitored block: the number reloaded, and the delay of the next step.
int32_t reloadMonitored(TextView *view, TextBlock *block, int32_t *delay) {
  const int64_t start = currentTick();
  int32_t reloaded = view->reloadChanged(1 | 8, view->monitorPath, block, 0, 0);
  const int64_t took = currentTick() - start;
  *delay = view->monitorDelay;
  if (2 * took > view->monitorDelay) {
    *delay = static_cast<int32_t>(2 * took);
    logMessage("filemon: %ld reloaded in %ld, forcing %ld delay", static_cast<long>(reloaded),
               static_cast<long>(took), static_cast<long>(2 * took));
  } else if (traceMode) {
    logMessage("file monitor: %ld reloaded in %ld msec", static_cast<long>(reloaded),
               static_cast<long>(took));
  }
  return reloaded;
}

}  // namespace

void TextView::fileMonitorTick() {
  if (!monitorPath[0]) {
    logMessage("stopping file monitor.");
    return;
  }
  TextStore *s = store ? store : &mainText;
  TextBlock *block = findTargetFile(s, this, monitorPath, 0, 0);
  if (!block) {
    showStatusf("filemon: no matching file: \"%s\"", monitorPath);
    monitorPath[0] = 0;
    redraw();
    return;
  }
  if (filterMode != 0) {
    leaveFilter();
    showMonitoredBlock(this, block);
  }
  if (reloadBusy) {
    logMessage("repeating filemon during reload.");
    if (window) armTimer(window, 16, static_cast<UINT>(monitorDelay));
    return;
  }

  int32_t kind = 0;
  bool changed = block->checkChanged(&kind) != 0;
  if (!changed) {
    int64_t size = fileSizeByOpen(monitorPath);
    changed = size >= 0 && size != block->size;
  }
  if (!changed && configFile.fileMonDeep) {
    uint8_t digest[16];
    if (md5OfFile(monitorPath, digest) == 0) {
      changed = memcmp(digest, monitorChange, 16) != 0;
      memcpy(monitorChange, digest, 16);
    }
  }

  int32_t delay = monitorDelay;
  int32_t reloaded = changed ? reloadMonitored(this, block, &delay) : 0;
  if (reloaded > 0) {
    showMonitoredBlock(this, block);
    monitorStart = currentTick();
    if (window) armTimer(window, 16, static_cast<UINT>(delay));
    logMessage("filemon: running");
    refresh();
    return;
  }
  if (currentTick() - monitorStart >= configFile.fileMonWait) {
    logMessage("[note] file monitor stops, no changes for %ld msec.",
               static_cast<long>(configFile.fileMonWait));
    // A file that is gone (a rotated log) would reload as an empty text; the text the user
    // was following stays instead.
    uint8_t isDir = 0, readable = 0, writable = 0;
    int64_t fileTime = 0, fileSize = 0;
    if (getFileStat(monitorPath, &isDir, &readable, &writable, &fileTime, &fileSize) == 0)
      reloadMonitored(this, block, &delay);
    showMonitoredBlock(this, block);
    monitorPath[0] = 0;
    refresh();
    return;
  }
  if (window) armTimer(window, 16, static_cast<UINT>(monitorDelay));
}
