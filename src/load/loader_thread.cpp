/*
 * Runs loads on a worker thread while the calling thread keeps the windows painted and their
 * messages flowing. A start function fills a global job, raises its running flag, starts the
 * worker and waits; the worker leaves its results in the job and drops the flag last. If no thread
 * can be started, the same work runs on the calling thread. The file core takes its names one by
 * one and sends folders through the file set and a tree walk, single files to snapFile. The
 * remaining functions turn the viewer's masks into parameter text and answer questions about what
 * is busy or loaded.
 */
#include "load/loader_thread.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/clock.h"
#include "base/tables.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"
#include "base/app_log.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "load/load_target.h"
#include "load/message_pump.h"
#include "text/neighbours.h"
#include "text/small_utils.h"
#include "text/text_store.h"
#include "text/timing.h"
#include "load/worker_thread.h"

TreeLoadJob treeLoadJob;
FileCoreJob fileCoreJob;
std::atomic<uint8_t> loadBusyFlag{0};
std::atomic<int32_t> busyPaintCount{0};

namespace {

// The parameter text of a folder load is cut here.
constexpr int32_t kFilterParmsMax = 1990;
// Room for the converted folder masks.
constexpr int32_t kDirWordsSize = 1000;

// The GUI thread's side of a worker run: keep the windows alive until the flag drops. The
// 100 ms between two checks are slept in steps, so that the end of the work is seen at once.
void waitForWorker(TextView *view, const std::atomic<uint8_t> &running) {
  // The worker stores its results before it clears this atomic flag, so once the loop ends the
  // caller can read the job's plain fields too.
  while (running) {
    if (pumpInterval.isDue()) drainMessageQueue();
    if (repaintInterval.isDue()) {
      busyPaintCount++;
      viewRedraw(view);
    }
    for (int step = 0; step < 10 && running; step++) sleepMs(10);
  }
}

bool startsOption(const char *word) { return word[0] == '+' || word[0] == '-'; }

// A drive letter is enough to count as not relative, so "C:x" is left alone just like "C:\x".
bool isRelativeName(const char *name) {
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name[0] && name[1] == ':') return false;
  return !isNetUrl(name);
}

// The next blank-separated word of the text: its start and length; false at the end.
bool nextWord(const char **cursor, const char **start, size_t *length) {
  const char *p = *cursor;
  while (*p == ' ' || *p == '\t') p++;
  // At the end the cursor and both outputs stay untouched. A word found points into the caller's
  // text and is not terminated there, so its length has to travel with it, as in the "%.*s"
  // formats below.
  if (!*p) return false;
  *start = p;
  while (*p && *p != ' ' && *p != '\t') p++;
  *length = static_cast<size_t>(p - *start);
  *cursor = p;
  return true;
}

// An archive that turns out damaged at its end takes back what it loaded.
void useArchiveDropHooks() {
  archiveMarkHook = markLoadTarget;
  archiveDropHook = dropLoadTargetSince;
}

}  // namespace

// processPendingMessages asks this on whichever thread calls it, the worker included, so the flags
// are atomic and go up before a worker starts.
bool isLoadingBusy() { return treeLoadJob.running || fileCoreJob.running || loadBusyFlag; }

void treeLoadThreadMain() {
  treeLoadJob.result =
      runWalkAllTrees(treeLoadJob.mode, &treeLoadJob.files, &treeLoadJob.folders,
                      &treeLoadJob.bytes);
  // This has to stay the last store: the waiting thread reads the result as soon as it sees the
  // flag down, and a new start may then refill the job.
  treeLoadJob.running = 0;
}

int startTreeLoadThread(TextView *view, int32_t mode, int32_t *files, int32_t *folders,
                        int64_t *bytes) {
  if (traceMode) {
    logMessage("threaded dir load begin");
    viewRedraw(view);
  }
  useArchiveDropHooks();
  treeLoadJob.mode = mode;
  treeLoadJob.files = treeLoadJob.folders = 0;
  treeLoadJob.bytes = 0;
  treeLoadJob.result = 0;
  // Raised here and not in the worker: waitForWorker could otherwise look before the worker got
  // going, find the flag down and return without a result.
  treeLoadJob.running = 1;
  if (!startWorkerThread(treeLoadThreadMain)) {
    logMessage("[note] failed to create loader thread.");
    // This path calls the walk directly and not treeLoadThreadMain, so nothing else would lower
    // the flag, and isLoadingBusy would stay true after the walk.
    treeLoadJob.running = 0;
    return runWalkAllTrees(mode, files, folders, bytes);
  }
  waitForWorker(view, treeLoadJob.running);
  if (traceMode) {
    logMessage("threaded dir load done, rc=%ld", static_cast<long>(treeLoadJob.result));
    viewRedraw(view);
  }
  return treeLoadJob.result;
}

int startFileCoreThread(TextView *view, const char *name, StringTable *names,
                        uint8_t noHistory) {
  if (traceMode) {
    logMessage("[blue] threaded file core begin");
    viewRedraw(view);
  }
  useArchiveDropHooks();
  // The name is copied into the job, while the list stays the caller's and is only pointed to.
  // Null becomes the empty name, which the worker reads as the current folder.
  fileCoreJob.name = name ? name : "";
  fileCoreJob.names = names;
  fileCoreJob.noHistory = noHistory;
  fileCoreJob.result = 0;
  fileCoreJob.running = 1;
  if (!startWorkerThread(fileCoreThreadMain)) {
    logMessage("[note] failed to create loader thread.");
    fileCoreJob.running = 0;
    // The worker function never checks the running flag, it only clears it at the end, so it also
    // works as a plain call and leaves its result in the job as usual.
    fileCoreThreadMain();
    return fileCoreJob.result;
  }
  waitForWorker(view, fileCoreJob.running);
  // The key that stopped the load must not act again in the view.
  bool held = false;
  while (isEscapeHeld()) {
    held = true;
    sleepMs(500);
    viewSetStatus(view, "release ESCAPE to continue");
    drainMessageQueue();
  }
  // Only a status set by the loop above is cleared; if the key was not held, the view keeps the
  // text it had.
  if (held) viewSetStatus(view, "");
  if (traceMode) {
    logMessage("[blue] threaded file core done, rc=%ld", static_cast<long>(fileCoreJob.result));
    viewRedraw(view);
  }
  return fileCoreJob.result;
}

// Rewrites word by word: "src !test" becomes "*src !test". After a 9 the output still holds the
// words that fitted before, so the caller has to discard it.
int dirMaskToZmt(const char *mask, char *out, int32_t outSize) {
  if (outSize <= 0) return 9;
  out[0] = '\0';
  int32_t used = 0;
  const char *cursor = mask ? mask : "";
  const char *word;
  size_t length;
  while (nextWord(&cursor, &word, &length)) {
    int32_t room = outSize - used - 1;
    bool star = word[0] != '!';
    int32_t needed = static_cast<int32_t>(length) + (star ? 1 : 0) + (used ? 1 : 0);
    // The room leaves out the terminator, and a word must also stay 10 below it: with an outSize
    // of 990 the first word may have 979 characters. Since needed never exceeds the room, snprintf
    // cannot cut, and its return value is exactly what was added to used.
    if (static_cast<int32_t>(length) > room - 10 || needed > room) {
      logError(0, "sub dir mask is too long");
      return 9;
    }
    used += snprintf(out + used, static_cast<size_t>(outSize - used), "%s%s%.*s",
                     used ? " " : "", star ? "*" : "", static_cast<int>(length), word);
  }
  if (traceMode) {
    logMessage("dirmask-raw: \"%.80s\"", mask ? mask : "");
    logMessage("dirmask-zmt: \"%.80s\"", out);
  }
  return 0;
}

int buildFilterParms(const char *folder, const char *dirMask, const char *fileMask, char *out,
                     int32_t outSize) {
  if (outSize <= 0) return 9;
  out[0] = '\0';
  // A folder text may come quoted already.
  std::string name = folder ? folder : "";
  // The format below puts its own quotes around the name, so a pair that came with it is taken off
  // first. A closing quote is removed only after an opening one.
  if (name.size() >= 1 && name[0] == '"') {
    name.erase(0, 1);
    if (!name.empty() && name.back() == '"') name.pop_back();
  }
  if (name.empty()) name = ".";
  if (startsOption(name.c_str()) && isRelativeName(name.c_str())) name = ".\\" + name;

  char dirWords[kDirWordsSize];
  dirWords[0] = '\0';
  if (dirMask && dirMask[0] && dirMaskToZmt(dirMask, dirWords, sizeof dirWords - 10)) return 9;

  bool withFileMask = fileMask && fileMask[0];
  if (withFileMask) {
    const char *cursor = fileMask;
    const char *word;
    size_t length;
    // The loop only checks the words; the mask itself goes into the text unchanged.
    while (nextWord(&cursor, &word, &length)) {
      if (startsOption(word)) {
        logError(0, "file mask word may not begin with '%c': %.*s", word[0],
                 static_cast<int>(length), word);
        return 9;
      }
    }
  }
  // The smaller limit wins: an outSize of 3100 still gives 1991, which is 1990 characters and the
  // terminator. A text that was cut returns 0 as well.
  int32_t size = outSize < kFilterParmsMax + 1 ? outSize : kFilterParmsMax + 1;
  snprintf(out, static_cast<size_t>(size), "-dir \"%s\" %s %s %s", name.c_str(), dirWords,
           withFileMask ? "-file" : "", withFileMask ? fileMask : "");
  return 0;
}

void fileCoreThreadMain() {
  int result = 0;
  StringTable *names = fileCoreJob.names;
  int32_t count = names ? names->numberOfEntries() : 1;
  for (int32_t index = 0; index < count; index++) {
    const char *name = names ? names->getEntry(index, __LINE__) : fileCoreJob.name.c_str();
    // An empty name is the current folder.
    if (!name || !name[0]) name = ".";

    // A cache hit is released by the decRef at the end of the pass, so a path that leaves earlier
    // would leak it. The break after a failed probe may do so because cached is null there.
    Coi *cached = coiCache.get(name);
    // Set again for each name, so that the switch made below for an archive name does not carry
    // over to the next one.
    setLoadZips(settingsStore.getFlag(SET_LOADZIPS) != 0);
    if (isArchiveName(name) || (cached && isArchiveName(cached->name()))) {
      setLoadZips(1);
      if (traceMode) logMessage("load arc by name: %s", name);
    }
    bool folder;
    if (cached) {
      folder = cached->isDir();
    } else {
      // The probe only answers whether the name is a folder. Its reference is given back at once,
      // and a single file gets a Coi of its own further down.
      Coi *probe = new (std::nothrow) Coi(name);
      if (!probe) {
        result = reportOutOfMemory(__LINE__, sizeof(Coi)) + 9;
        break;
      }
      probe->incRef("bvtmp");
      folder = probe->isDir();
      if (probe->decRef() <= 0) delete probe;
    }

    bool stop = false;
    if (folder) {
      if (traceMode) logMessage("loading directory tree");
      resetFileSet();
      bool fileFilter = settingsStore.useFileMask();
      bool dirFilter = settingsStore.useDirMask();
      if (fileFilter || dirFilter) {
        std::unique_ptr<char[]> parms(new (std::nothrow) char[3100]);
        if (!parms) {
          result = reportOutOfMemory(__LINE__, 3100) + 9;
          stop = true;
        } else {
          if (fileFilter) logMessage("[blue] using filename filter: %s", settingsStore.fileMask());
          if (dirFilter) logMessage("[blue] using sub dir filter: %s", settingsStore.dirMask());
          // A filter that is off goes in as null, which leaves its part out of the parameter text.
          int rc = buildFilterParms(name, dirFilter ? settingsStore.dirMask() : nullptr,
                                    fileFilter ? settingsStore.fileMask() : nullptr, parms.get(), 3100);
          if (rc == 0) rc = processFlatDirParms(nullptr, parms.get(), PARMS_COMPLETE_MASKS);
          if (rc) {
            result = rc;
            stop = true;
          }
        }
      } else {
        setupSingleDir(name);
      }
      if (!stop && !fileSet.hasRoot(0)) {
        result = logError(0, "missing directory") + 9;
        stop = true;
      }
      if (!stop) {
        const char *root = fileSet.RootDirs.getStringAt(0, 0);
        if (!fileCoreJob.noHistory) {
          settingsStore.setWorkspacePath(root, false);
          if (!settingsStore.hasBookmarksPath()) settingsStore.setBookmarksPath("zz-bookmarks");
          bookmarksNameFromFolder(root);
        }
        int32_t files = 0, folders = 0;
        int64_t bytes = 0;
        int rc = runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes);
        // A user break ends the whole list, while any other failed walk lets the next name have
        // its turn. The result is 9 when nothing was loaded and 1 when something was. A stop at
        // the limit question leaves the result as it is.
        if (rc && !loadLimitStop) {
          if (userBreak) {
            userBreak = 0;
            walkAbort = 0;
            stop = true;
          }
          if (files == 0 && loadedFiles == 0) {
            result = 9;
          } else {
            logMessage("[note] file collection aborted");
            result = 1;
          }
        } else if (loadLimitStop) {
          // NO at the load-limit question ends the whole list.
          stop = true;
        }
        // Cleared so that the next name starts without an old stop request. The userBreak check at
        // the end of the pass therefore serves the single files.
        userBreak = 0;
        loadLimitStop = 0;
        walkAbort = 0;
      }
    } else {
      if (!fileCoreJob.noHistory) settingsStore.setWorkspacePath(name, true);
      // Both flags are up only around this one load and drop again on the failure path too.
      singleFileLoadFlag = 1;
      snapLoadFlag = 1;
      Coi *coi = cached;
      if (!coi) {
        coi = new (std::nothrow) Coi(name);
        if (coi) coi->incRef("bv2");
      }
      if (!coi) {
        result = reportOutOfMemory(__LINE__, sizeof(Coi)) + 9;
        stop = true;
      } else {
        result = snapFile(coi);
        // Only a Coi made here is released here; a cached one is left to the shared release below,
        // which folders use as well.
        if (coi != cached && coi->decRef() <= 0) delete coi;
      }
      singleFileLoadFlag = 0;
      snapLoadFlag = 0;
    }
    if (cached && cached->decRef() <= 0) delete cached;
    if (stop) break;
    if (userBreak) {
      userBreak = 0;
      logMessage("[note] file collection aborted");
      result = 1;
      break;
    }
  }
  fileCoreJob.result = result;
  fileCoreJob.running = 0;
}

int waitNotBusy(TextView *view, const char *what) {
  for (int i = 0; i < 30; i++) {
    if (viewNestingCount() <= 1) return 0;
    sleepMs(100);
  }
  // The loop looks before each 100 ms sleep, so the state after the thirtieth sleep still needs
  // this check.
  if (viewNestingCount() <= 1) return 0;
  viewSetStatus(view, "#busy timeout error");
  logError(0, "busy timeout reached (%lu)", static_cast<unsigned long>(viewNestingCount()));
  logError(0, "... %s cancelled.", what ? what : "");
  return 1;
}

bool storeHasOnlyIntro(TextStore *store, TextBlock **outBlock) {
  // Cleared before the tests, so a false with a block means exactly one loaded block that is not
  // the intro, and a false with null means one of the other cases.
  if (outBlock) *outBlock = nullptr;
  if (reloadBusy || !store || store->blockCount() != 2) return false;
  TextBlock *block = store->blockAt(1);
  const char *name = block->fileName();
  if (name && strcmp(name, "// intro") == 0) return true;
  if (outBlock) *outBlock = block;
  return false;
}
