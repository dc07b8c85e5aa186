// Bringing loaded texts up to date: the reload scan over the blocks of a view's store, the reload
// of one block from its file, wrapping, and the view tops that survive the renumbering.
#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "files/coi.h"
#include "files/snapshot_loader.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "load/message_pump.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/text_view.h"

namespace {

// The top line is kept as a block index plus an offset into that block, because a reload that
// changes one block's line count shifts the first line of the blocks after it. With a top line of
// 120 in a block that starts at 100, the offset is 20. A view without a store, or a top line that
// falls in no block, leaves both fields at 0.
void saveViewTop(TextView *view) {
  view->reloadTopBlock = 0;
  view->reloadTopOffset = 0;
  if (!view->store) return;
  uint8_t missing = 0;
  int32_t index = view->store->blockIndexForLine(static_cast<int32_t>(view->pos.topLine), &missing);
  if (index < 0) return;
  TextBlock *block = view->store->blockAt(index);
  if (!block || static_cast<int64_t>(view->pos.topLine) < block->firstLine) return;
  view->reloadTopBlock = index;
  view->reloadTopOffset = static_cast<int32_t>(view->pos.topLine) - block->firstLine;
}

// The pair 0 and 0 means nothing was saved. The very first line of block 0 gives the same pair,
// and there the top line simply stays as it is. The pair is cleared after use, so a second restore
// without a new save does nothing.
void restoreViewTop(TextView *view) {
  if (view->reloadTopBlock == 0 && view->reloadTopOffset == 0) return;
  TextBlock *block = view->store ? view->store->blockAt(view->reloadTopBlock) : nullptr;
  if (block) view->pos.topLine = static_cast<uint32_t>(block->firstLine + view->reloadTopOffset);
  view->reloadTopBlock = 0;
  view->reloadTopOffset = 0;
}

// The file layer's wrap settings, put back when the reload of one block ends however it ends.
class ReloadTargetScope {
 public:
  // Points the loader's globals at this one block instead of a store. The file load hook is set
  // only for fast loading; otherwise reloadOne opens the block for adding itself.
  explicit ReloadTargetScope(TextBlock *block) {
    loadState = LOAD_PASS;
    loadTarget.store = nullptr;
    loadTarget.block = block;
    loadTarget.targetStartTick = currentTick();
    skipFileHook = nullptr;
    snapLineSink = onSnapLine;
    loadProgressHook = onLoadProgress;
    fileLoadHook = configFile.fastLoad ? onLoadFile : nullptr;
    singleReload = 1;
    // A snapshot file among the texts is taken as it is, not expanded.
    snapLoadFlag = 0;
    // The old wrap must be read before it is set to zero, or the destructor would put zeros back.
    wrapWidth = getWrap(&rewrap);
    // The reloaded text must arrive unwrapped; the block wraps itself again afterwards.
    setWrap(0, 0);
  }
  ~ReloadTargetScope() {
    // Only the wrap returns to its earlier value. The load target goes back to its defaults and
    // the two flags to 0, while the hooks and the load state stay as the constructor set them.
    setWrap(wrapWidth, rewrap);
    loadTarget = LoadTarget();
    singleReload = 0;
    snapLoadFlag = 0;
  }
  ReloadTargetScope(const ReloadTargetScope &) = delete;
  ReloadTargetScope &operator=(const ReloadTargetScope &) = delete;

 private:
  int32_t wrapWidth = 0;
  uint8_t rewrap = 0;
};

// A name given to the reload against a block's name: trimmed and without case as ever, and a
// slash stands for a backslash (in Linux mode the current file comes with slashes).
bool sameReloadName(const char *blockName, const char *name) {
  // Both names are copied, so the block's own name is never altered. "C:/logs/a.txt" and
  // "c:\logs\A.txt" count as the same file.
  std::string a(blockName), b(name);
  for (char &c : a)
    if (c == '/') c = '\\';
  for (char &c : b)
    if (c == '/') c = '\\';
  return compareTrimmed(a.c_str(), b.c_str(), 1) == 0;
}

// Loaded files whose file is gone: counted, and the first few named.
void reportMissingFiles(int32_t missing, const std::vector<std::string> &names) {
  logMessage("%ld files no longer exist", static_cast<long>(missing));
  for (const std::string &n : names) logMessage("[note] no longer exists: %s", n.c_str());
  // The count can exceed the names kept: with 8 missing files and 5 names, the last line says 3
  // more.
  if (missing > static_cast<int32_t>(names.size()))
    logMessage("[note] ... and %ld more", static_cast<long>(missing - static_cast<int32_t>(names.size())));
}

constexpr size_t kMissingNamesShown = 5;

// A file of its own on a disk: no address, no entry of an archive ("archive:entry").
bool isPlainFileName(const char *name) {
  // The search for a colon starts at the third character to pass over the one after a drive
  // letter: "C:\a.txt" is plain, "C:\a.zip:b.txt" is not. The length test comes first so that name
  // + 2 lies inside the string.
  return name && !isNetUrl(name) && strlen(name) > 2 && !strchr(name + 2, ':');
}

}  // namespace

// Covers every view in the table, not just the one that reloads, since another view may show the
// same blocks.
void saveViewTops() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) saveViewTop(viewTable[i]);
}

// With flag set each view also refills its screen. reloadChanged passes 0 because it refreshes all
// views at its end.
void restoreViewTops(int flag) {
  for (int32_t i = 0; i < viewCount; ++i) {
    if (!viewTable[i]) continue;
    restoreViewTop(viewTable[i]);
    if (flag) viewTable[i]->fillScreen();
  }
}

bool TextView::hasOnlyIntro(TextBlock **outBlock) { return storeHasOnlyIntro(store, outBlock); }

bool TextView::showingIntro() { return startupDone && hasOnlyIntro(); }

// The inner braces bound the life of the target scope: loading and rewrapping both run inside it,
// and the file layer's wrap is back before the result is returned.
int TextView::reloadOne(TextBlock *block) {
  int result = 0;
  {
    ReloadTargetScope target(block);
    block->reset(1);
    if (!configFile.fastLoad) block->openForAdding();
    // Read after the reset, so this relies on reset(1) keeping the block's file name. A missing
    // name is loaded as an empty string.
    const char *blockName = block->fileName();
    size_t nameLength = blockName ? strlen(blockName) : 0;
    char *name = new (std::nothrow) char[nameLength + 1];
    Coi *coi = nullptr;
    if (!name) {
      result = reportOutOfMemory(3105001, static_cast<int64_t>(nameLength + 1)) + 9;
    } else {
      if (nameLength) memcpy(name, blockName, nameLength);
      name[nameLength] = '\0';
      // Binary files come in as their text, as at the first load of a single file.
      singleFileLoadFlag = 1;
      coi = new (std::nothrow) Coi(name);
      if (!coi) {
        result = reportOutOfMemory(3105002, static_cast<int64_t>(sizeof(Coi))) + 9;
      } else {
        // This function holds one reference during the load. If the load left others behind,
        // decRef stays above zero and the object lives on with their holders.
        coi->incRef("bv1");
        result = snapFile(coi);
        if (coi->decRef() <= 0) delete coi;
      }
      singleFileLoadFlag = 0;
      delete[] name;
    }
    // Also after a failure the block is closed with its header and name lines, so that it
    // stays a consistent part of the store.
    if (block->isOpen()) {
      block->headerLine();
      block->close();
    }
    // The block's own wrap width decides here, not the file layer's, which is still zero. Tabs are
    // measured with the tab size of the view that asked for the reload.
    if (block->text && block->wrapWidth > 0) {
      if (traceMode) logMessage("rewrap after reload: %d", static_cast<int>(block->wrapWidth));
      block->wrap(pos.tabSize);
    }
  }
  return result;
}

// Goes over one block, the blocks with a given name, or the whole store, and returns how many were
// reloaded or wrapped. A width above zero wraps instead of reloading. In flags, 1 lifts the scan
// time limit, 2 applies the auto reload mask and the size limit, 4 lifts the size limit again, 8
// reloads without checking for a change, and 16 drops the closing count message.
int TextView::reloadChanged(int32_t flags, const char *name, TextBlock *block, int32_t width,
                            uint8_t stream) {
  bool wrapMode = width > 0;
  // The scan pumps messages while it runs, so a message handler can get here again; such a nested
  // call ends at once.
  if (reloadBusy) return 0;
  if (block && !block->fileName()) return 0;
  BusyScope busy(2, this);
  if (waitNotBusy(this, "reload")) return 0;

  // Must come before the first reload, while the line numbers still match the tops.
  saveViewTops();
  resetLoadStats(0);
  const int64_t scanStart = currentTick();
  const bool maskMode = (flags & 2) && settingsStore.useAutoReloadMask();
  const int32_t sizeLimit = settingsStore.reloadDelaySizeMb();
  const int64_t maxScanTime = configFile.reloadScanMaxTime;

  int32_t changes = 0, done = 0, lookedAt = 0, filesLookedAt = 0, missing = 0;
  std::vector<std::string> missingNames;
  int32_t sizeSkips = 0, sizeSkipMb = 0;
  int32_t maskMatches = 0, maskSkips = 0;
  bool nameMatched = false, stopped = false, firstChange = true;
  int64_t netReloadTime = 0;
  int64_t lastRedraw = scanStart;
  TextStore *s = store ? store : &mainText;

  int32_t count = block ? 1 : s->blockCount();
  for (int32_t i = 0; i < count; ++i) {
    TextBlock *b = block ? block : s->blockAt(i);
    if (!b) continue;
    const char *blockName = b->fileName();
    if (block) {
      if (traceMode) logMessage("check %s", blockName);
    } else {
      // Clip text takes no part in the check for changed files, but it can still be wrapped.
      if (b->clipText && !wrapMode) continue;
      if (name) {
        if (!blockName || !sameReloadName(blockName, name)) continue;
        if (traceMode) logMessage("check %s", blockName);
        nameMatched = true;
      }
      if (maskMode) {
        if (!blockName) continue;
        if (!matchesAnyWord(blockName, settingsStore.autoReloadMask())) {
          maskSkips++;
          continue;
        }
        maskMatches++;
      }
    }
    b->checkTick = currentTick();
    if (wrapMode && !b->canReload()) {
      if (traceMode) logMessage("text time %ld", static_cast<long>(b->mtime));
      showStatus("cannot wrap this text", 0, 0);
      wrapMode = false;
      // Being marked as stopped also keeps the closing line about no files having changed from
      // appearing.
      stopped = true;
    }
    // The kind stays -1 when the file's status cannot be read: the file is gone.
    int32_t kind = -1;
    bool changed = false, gone = false;
    if (b->editorState() != 2 && !wrapMode && !(flags & 8)) {
      changed = b->checkChanged(&kind) != 0;
      // Network addresses and archive entries are left out, as a failed status check does not show
      // that they are gone.
      gone = !changed && kind == -1 && isPlainFileName(blockName);
    }
    if (blockName && b->mtime > 0) filesLookedAt++;
    if (b->editorState() == 2) {
      if (block || name)
        showBlueStatus("file in edit, no reload.", 0, 0);
      else
        logMessage("[note] in edit, no reload: %s", blockName ? blockName : "");
    } else if (gone) {
      // Its text stays as it was loaded.
      if (missingNames.size() < kMissingNamesShown) missingNames.push_back(blockName);
      missing++;
    } else if (wrapMode || (flags & 8) || changed) {
      const int64_t stepStart = currentTick();
      // Runs once per pass and before any text is altered, so the bookmark spots are taken from
      // the old text. A pass without changes skips it.
      if (firstChange) {
        firstChange = false;
        suspendFilters(1);
        killAllViewTimers();
        saveBookmarkSpots();
      }
      changes++;
      if (!wrapMode) {
        if (changes == 1) logMessage("[info] :reloading:");
        showStatusf("[blue] %s", blockName ? blockName : "");
      }
      if (wrapMode) {
        const char *why = b->editKindText();
        if (why) {
          setStatusf("%s cannot be wrapped.", why);
        } else {
          // Asking for the same wrap again turns it off: 80 on a block already wrapped at 80 gives
          // width 0. Another width or stream setting replaces the old one.
          if (b->wrapWidth == width && b->streamWrap == stream) {
            b->wrapWidth = 0;
            b->streamWrap = 0;
            setStatusf("no wrap");
          } else {
            b->wrapWidth = width;
            b->streamWrap = stream;
            setStatusf("%swrap at %ld", stream ? "stream " : "", static_cast<long>(width));
          }
          b->wrap(pos.tabSize);
          done++;
        }
        holdStatus(1500);
      } else if (!(flags & 2) || (flags & 4) || sizeLimit == 0) {
        reloadOne(b);
        done++;
      } else if (blockName) {
        // The size last seen on disk is preferred to the loaded length, since the file may have
        // grown. The division drops the remainder, so with a limit of 10 a file of 10,999,999
        // bytes still loads and one of 11,000,000 is skipped.
        int64_t bytes = b->lastSeenSize ? b->lastSeenSize : b->length;
        int32_t megabytes = static_cast<int32_t>(bytes / 1000000);
        if (megabytes > sizeLimit) {
          logMessage("[blue] skip by reloaddelayonsize: %s", blockName);
          sizeSkips++;
          sizeSkipMb += megabytes;
        } else {
          reloadOne(b);
          done++;
        }
      }
      netReloadTime += currentTick() - stepStart;
    } else if (traceMode) {
      logMessage("no change: %s (%d)", blockName ? blockName : "", static_cast<int>(kind));
    }
    lookedAt++;
    if (block) break;
    if (!(flags & 1)) {
      // Time spent on reloading or wrapping is taken off, so that only the checking counts against
      // the limit: 12 seconds in all with 10 of them spent reloading count as 2.
      int64_t gross = currentTick() - scanStart;
      if (gross - netReloadTime > maxScanTime) {
        logMessage("[blue] reload scan maxtime reached (%ld)", static_cast<long>(maxScanTime / 1000));
        logMessage("scan stopped, system possibly overloaded.");
        if (traceMode)
          logMessage("brutto %ld netto %ld", static_cast<long>(gross),
                     static_cast<long>(gross - netReloadTime));
        break;
      }
    }
    // A search by name goes on to the next block, as several can carry the same name. It skips the
    // redraw, the message pump and the break test below.
    if (name) continue;
    if (currentTick() - lastRedraw > 500) {
      redraw();
      lastRedraw = currentTick();
    }
    if (lookedAt % 16 == 0) processPendingMessages();
    if (userBreak) {
      logMessage("reload scan stopped.");
      // The break is used up here, or the next scan would stop at its first check.
      userBreak = 0;
      stopped = true;
      break;
    }
  }

  if (changes == 0) {
    reloadBusy = 0;
    if (name && !nameMatched) {
      logError(0, "unknown filename, cannot reload:");
      logMessage("[error] %s", name);
    } else if (missing > 0) {
      reportMissingFiles(missing, missingNames);
    } else if (!block && !stopped) {
      logMessage("none of %ld files changed.", static_cast<long>(filesLookedAt));
    }
  } else {
    if (missing > 0) reportMissingFiles(missing, missingNames);
    if (!block && !wrapMode && !(flags & 16))
      showStatusf("[info] %ld files %s.", static_cast<long>(done), "reloaded");
    // Bookmarks go back while the reload still counts as busy; the view tops follow, computed from
    // the new first lines of their blocks.
    if (!firstChange) restoreBookmarkSpots(done > 0);
    reloadBusy = 0;
    restoreViewTops(0);
  }
  if (maskMode) {
    if (maskMatches == 0)
      logMessage("![error] no filenames match the auto reload limit mask.");
    else
      logMessage("mask match=%ld skip=%ld", static_cast<long>(maskMatches), static_cast<long>(maskSkips));
  }
  // Written on every full pass, also with zeros, so the two fields describe the latest scan.
  skippedFiles = sizeSkips;
  skippedMegabytes = sizeSkipMb;
  if (sizeSkips > 0) {
    setStatusf("%ld file reloads skipped by size (%ld mb)", static_cast<long>(sizeSkips),
               static_cast<long>(sizeSkipMb));
    logMessage("[note] %ld files (%ld mb) skipped by reloaddelayonsize.", static_cast<long>(sizeSkips),
               static_cast<long>(sizeSkipMb));
    logMessage("[blue] click on rlarge to load them as well.");
  }
  resumeFilters(1);
  refreshAllViews(0);
  return done;
}

// Returns 1 when there is no current file or a reload is running, otherwise 0 whatever the
// outcome. A wrapWidth() above zero makes this a wrap of the current file instead of a check for
// changes.
int TextView::reloadNamed(uint8_t stream) {
  if (!curFile[0] || reloadBusy) return 1;
  reloadChanged(1, curFile, nullptr, wrapWidth(), stream);
  return 0;
}
