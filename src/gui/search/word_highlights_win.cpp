// Word highlights and clicks on hits, on the tab strip and on the overview strip.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "gui/marks/bookmarks.h"
#include "search/word_dictionary.h"
#include "search/word_highlights.h"
#include "base/app_log.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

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

// Returns 0 when the word was added, 1 when removed, 2 when it was there already and remove is 0,
// and 9 without a list or a word. The views are not refreshed here; callers do that.
int TextView::toggleWordHighlight(const char *word, const char *colour, int remove, int report) {
  StringTable *list = highlightList();
  if (!list || !word) return 9;
  char entry[230];
  // The widths bound the entry: 20 for the colour, a blank, 200 for the word and the NUL make 222
  // of the 230 bytes. A null colour becomes "any", the form countAutoHighlights counts.
  snprintf(entry, sizeof entry, "%.20s %.200s", colour ? colour : "any", word);
  int32_t found = -1;
  for (int32_t i = 0; i < list->numberOfEntries() && found < 0; i++) {
    const char *e = list->getEntry(i, __LINE__);
    if (e && highlightEntryMatches(e, word, markCase != 0)) found = i;
  }
  const char *message;
  int result;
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

// Takes a finished entry and appends it without looking for a duplicate, unlike
// toggleWordHighlight. With local highlights this view alone needs the refresh, otherwise the
// views share the change.
void TextView::addHighlightEntry(const char *entry, int refreshViews) {
  StringTable *list = highlightList();
  if (!list || !entry) return;
  list->addEntry(entry);
  if (!refreshViews) return;
  if (usesLocalHighlights())
    refresh();
  else
    refreshAllViews(0);
}

// Finds the first hit of the view's search in the line and passes the word around it to the
// dictionary. Gives 9 for a null line, 1 without a hit, or the nonzero code of hitWordAt;
// otherwise the result of countSuggestion.
int TextView::countHitWord(const char *line) {
  if (!line) return 9;
  int offset = -1, length = 0;
  if (!search.matchLine(line, 0, pos.findExpr, search.searchMap, &offset, &length, 0)) return 1;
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

namespace {

// The line of the loaded text that a row of the filtered view shows, counting a use of its hit
// word and selecting the row: 0 with the global line, 4 beyond the list, 5 when no block holds
// it (after its message).
int findFilteredLine(TextView &v, int32_t row, int32_t *outLine) {
  // Added in 64 bits, so a large topLine plus the row cannot wrap before the comparison with the
  // line count.
  const int64_t line = static_cast<int64_t>(v.pos.topLine) + row;
  if (line >= v.lineCount()) return 4;
  const char *text = v.lineText(static_cast<int32_t>(line));
  // Done before text is moved back to the prefix, so the search sees the line as the list shows
  // it. The result does not matter here: a line without a hit word can still be opened.
  v.countHitWord(text);
  // The list of files shows the names of a same-line prefix: the line starts at the prefix.
  if (v.nameOnPrefixLine && !v.pos.findMask[0]) text -= strlen(v.filePrefix());
  v.selectedLine = static_cast<int32_t>(line);
  v.lastMouseColumn = 0;
  TextStore *source = v.store ? v.store : &mainText;
  const int64_t started = currentTick();
  int32_t found = -1;
  // The block is found by the address of the text, not by its content, so text must still point
  // into the store and not at a copy.
  if (TextBlock *block = source->blockForPointer(text, nullptr)) found = block->lineOfAddress(text);
  if (toolSettings.verbose) logMessage("%ld msec", static_cast<long>(currentTick() - started));
  if (found < 0) {
    v.showBlueStatus("no selectable line.", 1, 0);
    return 5;
  }
  *outLine = found;
  return 0;
}

bool inFilteredView(TextView &v) { return v.viewMode() != VIEW_NORMAL; }

}  // namespace

int TextView::openFilteredLine(int32_t row, int32_t column, int anywhere) {
  if (!inFilteredView(*this)) {
    showStatus("int. error #901", 1, 0);
    return 9;
  }
  if (row < 0 || row >= kScreenRows) return 1;
  if (!anywhere) {
    int rc = clickedCharacter(*this, row, column);
    if (rc != 0) return rc;
  }
  int32_t found = -1;
  int rc = findFilteredLine(*this, row, &found);
  if (rc != 0) return rc;
  if (found >= lineCount(1)) {
    showBlueStatus("invalid line.", 1, 0);
    return 5;
  }
  leaveFilter(0);
  // The line stays at the screen row that was clicked.
  pos.topLine = static_cast<uint32_t>(found < row ? 0 : found - row);
  selectedLine = found;
  fillScreen();
  redraw();
  return 0;
}

// Returns whether the target changed, so a caller can tell when the drag display is out of date.
// The value -1 in bookmarkDropView stands for no target.
bool TextView::pickTargetView(int32_t anchorX, int32_t x) {
  const int32_t previous = bookmarkDropView;
  bookmarkDropView = -1;
  if (viewCount <= 0) return false;
  bookmarkDropView = pickTargetIndex(index, viewCount, anchorX, x);
  return bookmarkDropView != previous;
}

// With outSet this is a pure query that reports the set under the point; without it the hit is a
// click, which clears the hover and selects the set. Returns 0 for a miss in both cases.
int TextView::hitTabStrip(int32_t x, int32_t y, int32_t *outSet) {
  // The painter records no origin for the strip, so nothing is hit until it does.
  if (tabStripX <= 0 && tabStripY <= 0) return 0;
  const int32_t set =
      tabStripSet(x - tabStripX, y - tabStripY, shownTabsMask, toolSettings.verbose != 0);
  if (set <= 0) return 0;
  if (outSet) {
    *outSet = set;
    return set;
  }
  tabHover[0] = tabHover[1] = -1;
  selectBookmarkSet(set);
  return set;
}

bool TextView::clickOverviewStrip(int32_t x, int32_t y) {
  if (!isOnScrollBar(x, y)) return false;
  // The height of the click between barTop and barBottom gives the line, and clampLine keeps the
  // result within what the view can show as its top.
  const int64_t top = overviewTopLine(y, barTop, barBottom, lineCount(), rows);
  pos.topLine = clampLine(top);
  fillScreen();
  redraw();
  return true;
}

// With outIndex the call only asks which entry lies under the point and changes nothing. Otherwise
// it acts on the entry, in this order: delete, toggle the context, send to another view, select or
// go to it. True means that the click was used.
bool TextView::clickBookmarkBar(int32_t x, int32_t y, int remove, int mode, int32_t *outIndex,
                                int32_t *outExtra) {
  if (outExtra) *outExtra = -1;
  if (bookBarLeft == 0 || x < bookBarLeft || x > bookBarRight + 50) return false;
  // Only wide views draw the context and delete marks beside the entries.
  bool deleteZone = false, contextZone = false;
  // With bookBarRight at 100, x up to 104 is the entry, 105 to 122 the context mark and 123 to 150
  // the delete mark. In a narrower view the whole width up to 150 belongs to the entry.
  if (isTwoThirdsWide()) {
    deleteZone = x > bookBarRight + 22;
    contextZone = !deleteZone && x > bookBarRight + 4;
  }
  if (y < bookBarTop || bookBarRowHeight <= 0) return false;
  int32_t hit = -1;
  for (int32_t i = bookBarFirst; i <= 99; i++) {
    ViewPosition *b = bookmarkSlot(i);
    // The first free slot ends the search, so a click below the last entry is a miss.
    if (!b || !b->inUse) return false;
    const int32_t top = bookBarTop + (i - bookBarFirst) * bookBarRowHeight;
    // A row that would reach past the bottom cannot be hit, not even in its upper part. A bottom
    // of 0 sets no such limit.
    if (bookBarBottom > 0 && top + bookBarRowHeight > bookBarBottom) return false;
    if (y >= top && y < top + bookBarRowHeight) {
      hit = i;
      break;
    }
  }
  if (hit < 0) return false;
  ViewPosition *bookmark = bookmarkSlot(hit);
  if (outIndex) {
    if (deleteZone || contextZone) return false;
    *outIndex = hit;
    return true;
  }
  if (deleteZone || remove) {
    deleteBookmark(this, hit, 0);
    // The hover may still name the deleted entry, so it is cleared with it.
    bookmarkHover[0] = bookmarkHover[1] = -1;
    return true;
  }
  if (contextZone) {
    // A context in use is switched off, an existing but ignored one is switched on again, and
    // without any context there is just a note.
    if (bookmark->usesSearchContext()) {
      bookmark->ignoreContext = 1;
      logMessage("[note] ignoring search context.");
    } else if (!bookmark->hasSearchContext()) {
      logMessage("[note] this bookmark has no search context.");
    } else {
      bookmark->ignoreContext = 0;
      logMessage("[note] using search context.");
    }
    redraw();
    return true;
  }
  // Mode 2 sends to the left neighbour at once, and a maximized view sends to the right one at
  // once. In the remaining case only the state of the drag is set up here, with x as its anchor.
  if (mode && showsBookmarkBar()) {
    TextView *target = nullptr;
    if (mode == 2) {
      target = lviewWrap();
    } else if (isMaximized()) {
      target = rviewWrap();
    } else {
      // Sent on release, to the view the drag then points at.
      bookmarkSendMode = 1;
      sendBookmark = hit;
      sendAnchorX = x;
      pickTargetView(x, x);
      raiseViews(1);
      if (ctrlDown) {
        selectBookmark(this, hit);
        if (window) armTimer(window, 6, 100);
      }
      return true;
    }
    if (!target) return false;
    raiseViews(1);
    target->activate(0);
    target->gotoBookmark(hit, shiftDown, 1);
    bookmarkSendMode = 0;
    sendBookmark = -1;
    return true;
  }
  if (ctrlDown) {
    selectBookmark(this, hit);
    if (window) armTimer(window, 6, 100);
  } else if (gotoBookmark(hit, shiftDown, 1) == 0) {
    if (window) armTimer(window, 6, 100);
  }
  lastBookmarkClickTick = currentTick();
  return true;
}

// A word under the click is toggled as a highlight; a click without a word empties the list
// instead. Other views take part only when the highlights are local and allViews is set.
void TextView::quickHighlight(int32_t row, int32_t column, int allViews) {
  int got = selectWordAt(row, column, 0);
  const bool local = usesLocalHighlights();
  bool first = true;
  for (int32_t i = 0; i < viewCount && viewTable[i]; ++i) {
    TextView *v = viewTable[i];
    if (v != this && !(local && allViews)) continue;
    if (got == 0) {
      v->toggleWordHighlight(pos.pickedWord, "any", 1, 1);
      if (first) clearSelection(7122);
    } else {
      StringTable *list = v->highlightList();
      while (list && list->numberOfEntries() > 0) list->removeEntry(list->numberOfEntries() - 1);
      if (first) v->showStatus("#highlights reset.", 1, 0);
    }
    first = false;
    // With a shared list one pass has changed it for all views. Going on would toggle the same
    // word again and undo the change.
    if (!local) {
      refreshAllViews(0);
      return;
    }
    v->refresh();
  }
}

// Shows a line of the filtered view in another view; this view stays in its list.
int TextView::openFilteredLineElsewhere(int32_t row, int32_t column, char mode, int anywhere) {
  if (!inFilteredView(*this)) {
    showStatus("int. error #903", 1, 0);
    return 9;
  }
  TextView *target = nullptr;
  bool next = false;
  if (mode == 'm') {
    target = lview();
    if (!target && viewCount > 1) target = viewTable[viewCount - 1];
    if (!target) return 1;
  } else {
    // Views count in threes: index 3 goes to the next view, index 4 does so if it has a right
    // neighbour, and index 5 goes through searchInView with a null target.
    next = index % 3 == 0 || (index % 3 == 1 && rview());
  }
  // An empty text with no line puts the target back to its normal state.
  auto send = [&](int64_t top, int64_t line) {
    if (next)
      searchInNextView("", top, line, 'r', 0, 0);
    else
      searchInView("", top, line, mode == 'm' ? 'm' : 'r', 0, 0, target);
  };
  if (row < 0 || row >= kScreenRows) return 1;
  if (!anywhere && clickedCharacter(*this, row, column) != 0) {
    send(-1, -1);
    return 2;
  }
  int32_t found = -1;
  int rc = findFilteredLine(*this, row, &found);
  // A row beyond the list or a line beyond the text resets the target view, as a click on a blank
  // does. Other failures, such as 5, leave it untouched.
  if (rc == 4 || (rc == 0 && found >= lineCount(1))) {
    send(-1, -1);
    return 4;
  }
  if (rc != 0) return rc;
  fillScreen();
  redraw();
  const int64_t back = masterFrame.stacked ? 5 : row;
  send(found < back ? found : found - back, found);
  return 0;
}
