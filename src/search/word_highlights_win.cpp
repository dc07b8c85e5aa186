// Word highlights and clicks on hits, on the tab strip and on the overview strip.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "marks/bookmarks.h"
#include "search/word_dictionary.h"
#include "search/word_highlights.h"
#include "text/app_log.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "view/text_view.h"

// Counts the entries that begin with exactly "any ", the colour toggleWordHighlight writes when it
// is given none. The blank belongs to the comparison, so a longer colour name starting with "any"
// is not counted. Without a list the count is 0.
int32_t TextView::countAutoHighlights() {
  StringTable *list = highlightList();
  if (!list) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < list->numberOfEntries(); i++) {
    const char *entry = list->getEntry(i, __LINE__);
    if (entry && strncmp(entry, "any ", 4) == 0) n++;
  }
  return n;
}

// Gives 0 when the word was added, 1 when removed, 2 when it was there already, and 9 without a
// list or a word. The colour takes no part in the search: with "any foo" in the list, a call for
// foo in red gives 2 and leaves the old colour.
int TextView::toggleWordHighlight(const char *word, const char *colour, int remove, int report) {
  StringTable *list = highlightList();
  if (!list || !word) return 9;
  char entry[230];
  // The precisions bound the entry: 20 for the colour, a blank, 200 for the word and the
  // terminator make 222 bytes, which fit the 230.
  snprintf(entry, sizeof entry, "%.20s %.200s", colour ? colour : "any", word);
  int32_t found = -1;
  for (int32_t i = 0; i < list->numberOfEntries() && found < 0; i++) {
    const char *e = list->getEntry(i, __LINE__);
    if (e && highlightEntryMatches(e, word, markCase != 0)) found = i;
  }
  const char *message;
  int result;
  // The absent word is handled before the remove flag is looked at, so a call with remove set adds
  // a word that is not listed. This is what makes the call a toggle.
  if (found < 0) {
    list->addEntry(entry);
    message = "#word added to highlights.";
    result = 0;
  } else if (remove) {
    list->removeEntry(found);
    message = "#word removed from highlights.";
    result = 1;
  } else {
    message = "#word already highlighted.";
    result = 2;
  }
  if (report) showStatus(message, 1, 0);
  return result;
}

// Appends the entry as it stands, with no look for a duplicate. Callers that add several entries
// can pass 0 for refreshViews until the last one.
void TextView::addHighlightEntry(const char *entry, int refreshViews) {
  StringTable *list = highlightList();
  if (!list || !entry) return;
  list->addEntry(entry);
  if (!refreshViews) return;
  // A view with its own highlight list repaints alone; otherwise the views are repainted together.
  if (usesLocalHighlights())
    refresh();
  else
    refreshAllViews(0);
}

// Finds the current search expression in the line again, cuts out the word around the hit and
// hands it to the word dictionary. Gives 9 for a null line, 1 when nothing matches, and
// hitWordAt's own code when the word is unsuitable.
int TextView::countHitWord(const char *line) {
  if (!line) return 9;
  int offset = -1, length = 0;
  if (!search.matchLine(line, 0, pos.findExpr, search.searchMap, &offset, &length, 0)) return 1;
  // hitWordAt refuses words longer than 90 bytes, so 100 leaves room for the terminator.
  char word[100];
  int rc = hitWordAt(line, offset, length, word, sizeof word);
  if (rc != 0) return rc;
  return wordDictionary.countSuggestion(word);
}

namespace {

// The click must hit a character of the row that is neither blank nor TAB: 0, or 2 past the
// row's text, 3 on a blank or TAB.
int clickedCharacter(const TextView &view, int32_t row, int32_t column) {
  const char *text = view.rowTextOf(row);
  if (column < 0 || column >= static_cast<int32_t>(strlen(text))) return 2;
  return text[column] == ' ' || text[column] == '\t' ? 3 : 0;
}

}  // namespace

// Goes from a row of the filtered view to the same line in the unfiltered text. The row gives the
// filtered line, the address of its text gives the source line, and the view then leaves the
// filter with that line selected. Gives 0 on success, 1 to 5 when the click leads nowhere, 9 in
// another view mode.
int TextView::openFilteredLine(int32_t row, int32_t column, int anywhere) {
  if (viewMode() != VIEW_FILTERED && viewMode() != VIEW_FILE_LIST) {
    showStatus("int. error #901", 1, 0);
    return 9;
  }
  if (row < 0 || row >= kScreenRows) return 1;
  if (!anywhere) {
    int rc = clickedCharacter(*this, row, column);
    if (rc != 0) return rc;
  }
  // Added in 64 bits, so that a large top line plus the row cannot overflow before the check
  // against the line count.
  const int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (line >= lineCount()) return 4;
  const char *text = lineText(static_cast<int32_t>(line));
  countHitWord(text);
  // From here on the pointer serves as an address to look up, so it is moved back by the length of
  // the file prefix.
  if (nameOnPrefixLine && !pos.findMask[0]) text -= strlen(filePrefix());
  selectedLine = static_cast<int32_t>(line);
  lastMouseColumn = 0;
  TextStore *source = store ? store : &mainText;
  const int64_t started = currentTick();
  int32_t found = -1;
  // The lookup goes by address and not by content, so two lines with equal text are not confused.
  if (TextBlock *block = source->blockForPointer(text, nullptr)) found = block->lineOfAddress(text);
  if (toolSettings.verbose)
    logMessage("%ld msec", static_cast<long>(currentTick() - started));
  if (found < 0) {
    showBlueStatus("no selectable line.", 1, 0);
    return 5;
  }
  if (found >= lineCount(1)) {
    showBlueStatus("invalid line.", 1, 0);
    return 5;
  }
  leaveFilter(0);
  pos.topLine = static_cast<uint32_t>(found < row ? 0 : found - row);
  selectedLine = found;
  fillScreen();
  redraw();
  return 0;
}

// Stores the drop target for a dragged bookmark and returns true only if it differs from the one
// the previous call stored.
bool TextView::pickTargetView(int32_t anchorX, int32_t x) {
  const int32_t previous = bookmarkDropView;
  bookmarkDropView = -1;
  if (viewCount <= 0) return false;
  bookmarkDropView = pickTargetIndex(index, viewCount, anchorX, x);
  return bookmarkDropView != previous;
}

int TextView::hitTabStrip(int32_t x, int32_t y, int32_t *outSet) {
  // The painter records no origin for the strip, so nothing is hit until it does.
  if (tabStripX <= 0 && tabStripY <= 0) return 0;
  const int32_t set =
      tabStripSet(x - tabStripX, y - tabStripY, shownTabsMask, toolSettings.verbose != 0);
  if (set <= 0) return 0;
  // With outSet the call is a mere hit test; without it the hit set is also selected.
  if (outSet) {
    *outSet = set;
    return set;
  }
  tabHover[0] = tabHover[1] = -1;
  selectBookmarkSet(set);
  return set;
}

// Gives false for a point off the bar and changes nothing then. Otherwise the computed line passes
// through clampLine before it becomes the top line, and the screen rows are filled before the
// redraw.
bool TextView::clickOverviewStrip(int32_t x, int32_t y) {
  if (!isOnScrollBar(x, y)) return false;
  const int64_t top = overviewTopLine(y, barTop, barBottom, lineCount(), rows);
  pos.topLine = clampLine(top);
  fillScreen();
  redraw();
  return true;
}

// The least of the clicks the mouse handling needs that are not built yet: nothing is hit.
void TextView::quickHighlight(int32_t, int32_t, int) {}
int TextView::openFilteredLineElsewhere(int32_t, int32_t, char, int) { return 9; }
bool TextView::clickBookmarkBar(int32_t, int32_t, int, int, int32_t *, int32_t *) { return false; }
