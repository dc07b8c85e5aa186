// The filtered view (the lines that match the find mask, under their files' names) and the list
// of files: a list of pointers into the text store that the view shows in place of its text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/settings_store.h"
#include "base/app_log.h"
#include "search/search_scan.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "text/timing.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"

namespace {

// One array of marks serves two purposes. The high byte holds these flags and is indexed by text
// line; the low byte holds a row's syntax family and is indexed by row of the view. Code that
// writes one half must keep the other.
constexpr uint16_t kShown = 0x100;
constexpr uint16_t kNameLine = 0x200;
constexpr uint16_t kHit = 0x400;

// Rows are only pointers, to these arrays or into the text store, so leaving the view frees the
// array of pointers and never a row.
char kEmptyRow[] = "";
char kFilterTitle[] = "Filtered Result View. Click Any Line To Enter Text.";
char kListTitle[] = "List Of Files. Click Any Line To Enter Text.";

// What the hits of one build add up to.
struct BuildCounts {
  // Rows and groups are kept apart because a group costs up to three extra rows: a gap, the line
  // above the name, and the name. The block starts at -1 so that the first hit looks up its name
  // line.
  TextView *view = nullptr;
  uint16_t *marks = nullptr;
  bool nameRows = false;
  int32_t block = -1;
  int32_t nameLine = 0;
  int64_t rows = 0;
  int64_t groups = 0;
  TextStore *text = nullptr;
  int32_t mainLines = 0;
  const SearchScan *scan = nullptr;
};

// Called for a hit of the scan. With the name line at 101 and hits at 105 and 110, the rows come
// to 2 and the groups to 1, since the name line is marked only once. The name line is looked up
// again only when the block changes.
void markHit(void *owner, int32_t line, TextBlock *block, int32_t blockIndex) {
  BuildCounts &c = *static_cast<BuildCounts *>(owner);
  if (blockIndex != c.block) {
    c.block = blockIndex;
    c.nameLine = block->nameLineNumber(nullptr);
  }
  c.marks[line] |= kHit;
  // A hit on the name line itself adds no row, because that line is already shown as the group's
  // heading.
  if (!(line == c.nameLine && c.nameRows)) c.rows++;
  if (c.nameRows && c.nameLine != 0 && !(c.marks[c.nameLine] & kNameLine)) {
    c.marks[c.nameLine] |= kShown | kNameLine;
    c.groups++;
  }
  // With name rows on, a hit above the name line is marked as a hit but not shown.
  if (line >= c.nameLine || !c.nameRows) c.marks[line] |= kShown;
}

bool assistOn() { return settingsStore.getFlag(SET_ASSIST) != 0; }

// The title rows, the blank rows that centre a short result and the rows of the marked lines,
// at most capacity rows: the number filled, or -1 at a line beyond the text (logged unless
// quiet).
int32_t fillRows(const BuildCounts &counts, bool list, int32_t capacity, bool quiet) {
  TextView &v = *counts.view;
  TextStore &text = *counts.text;
  uint16_t *marks = counts.marks;
  const int32_t mainLines = counts.mainLines;
  // Title rows, then blank rows that centre a short result.
  int32_t n = 0;
  v.filteredLines[n] = list ? kListTitle : kFilterTitle;
  // Clears the syntax family of this row and keeps the flags, which belong to the text line of the
  // same number and are still to be read below.
  marks[n++] &= 0xff00;
  int32_t titles = assistOn() ? 3 : 2;
  while (n < titles) {
    v.filteredLines[n] = kEmptyRow;
    marks[n++] &= 0xff00;
  }
  if (v.lineHeight > 0) {
    // With 40 screen rows, 10 result rows and 2 groups this gives (40 - 4 - 10 - 6) / 2 - 1 = 9
    // blank rows, or 8 with the assist row. A result that fills the screen comes out negative and
    // gets none.
    int64_t blank = (v.rows - 4 - counts.rows - 3 * counts.groups) / 2 - 1;
    if (assistOn()) blank--;
    if (blank < 0) blank = 0;
    if (blank > kScreenRows) blank = kScreenRows;
    // Kept so that relayoutFilter can tell how far the rows moved between two layouts.
    v.filterBlankRows = static_cast<int32_t>(blank);
    for (int64_t i = 0; i < blank && n < capacity; i++) {
      v.filteredLines[n] = kEmptyRow;
      marks[n++] &= 0xff00;
    }
  }

  // The rows themselves, file by file.
  auto put = [&](const char *row, uint8_t family) {
    // A full array drops further rows silently; the loops below test the same bound and end.
    if (n >= capacity) return;
    v.filteredLines[n] = const_cast<char *>(row);
    marks[n] = static_cast<uint16_t>((marks[n] & 0xff00) | family);
    n++;
  };
  const int32_t prefixLength = text.prefixLength();
  bool firstGroup = true;
  for (int32_t b = v.nextSelectedFile(-1); b >= 0 && n < capacity; b = v.nextSelectedFile(b)) {
    TextBlock *block = text.blockAt(b);
    if (!block) continue;
    for (int32_t i = 0; i < block->lineCount && n < capacity; i++) {
      const int32_t line = block->firstLine + i;
      // The marks cover only the lines counted at the start of the build, so a line past them must
      // not be looked up.
      if (line >= mainLines) {
        if (!quiet) logError(2, "ufview: wrong glnum");
        return -1;
      }
      const uint16_t m = marks[line];
      if (!(m & kShown)) continue;
      if (m & kNameLine) {
        if (list) {
          const char *name = block->line(i);
          // In the list, a prefix common to the names is cut off by moving the pointer; the text
          // itself is untouched.
          if (v.filterSaved.sameLineNames && prefixLength > 0 &&
              strncmp(name, text.prefixText(), static_cast<size_t>(prefixLength)) == 0)
            name += prefixLength;
          put(name, 0);
        } else {
          // A gap goes before each group but the first. When the name does not share its line with
          // the prefix, the line above it is shown too.
          if (!firstGroup) put(kEmptyRow, 0);
          if (!v.filterSaved.sameLineNames && i > 0) put(block->line(i - 1), 0);
          put(block->line(i), 0);
        }
        firstGroup = false;
        continue;
      }
      uint32_t flags = 0;
      const char *row = block->lineWithClasses(i, &flags);
      put(row, TextView::syntaxFamily(flags));
    }
  }
  return n;
}

// The filtered view starts at its top; leaving it restores the view as it was before the first
// build.
void startAtTheTop(TextView &v) {
  // Only the first build saves the position. A rebuild would otherwise overwrite the normal view's
  // place with one from the filtered rows.
  if (!v.filterSaved.positionSaved) {
    v.savedPosition = v.pos;
    v.filterSaved.positionSaved = 1;
  }
  v.pos.topLine = 0;
  v.pos.spotLine = 0;
  v.markedLine = -1;
}

// A long scan's first screen, shown as soon as the hits found so far fill it: the rows up to
// there are the ones the whole scan gives.
bool showFirstRows(void *owner) {
  BuildCounts &c = *static_cast<BuildCounts *>(owner);
  TextView &v = *c.view;
  // Returns false while the hits so far cannot fill the screen, counting three rows for each
  // group.
  if (v.lineHeight <= 0 || c.rows + 3 * c.groups < v.rows) return false;
  const int32_t n = fillRows(c, false, std::min<int32_t>(v.filterCapacity, v.rows + 8), true);
  // A line beyond the text is passed over quietly here, as the final fillRows of the build meets
  // it again and logs it.
  if (n < 0) return true;
  v.filteredCount = n;
  startAtTheTop(v);
  v.pos.hitCount = c.scan->hitCount;
  v.fillScreen();
  v.redraw();
  return true;
}

}  // namespace

int32_t TextView::viewMode(int listAsNormal) const {
  if (listAsNormal && filterMode == VIEW_FILE_LIST) return VIEW_NORMAL;
  return filterMode;
}

// Allocates the row and mark arrays and enters the given mode, but builds no rows; ufview does
// that next, and leaveFilter frees the arrays. Returns 0, 9 when a filter is already on, or 5 when
// memory runs out, with the view unchanged in both failures.
int TextView::createFilterIndex(int32_t mode, int noSync) {
  if (filterMode != VIEW_NORMAL) {
    logError(2, "wrong filter mode (2)");
    return 9;
  }
  // The extra hundred leaves room for title, blank and gap rows beyond the text lines, and small
  // texts get at least 1000 rows.
  int64_t capacity = static_cast<int64_t>(lineCount(1)) + 100;
  if (capacity < 1000) capacity = 1000;
  char **rowsArray = new (std::nothrow) char *[static_cast<size_t>(capacity) + 10];
  uint16_t *marks = new (std::nothrow) uint16_t[static_cast<size_t>(capacity) + 10];
  if (!rowsArray || !marks) {
    delete[] rowsArray;
    delete[] marks;
    logError(2, "out of memory. cannot create filtered view (%d)",
             static_cast<int>(capacity * 6 / 1000000));
    return 5;
  }
  setUndoPoint("before filter");
  // Every slot points to a valid empty string from the start, so drawing a row that was never
  // filled is harmless.
  for (int64_t i = 0; i < capacity + 10; i++) rowsArray[i] = kEmptyRow;
  memset(marks, 0, (static_cast<size_t>(capacity) + 10) * sizeof marks[0]);
  filteredLines = rowsArray;
  filterMarks = marks;
  filterCapacity = static_cast<int32_t>(capacity);
  // Starts with no saved position, which lets the first build store the one of the normal view.
  filterSaved = FilterSaved();
  filterSaved.mainLineCount = lineCount(1);
  filterSaved.multiFile = multiFile;
  filterSaved.sameLineNames = nameOnPrefixLine;
  filteredCount = 0;
  clearMarkedRange();
  filterMode = mode;
  if (!noSync) syncFindDialog();
  return 0;
}

// Builds the rows of a view already in a filter mode. Without incremental it clears the marks and
// scans again; with it the existing marks are only recounted and laid out anew. Returns 0 when the
// rows stand, 1 when the build was broken off, and 9 when it could not begin.
int ufview(TextView *view, int noRedraw, int incremental, int tag) {
  TextView &v = *view;
  if (v.filterMode == VIEW_NORMAL) {
    logError(2, "wrong filter mode (1,%d)", tag);
    return 9;
  }
  const bool list = v.filterMode == VIEW_FILE_LIST;
  v.searchState = 2;
  v.pos.hitCount = 0;
  v.firstHitLine = -1;
  v.filterBlankRows = 0;
  if (!noRedraw) {
    v.composeBottomLines();
    v.redraw();
  }
  int64_t deadline = currentTick() + kScanSliceMs;
  const int32_t mainLines = v.lineCount(1);
  // The marks are indexed by text line, so a text that has outgrown the arrays needs a new index
  // before it can be shown.
  if (v.filterCapacity < mainLines) {
    logError(2, "fvupdate.1 %lu %lu", static_cast<unsigned long>(mainLines),
             static_cast<unsigned long>(v.filterCapacity));
    return 9;
  }
  uint16_t *marks = v.filterMarks;
  if (!incremental) {
    memset(v.pos.overviewMarks, 0, sizeof v.pos.overviewMarks);
    memset(marks, 0, (static_cast<size_t>(v.filterCapacity) + 10) * sizeof marks[0]);
  }
  v.prepareSearch(false);
  if (v.buildFileSelection(0) != 0) {
    logError(2, "fvupdate.2");
    return 9;
  }
  const int64_t startTick = currentTick();
  const int64_t startCounter = perfCounterNow();
  TextStore &text = v.store ? *v.store : mainText;
  const bool nameRows = v.filterFileNames > 0;

  BuildCounts counts;
  counts.view = view;
  counts.marks = marks;
  counts.nameRows = nameRows;
  counts.text = &text;
  counts.mainLines = mainLines;
  uint32_t hits = 0;
  int64_t firstHit = -1;
  int64_t scanned = 0;
  if (!incremental) {
    if (list) {
      // The list needs no search: the name line of each selected file is marked, and a file
      // without a usable one is left out.
      for (int32_t b = v.nextSelectedFile(-1); b >= 0; b = v.nextSelectedFile(b)) {
        TextBlock *block = text.blockAt(b);
        if (!block) continue;
        int32_t nameLine = block->nameLineNumber(nullptr);
        if (nameLine < 0 || nameLine >= mainLines) continue;
        marks[nameLine] |= kShown | kNameLine;
        counts.rows++;
      }
    } else if (v.pos.findMask[0]) {
      SearchScan scan;
      scan.store = &text;
      scan.selection = &v.fileSelection;
      scan.context = &v.search;
      scan.find = &v.pos.findExpr;
      scan.overviewMarks = v.pos.overviewMarks;
      scan.overviewSize = v.pos.overviewSize;
      scan.lineLimit = mainLines;
      scan.inputWaiting = inputWaiting;
      scan.onHit = markHit;
      scan.owner = &counts;
      scan.onProgress = showFirstRows;
      counts.scan = &scan;
      scanSelectedFiles(scan, deadline);
      if (scan.badLine >= 0) {
        logError(2, "ufview: wrong glnum");
        return 1;
      }
      // The scan yielded to waiting input. The search timer is armed and the result is left
      // unfinished, though a first screen may already be showing.
      if (scan.gaveWay) {
        v.armSearchTimer(1);
        v.searchState = 0;
        return 1;
      }
      hits = scan.hitCount;
      firstHit = scan.firstHit;
      scanned = scan.linesScanned;
    }
  } else {
    // Takes the counts from the flags of the previous scan, so a changed window height needs no
    // new search.
    for (int32_t line = 0; line < mainLines; line++) {
      uint16_t m = marks[line];
      if (list) {
        if ((m & (kShown | kNameLine)) == (kShown | kNameLine)) counts.rows++;
        continue;
      }
      if (m & kShown) {
        if (!((m & kNameLine) && nameRows)) counts.rows++;
      }
      if (m & kHit) {
        hits++;
        if (firstHit < 0) firstHit = line;
      }
      if ((m & kNameLine) && nameRows) counts.groups++;
    }
  }

  const int32_t n = fillRows(counts, list, v.filterCapacity, false);
  if (n < 0) return 1;
  // A mere new layout leaves the figures of the last real scan in place.
  if (!incremental) {
    v.pos.searchMillis = currentTick() - startTick;
    v.pos.searchTicks = elapsedMs(startCounter);
    v.pos.linesScanned = scanned;
  }
  // Wipes rows that an earlier, longer result may have left behind the new end.
  for (int32_t i = n; i < mainLines && i < v.filterCapacity; i++) v.filteredLines[i] = kEmptyRow;
  v.filteredCount = n;

  startAtTheTop(v);

  LastFilterMask &last = v.lastFilterMask;
  // Returning to the same mask brings back the old place; another mask forgets it. The top is
  // limited to the new result: 100 filled rows on a screen of 40 allow at most 62.
  if (strcmp(last.mask, v.pos.findMask) != 0) {
    last = LastFilterMask();
  } else {
    if (last.topLine > 0) {
      int64_t top = last.topLine;
      int64_t limit = static_cast<int64_t>(n) - v.rows + 2;
      if (limit < 0) limit = 0;
      if (top > limit) top = limit;
      v.pos.topLine = static_cast<uint32_t>(top);
    }
    if (last.hasMarked) v.markedLine = last.markedLine;
  }

  v.pos.hitCount = hits;
  v.searchState = 0;
  v.searchStartTick = 0;
  v.searchStartCounter = 0;
  v.firstHitLine = firstHit;

  // The popup opens only for a mask that found nothing. In all other cases one of kind 303 is
  // closed, so it does not outlast the empty result.
  if (assistOn() && v.pos.findMask[0] && hits == 0 && !list && v.charWidth > 0 &&
      v.lineHeight > 0) {
    v.clearSelection(7105);
    int32_t y = v.winHeight / 2 - 20;
    v.assistPopup.open(v.winWidth / 2, y, y, 0, 3);
  } else if (v.assistPopup.kindCode() == 303) {
    v.closePopup(7105, 1);
  }
  if (!noRedraw) {
    v.fillScreen();
    v.redraw();
  }
  return 0;
}

// Stops scrolling past the end: 100 rows in a view of 40 give a highest top of 62, and a result
// shorter than the screen gives 0.
void TextView::keepFilterInView() {
  if (filterMode == VIEW_NORMAL) return;
  int64_t highest = static_cast<int64_t>(filteredCount) - (rows - 2);
  if (highest < 0) highest = 0;
  if (pos.topLine > highest) pos.topLine = static_cast<uint32_t>(highest);
}

void TextView::relayoutFilter() {
  if (filterMode == VIEW_NORMAL || !filteredLines || !filterMarks || reloadBusy != 0) return;
  // The rebuild starts at the top; the rows the user was at move with the centring rows.
  const int64_t top = pos.topLine, marked = markedLine;
  const int32_t blankBefore = filterBlankRows;
  if (ufview(this, 1, 1, 7107) != 0) return;
  // If the blank rows go from 9 to 4, the shift is -5 and a top of 20 becomes 15, so the same text
  // stays at the top. A marked row shifted above the start is dropped.
  const int64_t shift = filterBlankRows - blankBefore;
  pos.topLine = static_cast<uint32_t>(top + shift > 0 ? top + shift : 0);
  if (marked >= 0) markedLine = marked + shift >= 0 ? marked + shift : -1;
  keepFilterInView();
}

// Returns null when no filter is on. The order matters: the place in the result is remembered
// first, then the arrays go, and only then is the position replaced.
TextView *TextView::leaveFilter(int noSync) {
  if (filterMode == VIEW_NORMAL) return nullptr;
  copyBounded(lastFilterMask.mask, pos.findMask, sizeof lastFilterMask.mask);
  lastFilterMask.topLine = pos.topLine;
  lastFilterMask.markedLine = markedLine;
  lastFilterMask.hasMarked = markedLine >= 0;
  delete[] filteredLines;
  delete[] filterMarks;
  filteredLines = nullptr;
  filterMarks = nullptr;
  filterCapacity = 0;
  filterMode = VIEW_NORMAL;

  // The filtered position is copied aside because the restore overwrites it, and the masks are
  // taken back from this copy further down.
  swapPosition = pos;
  if (filterSaved.positionSaved) {
    // The hit count, tab size and horizontal offset carry over from the filtered view; the rest of
    // the position comes from before it.
    uint32_t hits = pos.hitCount;
    int32_t tab = pos.tabSize, offset = pos.hOffset;
    pos = savedPosition;
    pos.hitCount = hits;
    pos.tabSize = tab;
    pos.hOffset = offset;
  }
  // The saved position's cached block dates from when the filter was entered, so it is looked up
  // afresh.
  pos.cachedSpotBlock = nullptr;
  filteredCount = lineCount(1);
  multiFile = filterSaved.multiFile;
  nameOnPrefixLine = filterSaved.sameLineNames;
  markedLine = -1;

  // The masks stay as they were while filtered, with the one being edited and its cursor.
  memcpy(pos.findMask, swapPosition.findMask, sizeof pos.findMask);
  memcpy(pos.pathMask, swapPosition.pathMask, sizeof pos.pathMask);
  pos.pathFocus = swapPosition.pathFocus;
  pos.findCursor = swapPosition.findCursor;
  pos.pathCursor = swapPosition.pathCursor;
  pos.caseSensitive = swapPosition.caseSensitive;
  pos.findExpr = swapPosition.findExpr;
  pos.pathExpr = swapPosition.pathExpr;
  pos.selectedFiles = swapPosition.selectedFiles;
  pos.firstSelectedLine = swapPosition.firstSelectedLine;
  pos.selectedLines = swapPosition.selectedLines;
  int32_t findLength = static_cast<int32_t>(strlen(pos.findMask));
  int32_t pathLength = static_cast<int32_t>(strlen(pos.pathMask));
  if (pos.findCursor > findLength) pos.findCursor = findLength;
  if (pos.pathCursor > pathLength) pos.pathCursor = pathLength;
  scrollMaskTexts();
  clearMarkedRange();
  if (!noSync) syncFindDialog();
  filterSaved.positionSaved = 0;
  return this;
}

// Any active filter is left first, whatever mode was asked for; a switch from one filter to
// another takes the route in toggleFileList.
void TextView::toggleFilter(int32_t mode, int quiet, int tag) {
  closePopup(tag, 0);
  if (filterMode != VIEW_NORMAL) {
    leaveFilter(0);
    if (!quiet) {
      showStatus("normal view.", 0, 0);
      fillScreen();
      redraw();
    }
    return;
  }
  // The rows point straight into the text, which a running reload is replacing.
  if (reloadBusy) {
    logMessage("[note] cannot filter while loading.");
    return;
  }
  TextStore &text = store ? *store : mainText;
  if (text.fileCount() < 2 && !pos.findMask[0]) {
    showStatus("nothing to filter or list.", 1, 0);
    return;
  }
  if (!isMultiFile() && !pos.findMask[0]) return;
  if (mode != VIEW_FILTERED && mode != VIEW_FILE_LIST) {
    logError(2, "cannot toggle filter (%d,%d)", mode, tag);
    return;
  }
  if (createFilterIndex(mode, 0) != 0) return;
  ufview(this, quiet, 0, tag);
  if (!quiet) showStatus(pos.findMask[0] ? "filtered view." : "list of files.", 1, 0);
}

void TextView::toggleFilterView() {
  if (pos.findMask[0]) {
    // A file list has to be left first, or toggleFilter would find a filter active and only return
    // to the normal view.
    if (isFileList()) leaveFilter(0);
    toggleFilter(VIEW_FILTERED, 0, 7105);
    return;
  }
  if (filterMode != VIEW_NORMAL) {
    leaveFilter(0);
    fillScreen();
    redraw();
    return;
  }
  toggleFileList();
  if (assistOn()) showStatus("nothing to search, showing file list.", 1, 0);
}

void TextView::toggleFileList() {
  // Both modes use the same arrays, so the mode is switched in place and a full build replaces the
  // rows.
  if (filterMode == VIEW_FILTERED) {
    filterMode = VIEW_FILE_LIST;
    ufview(this, 0, 0, 7106);
    return;
  }
  toggleFilter(VIEW_FILE_LIST, 0, 7106);
}

// Only changes the mode; the rows stay those of the list until the next ufview searches the mask.
void TextView::beforeSearchFilter() {
  if (filterMode == VIEW_FILE_LIST) filterMode = VIEW_FILTERED;
}

void TextView::narrowToCurrentFile(int searchAfter) {
  if (!curFile[0]) {
    showStatus("no subfile selected.", 1, 0);
    return;
  }
  // Works as a toggle: when the path mask already names the current file, it is cleared.
  if (strcmp(pos.pathMask, curFile) == 0) {
    setPathMask("", 0);
    return;
  }
  if (searchAfter) {
    setPathMask(curFile, 0);
    return;
  }
  // Without a search the mask is written directly and the counts are set by hand: one file
  // selected, its line numbers unknown at -1.
  copyBounded(pos.pathMask, curFile, kPathMaskMax + 1);
  resetFileSelection();
  pos.pathCursor = static_cast<int32_t>(strlen(pos.pathMask));
  pos.selectedFiles = 1;
  pos.firstSelectedLine = -1;
  pos.selectedLines = -1;
  scrollMaskTexts();
  fillScreen();
  redraw();
}

// For the number of an existing line: with 100 lines, 100 becomes 99 and -5 becomes 0. An empty
// text also gives 0.
uint32_t TextView::clampLine(int64_t line) {
  if (line < 0) return 0;
  int64_t count = lineCount();
  if (count <= 0) return 0;
  return static_cast<uint32_t>(line >= count ? count - 1 : line);
}

// For the end of a range, which may lie just past the last line: with 100 lines, 100 stays and 101
// becomes 100.
uint32_t TextView::clampLineEnd(int64_t line) {
  if (line < 0) return 0;
  int64_t count = lineCount();
  return static_cast<uint32_t>(line > count ? count : line);
}
