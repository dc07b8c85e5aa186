/*
 * Keeps the running settings in step with the config file on disk. One path compares the file's
 * time with the loaded one, reads the file again and rebuilds only what differs, such as the
 * background image and fonts. Another opens the file in notepad and leaves it to a later reload to
 * apply the edits. The third writes the built-in text out as a new file and loads it at once. All
 * of them work on the shared configFile object, so a reload first copies it to configFileBackup
 * for comparison.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/text_utils.h"
#include "render/background_image.h"
#include "config/builtin_config_text.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "files/file_status.h"
#include "render/background.h"
#include "base/app_log.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/program_start.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_window.h"

// Returns 1 after a reload, 0 when there was nothing to do or the wait for other work did not
// succeed, and 9 when the backup or the load failed. The force argument skips only the time
// comparison: a missing file still gives 0, which exists tells apart from an unchanged one.
int reloadConfigIfChanged(TextView *view, int *exists, int force) {
  int dummy = 0;
  if (!exists) exists = &dummy;
  *exists = 0;
  bool found = false;
  const char *located = configFile.locate(false, &found);
  if (!located || !located[0]) return 0;
  std::string path = located;
  int64_t time = getFileTime(path.c_str());
  *exists = time > 0 ? 1 : 0;
  if (!*exists || (!force && time == configFile.fileTime)) return 0;

  BusyScope busy(2, view);
  if (waitNotBusy(view, "reload config")) return 0;

  // Must be taken before the load overwrites the settings; the same range is compared again
  // afterwards.
  const uint64_t fontsBefore = settingsStore.fingerprint(170, 214);
  if (configFileBackup.copyFrom(configFile)) return 9;
  const uint8_t flipBefore = configFile.backFlip, repeatBefore = configFile.backRepeat,
                reprevBefore = configFile.backReprev;
  configFile.languages.clear();
  configFile.setPath(path.c_str());
  if (configFile.load() != 0) return 9;
  // What the reader applied is no change of the user's; only later changes are written back.
  configFile.clearTouched();

  logMessage(" ");
  logMessage("config file reloaded.");
  const char *name = configFile.backgroundName;
  int nameChange = compareNullable(name, configFileBackup.backgroundName);
  bool switchesChanged = configFile.backFlip != flipBefore || configFile.backRepeat != repeatBefore ||
                         configFile.backReprev != reprevBefore;
  // Changed switches matter only while a background is shown, but a new name loads its image even
  // if none was.
  if (((backgroundShown && switchesChanged) || nameChange == 1) && name && name[0]) {
    logMessage("[blue] loading background image:");
    logMessage("[blue] %s", name);
    if (loadBackgroundImage() == 0) buildDesktopBackground();
  } else if (nameChange == 2) {
    logMessage("[blue] background image disabled.");
    backgroundShown = 0;
  }

  if (settingsStore.fingerprint(170, 214) != fontsBefore) {
    logMessage("[blue] font settings were changed in config file.");
    createFonts();
    TextView::commandAllViews(2350, 0, 0);
    TextView::commandAllViews(2352, 0, 0);
    TextView::commandAllViews(2351, 0, 0);
  }
  if (configFile.clip.anyActive()) setClipViewer();
  reloadBusy = 0;
  if (view) view->redraw();
  return 1;
}

int TextView::editConfigFile() {
  bool found = false;
  const char *path = configFile.locate(false, &found);
  if (!path || !path[0]) return logError(0, "unable to find location for config file") + 1;
  if (!found) {
    logMessage("[note] no config file exists for editing");
    return 1;
  }
  // Quoted, so that a path with blanks stays one argument.
  char command[600];
  snprintf(command, sizeof command, "notepad \"%s\"", path);
  // Started without waiting: the reload on reactivation picks up what the user saved.
  startProcess(command, SW_SHOWNORMAL, nullptr);
  configFile.autoLoadConfigActive = configFile.autoLoadConfig;
  return 0;
}

// Returns 0 once the new file is written and loaded, otherwise a nonzero code.
int TextView::createConfigFile(const char *path) {
  if (!path || !path[0]) return logError(0, "no path for the new config file") + 9;
  FILE *file = fsOpen(path, "wb");
  if (!file) return logError(0, "cannot create config file: %s", path) + 9;
  // The built-in text has LF line ends; a file for notepad gets CR LF.
  bool ok = true;
  const char *text = builtinConfigText;
  int64_t length = builtinConfigTextLength;
  int64_t start = 0;
  // For "a\nb" the first pass writes "a" and CR LF and moves start to 2; the second finds no line
  // end, writes "b" alone and ends the loop.
  while (ok && start < length) {
    const char *end = static_cast<const char *>(memchr(text + start, '\n', static_cast<size_t>(length - start)));
    int64_t lineLength = end ? end - (text + start) : length - start;
    // Drops an existing CR, which would otherwise be doubled.
    if (lineLength > 0 && text[start + lineLength - 1] == '\r') lineLength--;
    ok = fwrite(text + start, 1, static_cast<size_t>(lineLength), file) == static_cast<size_t>(lineLength);
    if (ok && end) ok = fwrite("\r\n", 1, 2, file) == 2;
    start += (end ? end - (text + start) : length - start) + 1;
  }
  // Buffered data may be written only on closing, so a full disk can show up here first.
  if (fclose(file) != 0) ok = false;
  if (!ok) {
    fsRemoveFile(path);
    return logError(0, "cannot create config file: %s", path) + 9;
  }
  configFile.setPath(path);
  if (configFile.load() != 0) return 9;
  return 0;
}
