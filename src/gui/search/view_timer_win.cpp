// The timers of a view window, the search run and the time-of-day background.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/tables.h"
#include "render/background_image.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "gui/marks/bookmarks.h"
#include "render/background.h"
#include "gui/search/search_toggles.h"
#include "search/search_scan.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "text/timing.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

uint8_t hoverWordShown = 0;

namespace {

constexpr int kReloadCommand = 2017;
constexpr int32_t kScheduleLineMax = 189;

// The background name chosen by the schedule lives here; the configuration points at it.
char scheduledBackground[kScheduleLineMax + 1] = {};

int32_t minusRows(int64_t line, int32_t rows) {
  int64_t top = line - rows;
  return static_cast<int32_t>(top < 0 ? 0 : top);
}

// The search run's first screen, shown before its end.
struct EarlyScreen {
  TextView *view;
  SearchScan *scan;
};

// Returns false while there is no hit. After that it shows the text around the first one, with the
// count found so far rather than the final one.
bool showFirstHit(void *owner) {
  EarlyScreen &early = *static_cast<EarlyScreen *>(owner);
  TextView &v = *early.view;
  const int32_t hit = early.scan->firstHit;
  if (hit < 0) return false;
  v.setResultLine(hit);
  v.pos.topLine = v.topLineForFocus(hit);
  v.pos.hitCount = early.scan->hitCount;
  v.fillScreen();
  v.redraw();
  return true;
}

}  // namespace

// A timer is killed as it fires, so it runs once per arming; 7 and 20 repeat because they arm
// themselves again.
void TextView::onTimer(UINT_PTR id) {
  if (window) killTimer(window, id);
  switch (id) {
    case 1: {
      searchTimerArmed = 0;
      searchPending = 0;
      // Both special delays hold for one search, so the next arming starts from the normal delay.
      pendingSearchDelay = 0;
      searchDelayOverride = 0;
      beforeSearchFilter();
      if (pendingFindMask[0]) {
        // Copied out because setFindMask empties the pending buffer as well. The 1 passed to it
        // only redraws; arming the timer here would start another wait.
        char mask[sizeof pendingFindMask];
        snprintf(mask, sizeof mask, "%s", pendingFindMask);
        pendingFindMask[0] = '\0';
        setFindMask(mask, 1);
      }
      setUndoPoint("before search");
      searchStartTick = currentTick();
      searchStartCounter = perfCounterNow();
      bool done = false;
      // In the normal view a find mask opens a filter of hits. Without one the number of selected
      // files decides: a single file is jumped to, none only redraws, several are listed. Where
      // done stays false, the run goes on below in the branch that filterMode now selects.
      if (autoFilter && filterMode == VIEW_NORMAL && (pos.findMask[0] || isMultiFile())) {
        if (pos.findMask[0]) {
          createFilterIndex(VIEW_FILTERED, 0);
        } else {
          resetFileSelection();
          buildFileSelection(1);
          if (traceMode)
            logMessage("%ld files, 1stline=%ld", static_cast<long>(pos.selectedFiles),
                       static_cast<long>(pos.firstSelectedLine));
          if (pos.selectedFiles == 1) {
            if (traceMode) showStatus("single file match.", 0, 0);
            jumpToSelectedFile(1);
            done = true;
          } else if (pos.selectedFiles <= 0) {
            composeBottomLines();
            redraw();
            done = true;
          } else {
            createFilterIndex(VIEW_FILE_LIST, 0);
          }
        }
      }
      if (!done && filterMode != VIEW_NORMAL) {
        if (!pos.findMask[0]) filterMode = VIEW_FILE_LIST;
        if (ufview(this, 0, 0, 71031) == 0) {
          if (pos.hitCount == 0 && !pos.findMask[0] && pos.selectedFiles == 1 &&
              pos.firstSelectedLine >= 0) {
            // Copied before leaveFilter, so that leaving the filter cannot change the target line.
            int32_t first = pos.firstSelectedLine;
            leaveFilter(0);
            pos.topLine = static_cast<uint32_t>(minusRows(first, fileHeadRows));
            markedLine = nameOnPrefixLine ? first : first + 1;
            updateCursor();
            fillScreen();
            redraw();
          } else if (pos.hitCount == 1 && firstHitLine >= 0 && configFile.exitFilterOnSingleHit) {
            int64_t hit = firstHitLine;
            leaveFilter(0);
            pos.topLine = topLineForFocus(hit);
            showStatus("straight match.", 0, 0);
            markedLine = -1;
            updateCursor();
            fillScreen();
            redraw();
          } else if (traceMode) {
            logMessage("mh=%ld ls=%d mf=%ld ff=%ld", static_cast<long>(pos.hitCount),
                       pos.pathMask[0] ? 1 : 0, static_cast<long>(pos.selectedFiles),
                       static_cast<long>(pos.firstSelectedLine));
          }
        }
      } else if (!done) {
        runSearch(0);
      }
      if (findMaskResetOn && findMaskResetDelay > 0 && window)
        armTimer(window, 14, static_cast<UINT>(findMaskResetDelay));
      break;
    }
    case 2:
      // 0 tells armHoverTimer that no tick is outstanding, so its 200 ms guard does not hold up
      // the next arming.
      hoverStartTick = 0;
      if (hoverCheckRequested) {
        hoverCheckRequested = 0;
        // Position 0, 0 stands for no mouse over the view; the popup and tooltip cases need both
        // values above 0.
        if (window && !mouseInWindow(window)) mouseX = mouseY = 0;
      }
      if (assistPopup.isOpen() && mouseX > 0 && mouseY > 0) assistPopup.onMouseMove(mouseX, mouseY);
      resumeStalledDictionary();
      redraw();
      break;
    case 3:
      if (mouseX > 0 && mouseY > 0) hoverTooltips(mouseX, mouseY);
      break;
    case 4:
      onCommand(kReloadCommand, 0, 0);
      break;
    case 5: {
      // A missing file is not looked for again until a new load or an edit turns this on.
      if (configFile.autoLoadConfigActive && !editorActive()) {
        int exists = 1;
        reloadConfigIfChanged(this, &exists, 0);
        if (!exists) configFile.autoLoadConfigActive = 0;
      }
      break;
    }
    case 6: {
      // Held on the current bookmark for a moment: it follows the mouse from now on.
      int32_t entry = -1;
      if (leftButtonDown && currentBookmark >= 0 && mouseX > 0 && mouseY > 0 &&
          clickBookmarkBar(mouseX, mouseY, 0, 0, &entry, nullptr) && entry == currentBookmark)
        beginBookmarkDrag(mouseX, mouseY);
      break;
    }
    case 7:
      applyTimeSchedule();
      // Armed again, so a scheduled background normally appears within about ten seconds of its
      // time.
      if (window) armTimer(window, 7, 10000);
      break;
    case 9:
      clearMarkedRange();
      fillScreen();
      redraw();
      break;
    case 10:
      hoverWordShown = 1;
      refreshAllViews(0);
      break;
    case 11:
      easyEmphasis = 0;
      redraw();
      break;
    case 12:
      onClipboardChanged();
      break;
    case 14:
      markFindMaskReset();
      break;
    case 16:
      fileMonitorTick();
      break;
    case 18:
      dictionaryFeedSlice(this);
      break;
    case 19:
      flashLine = -1;
      fillScreen();
      redraw();
      break;
    case 20: {
      // The network log has nothing to update in this program.
      if (window) armTimer(window, 20, 500);
      break;
    }
    default:
      break;
  }
}

// Searches from the start on each run, since the scan object is new. searchState is 2 while it
// works and 0 once it is complete; a scan that gave way arms the timer to try again and returns
// before the closing steps.
void TextView::runSearch(int noInterrupt) {
  searchState = 2;
  pos.hitCount = 0;
  composeBottomLines();
  redraw();
  // Taken before the preparation, so compiling the masks and selecting files use up part of the
  // slice.
  int64_t deadline = currentTick() + kScanSliceMs;
  memset(pos.overviewMarks, 0, sizeof pos.overviewMarks);
  prepareSearch(false);
  // 0 because prepareSearch has just run.
  buildFileSelection(0);
  int64_t startTick = currentTick();
  int64_t startCounter = perfCounterNow();
  TextStore &text = store ? *store : mainText;
  SearchScan scan;
  if (pos.findMask[0] && fileSelection.built) {
    scan.store = &text;
    scan.selection = &fileSelection;
    scan.context = &search;
    scan.find = &pos.findExpr;
    scan.overviewMarks = pos.overviewMarks;
    scan.overviewSize = lineCount(1) > 0 ? pos.overviewSize : 0;
    scan.noInterrupt = noInterrupt != 0;
    scan.inputWaiting = inputWaiting;
    // The text around the first hit shows while the rest of the text is still scanned.
    EarlyScreen early{this, &scan};
    scan.owner = &early;
    scan.onProgress = showFirstHit;
    scanSelectedFiles(scan, deadline);
    if (scan.firstHit >= 0) {
      setResultLine(scan.firstHit);
      pos.topLine = topLineForFocus(scan.firstHit);
    }
    if (scan.gaveWay) {
      armSearchTimer(1);
      // armSearchTimer sets the hit count to 0, so the partial count is stored after it.
      pos.hitCount = scan.hitCount;
      return;
    }
  }
  pos.hitCount = scan.hitCount;
  pos.searchMillis = currentTick() - startTick;
  pos.searchTicks = elapsedMs(startCounter);
  // Without a hit the view goes to the first selected file. It need not refill, because fillScreen
  // and redraw follow below.
  if (pos.hitCount == 0) jumpToSelectedFile(0);
  updateCursor();
  searchState = 0;
  pos.linesScanned = scan.linesScanned;
  searchStartTick = 0;
  searchStartCounter = 0;
  fillScreen();
  redraw();
}

// A line outside the text is ignored and the previous result line stays.
void TextView::setResultLine(int64_t line) {
  if (line < 0 || line >= lineCount(1)) return;
  pos.resultLine = static_cast<int32_t>(line);
  pos.changed = 1;
}

void TextView::jumpToSelectedFile(int refill) {
  if (pos.firstSelectedLine < 0) return;
  pos.topLine = static_cast<uint32_t>(minusRows(pos.firstSelectedLine, fileHeadRows));
  updateCursor();
  if (refill) {
    fillScreen();
    redraw();
  }
}

void TextView::clearMarkedRange() {
  markedLine = -1;
  markedFirstColumn = -1;
  markedLastColumn = -1;
}

// Copies one blank-separated word and returns the start of the next, or null when there was no
// word. After the last word it returns the empty rest, not null. A word too long for the buffer is
// cut but still skipped whole, so the next call starts at the right place.
const char *nextConfigWord(const char *text, char *word, int32_t size) {
  if (size > 0) word[0] = '\0';
  if (!text) return nullptr;
  while (*text == ' ' || *text == '\t') text++;
  int32_t n = 0;
  while (*text && *text != ' ' && *text != '\t') {
    if (n < size - 1) word[n++] = *text;
    text++;
  }
  if (size > 0) word[n < size ? n : size - 1] = '\0';
  if (n == 0) return nullptr;
  while (*text == ' ' || *text == '\t') text++;
  return text;
}

void TextView::applyTimeSchedule() {
  StringTable *lines = configFile.timeLines.get();
  if (!lines || lines->numberOfEntries() == 0) return;
  int hour = 0, minute = 0;
  timeOfDay(&hour, &minute);
  const int now = hour * 60 + minute;
  int latest = -1;
  char chosen[kScheduleLineMax + 1] = {};
  for (int32_t i = 0; i < lines->numberOfEntries(); i++) {
    const char *entry = lines->getEntry(i, __LINE__);
    if (!entry) continue;
    char line[kScheduleLineMax + 1];
    snprintf(line, sizeof line, "%s", entry);
    char words[4][kScheduleLineMax + 1] = {};
    const char *rest = line;
    int found = 0;
    // An entry of three words still reaches a count of 4, because the fourth call starts on the
    // empty rest and only then returns null. That is why the fourth word is tested as well as the
    // count.
    for (; found < 4 && rest; found++) rest = nextConfigWord(rest, words[found], sizeof words[0]);
    if (found < 4 || !words[3][0]) continue;
    if (strncmp(words[0], "time", 4) != 0) {
      logMessage("config: wrong syntax: on %s", words[0]);
      continue;
    }
    const char *t = words[1];
    if (strlen(t) != 5 || t[0] < '0' || t[0] > '9' || t[1] < '0' || t[1] > '9' || t[3] < '0' ||
        t[3] > '9' || t[4] < '0' || t[4] > '9') {
      logMessage("config: wrong syntax: on time %s", t);
      continue;
    }
    // Minutes since midnight, as in now: 08:30 becomes 510.
    int at = ((t[0] - '0') * 10 + (t[1] - '0')) * 60 + (t[3] - '0') * 10 + (t[4] - '0');
    // The latest time already reached wins, and of equal times the later line. At 14:00, which is
    // 840, entries for 08:30 and 18:00 leave the one at 510. Before the first time of the day
    // nothing is chosen and the background stays.
    if (at > now || at < latest) continue;
    latest = at;
    if (strcmp(words[2], "background") != 0) {
      logMessage("config: wrong on syntax: %s", words[2]);
      // The entry has already taken its time in latest, so an earlier choice is dropped and does
      // not stand in for it.
      chosen[0] = '\0';
      continue;
    }
    snprintf(chosen, sizeof chosen, "%s", words[3]);
  }
  if (!chosen[0]) return;
  const char *current = configFile.backgroundName ? configFile.backgroundName : "";
  // Compared before the copy below, because current may point into scheduledBackground itself. An
  // unchanged name ends here, which spares loading the image on each tick of timer 7.
  if (strcmp(chosen, current) == 0) return;
  snprintf(scheduledBackground, sizeof scheduledBackground, "%s", chosen);
  configFile.backgroundName = scheduledBackground;
  if (loadBackgroundImage() == 0) buildDesktopBackground();
  redraw();
}

void TextView::armHoverTimer() {
  int64_t now = currentTick();
  // Within 200 ms of the last arming the timer already set is left alone.
  if (hoverStartTick && now - hoverStartTick < 200) return;
  hoverStartTick = 0;
  // A message fades for 6 seconds after its time, so the log is drawn again until the youngest
  // is gone, with or without input. Also while a load runs, which logs its figures at its end:
  // its view leaves the tick to the default procedure until it is over, and the tick then
  // draws them on until they have faded.
  bool needed = hoverCheckRequested || assistPopup.isOpen();
  for (int i = 0; i < kMessageRingUsed && !needed && messageRing[i][0]; i++)
    if ((now - messageDeadlines[i]) / 1000 * 100 / 6 < 100) needed = true;
  if (!needed || !window) return;
  hoverStartTick = now;
  armTimer(window, 2, assistPopup.isOpen() ? 100 : 500);
}

// Works in screen coordinates. It answers true when a position cannot be read, so timer 2 then
// keeps the mouse position it has.
bool mouseInWindow(HWND window) {
  POINT p;
  RECT r;
  if (!GetCursorPos(&p) || !GetWindowRect(window, &r)) return true;
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
