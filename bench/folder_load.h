// Loads a folder into mainText the way the viewer does: the file-set parser, the loader
// thread's tree walk, the snapshot loader, the load target's line sink and the text store.
#pragma once
#include <cstdio>
#include <string>

#include "base/message_box.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/archive_stream.h"
#include "files/coi_cache.h"
#include "files/file_set_parms.h"
#include "files/snapshot_loader.h"
#include "files/tar_reader.h"
#include "files/tree_walk.h"
#include "text/char_classes.h"
#include "text/search_log.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/text_store.h"

namespace benchload {

inline int &messageCount() {
  static int count = 0;
  return count;
}

// Messages of the load go to stderr, so that standard output holds only the figures.
inline int toStderr(int type, const char *text) {
  messageCount()++;
  fprintf(stderr, "%s%s\n",
          type == MSG_ERROR     ? "error: "
          : type == MSG_WARNING ? "warn : "
                                : "note : ",
          text);
  return 0;
}

// How a load ended. A folder whose file-set parameters are refused loads nothing; a walk that
// fails part way still leaves what it read in mainText.
struct LoadResult {
  bool usable;  // false: the parameters were refused, nothing was loaded
  int walk;     // the walk's status, 0 when it went through
};

inline LoadResult loadFolder(const char *folder) {
  messageHook = toStderr;
  searchLogHook = [](const char *text) { fprintf(stderr, "%s\n", text); };
  installLogRouter();
  setArchiveSupport(1);
  setTarMemLimit(memLimit);
  setSnapAttrMask(0xffff);
  toolSettings.noProg = 1;
  codePageClasses.init(1252);
  wordCharTable.fill();
  separatorCharTable.fill();
  std::string parms = std::string("-dir \"") + folder + "\"";
  if (processFlatDirParms(nullptr, parms.c_str(), PARMS_COMPLETE_MASKS) != 0) {
    fprintf(stderr, "cannot use the folder: %s\n", folder);
    return {false, 9};
  }
  walkAbort = 0;
  userBreak = 0;
  // The viewer's load target and hooks; the load-limit question is answered YES.
  messageBoxHook = [](const char *, const char *, unsigned) { return (int)ANSWER_YES; };
  useLoadSinks();
  loadProgressHook = onLoadProgress;
  loadTarget.store = &mainText;
  loadState = LOAD_FRESH;
  armLoadTimers();
  resetLoadStats(0);
  mainText.beginLoad();
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  int rc = startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes);
  snapLineSink = nullptr;
  loadProgressHook = nullptr;
  loadTarget = LoadTarget();
  mainText.finish();
  clearToolCaches();
  if (rc) fprintf(stderr, "the walk ended with %d\n", rc);
  return {true, rc};
}

}  // namespace benchload
