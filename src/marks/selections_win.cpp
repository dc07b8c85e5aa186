// Mouse selections, the actions on them when a modifier key or button is released, pasting
// into the masks, and the scrolling that keys and gestures share.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/message_box.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "marks/bookmarks.h"
#include "marks/clip_copy.h"
#include "marks/clip_record.h"
#include "marks/selection_text.h"
#include "render/syntax_colouring.h"
#include "search/word_dictionary.h"
#include "text/app_log.h"
#include "text/small_utils.h"
#include "view/gui_seams.h"
#include "view/text_view.h"
#include "view/view_messages.h"

namespace {

// The last top line that still shows text: the end of the text with the non-text rows below it.
int64_t scrollEnd(TextView *view) {
  return static_cast<int64_t>(view->lineCount()) + view->nonTextRows;
}

}  // namespace

void TextView::scrollUpLine() {
  uint32_t step = shiftDown && !hasSelection() ? 5 : 1;
  pos.topLine = pos.topLine > step ? pos.topLine - step : 0;
}

void TextView::scrollDownLine() {
  int64_t step = shiftDown && !hasSelection() ? 5 : 1;
  for (int64_t i = 0; i < step; ++i) {
    // Tested before each single line, so a step of five stops as soon as the last row reaches
    // scrollEnd.
    if (static_cast<int64_t>(pos.topLine) + rows >= scrollEnd(this)) break;
    ++pos.topLine;
  }
}

void TextView::scrollUpLines(int32_t n) {
  if (n < 0) n = 0;
  pos.topLine = pos.topLine > static_cast<uint32_t>(n) ? pos.topLine - n : 0;
}

void TextView::scrollDownLines(int32_t n) {
  if (n < 0) n = 0;
  // A whole page while the text's last line is not on screen yet, so that no page step passes
  // a line or shows more than one of the page before; the end stays in view.
  const int64_t last = static_cast<int64_t>(lineCount()) - 1;
  int64_t top = pos.topLine;
  if (top + rows - 3 >= last) return;
  top += n;
  const int64_t highest = last - firstTextRow();
  if (top > highest) top = highest;
  // The limit can lie above the current top in a short text; then the view stays where it is
  // instead of jumping back.
  if (top > static_cast<int64_t>(pos.topLine)) pos.topLine = static_cast<uint32_t>(top);
}


namespace {

// pos.clipText and pos.pickedWord are filled up to this length, so both need room for one more
// byte, the closing zero.
constexpr int32_t kSelectionTextMax = 499;
// Used twice: Control may be held this long to count as a tap, and the second tap must follow in
// less.
constexpr int64_t kTapMillis = 1000;
// pasteClipboard takes a text that starts with this for a bookmark list. Its message box repeats
// the string, so change both together.
constexpr const char *kBookmarkListHeader = ":brelvin-view-bookmarks";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first line of a text, at most 499 characters.
void firstLineOf(const char *text, char *out, int32_t size) {
  size_t n = strcspn(text, "\r\n");
  if (n > kSelectionTextMax) n = kSelectionTextMax;
  // The size must be at least 1, or the subtraction wraps.
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  memcpy(out, text, n);
  out[n] = 0;
}

}  // namespace

// The line a selection is made on, as the view shows it: the title row's text where it stands
// over the top line, else the display text with TABs expanded; column moves by the shift.
static int32_t selectionLineText(TextView *v, int64_t line, int32_t *column, char *out,
                                 int32_t size) {
  out[0] = 0;
  if (v->titleRowShown && line == v->pos.topLine) {
    copyBounded(out, v->rowText[v->headerRowCount()], size);
  } else {
    // Only the display text is scrolled sideways, so a screen column of 4 with an hOffset of 20
    // becomes 24. The title row is read as it stands on screen and needs no shift. Callers that
    // want only the text pass null.
    if (column) *column += v->pos.hOffset;
    v->render.tabSize = v->pos.tabSize > 0 ? v->pos.tabSize : 1;
    expandTabs(v->render, v->displayLineText(static_cast<int32_t>(line), 0), out, size, 0,
               nullptr, 0);
  }
  // A line of one blank counts as empty: its length is 0 and no column on it can be selected.
  if (out[0] == ' ' && out[1] == 0) out[0] = 0;
  return static_cast<int32_t>(strlen(out));
}

// Drops the marked range and pos.clipText along with the selection, so whoever needs the selected
// text must read it before this call.
void TextView::clearSelection(int) {
  selection = ViewSelection();
  selectionAnchor = -1;
  clearMarkedRange();
  markedRangeLine = -1;
  pos.clipText[0] = 0;
}

// Called for each step of a selection. The first call fixes the line, further calls on that line
// widen the columns, and a call on another line turns the selection into a block of whole lines,
// which stays one until it is cleared.
void TextView::trackSelection(int64_t line, int32_t column, int gesture, int flags) {
  if (line < 0 || line >= lineCount()) return;
  static char text[kScratchCells];
  int32_t length = selectionLineText(this, line, &column, text, sizeof text);
  if (selection.firstLine == -1) {
    selection.firstLine = line;
    selection.lastLine = -1;
    selection.firstColumn = selection.lastColumn = -1;
    selectionAnchor = static_cast<int32_t>(line);
  }
  // The latest gesture counts; actOnSelection and onControlReleased choose their action by it.
  selection.gesture = static_cast<uint8_t>(gesture);
  if (line != selection.firstLine) {
    // A block of whole lines, always from the smaller line to the larger.
    selection.firstColumn = selection.lastColumn = -1;
    selection.lastLine = line;
    if (selection.lastLine < selection.firstLine) {
      int64_t swap = selection.firstLine;
      selection.firstLine = selection.lastLine;
      selection.lastLine = swap;
    }
  } else if (selection.lastLine == -1 && column >= 0 && column < length) {
    bool left = false, right = false;
    if (selection.firstColumn == -1) {
      selection.firstColumn = selection.lastColumn = column;
      left = right = true;
    } else if (column < selection.firstColumn) {
      selection.firstColumn = column;
      left = true;
    } else if (column > selection.lastColumn) {
      selection.lastColumn = column;
      right = true;
    }
    // Except for gesture 2, the side that just moved grows to the end of its word. A first hit
    // moves both sides: in "int count = 0;" column 6 selects columns 4 to 8.
    if (gesture != 2) {
      int32_t &first = selection.firstColumn, &last = selection.lastColumn;
      if (left && isWordChar(static_cast<uint8_t>(text[first])))
        while (first > 0 && isWordChar(static_cast<uint8_t>(text[first - 1]))) --first;
      if (right && isWordChar(static_cast<uint8_t>(text[last])))
        while (last + 1 < length && isWordChar(static_cast<uint8_t>(text[last + 1]))) ++last;
    }
    selection.nonBlankCount = selection.blankCount = 0;
    for (int32_t i = selection.firstColumn; i <= selection.lastColumn; ++i)
      (isBlank(text[i]) ? selection.blankCount : selection.nonBlankCount)++;
    // Blanks alone are dropped unless Shift is held. The line stays selected, so the next hit on
    // it starts the columns anew.
    if (selection.nonBlankCount == 0 && !shiftDown)
      selection.firstColumn = selection.lastColumn = -1;
  }
  // Flag 2 skips the refill and redraw, which are then up to the caller.
  if (!(flags & 2)) {
    fillScreen();
    redraw();
  }
}

// Carries out the action for the selection. Part of a line goes to pos.clipText and is then
// handled by mode, search and bookmark, in that order; a block of lines is copied whatever search
// and bookmark say. Returns 0 when done, 1 without a selection, 2 when its line is gone, 3 for
// mode 'x', and 9 when memory runs out.
int TextView::actOnSelection(int search, int bookmark, char mode, int flags) {
  if (selection.firstLine == -1) return 1;
  pos.clipText[0] = 0;
  bool allViews = false;
  if (selection.lastLine == -1) {
    if (selection.firstLine >= lineCount()) {
      clearSelection(8104);
      return 2;
    }
    static char line[kScratchCells];
    // No column is passed, because the stored columns already count in the expanded text.
    int32_t length = selectionLineText(this, selection.firstLine, nullptr, line, sizeof line);
    int32_t first = selection.firstColumn, last = selection.lastColumn;
    char *text = pos.clipText;
    if (first >= 0 && last >= first && first < length) {
      // The line may have become shorter since it was selected. Columns 4 to 8 give 5 characters.
      if (last >= length) last = length - 1;
      int32_t n = last - first + 1;
      if (n > kSelectionTextMax) n = kSelectionTextMax;
      memcpy(text, line + first, static_cast<size_t>(n));
      text[n] = 0;
    }
    // Mode 'x' only fills pos.clipText; the selection stays.
    if (mode == 'x') return 3;
    bool anyWord = false;
    for (const char *p = text; *p && !anyWord; ++p) anyWord = !isBlank(*p);
    if (!anyWord) {
      // Reached with no text or only blanks. One single blank does nothing but redraw, and an
      // empty text never replaces the find mask.
      if (strcmp(text, " ") != 0) {
        if (selection.gesture != 0) handToView(text, mode, 0);
        else if (text[0]) setFindMask(text, 0);
      }
      redraw();
    } else if (mode == 'y') {
      clipRecord.copyText(text);
      showCopyStatus();
      handToView(text, 'y', 0);
    } else if (mode == 'w') {
      toggleWordHighlight(text, "any", 1, 0);
      // Unless the view keeps its own highlights, the change concerns the other views too, so the
      // end of the method refreshes them all.
      allViews = !usesLocalHighlights();
    } else if (search) {
      wordDictionary.countSuggestion(text);
      if (selection.gesture != 0) {
        handToView(text, mode == 'm' ? 'm' : 'r', 0);
      } else if (oneClickSearch && searchTimerArmed) {
        setPendingFindMask(text, configFile.oneClickSearchDelay);
      } else {
        setFindMask(text, 0);
      }
      redraw();
    } else if (!bookmark) {
      clipRecord.copyText(text);
      showCopyStatus();
    } else {
      // The bookmark keeps the view's position, labelled with the selected words.
      if (addBookmark(this, static_cast<int32_t>(selection.firstLine), 0) == 0)
        showStatus("bookmark created.", 1, 0);
      redrawOthers();
    }
  } else {
    int64_t firstLine = selection.firstLine, lastLine = selection.lastLine;
    if (lastLine >= lineCount()) lastLine = lineCount() - 1;
    // When the whole block lies beyond the end, count is 0. The arrays still get one element, so
    // that a null pointer can only mean that memory ran out.
    int32_t count = lastLine >= firstLine ? static_cast<int32_t>(lastLine - firstLine + 1) : 0;
    const char **lines = static_cast<const char **>(calloc(count > 0 ? count : 1, sizeof(char *)));
    int32_t *lengths = static_cast<int32_t *>(calloc(count > 0 ? count : 1, sizeof(int32_t)));
    char **copies = static_cast<char **>(calloc(count > 0 ? count : 1, sizeof(char *)));
    bool failed = !lines || !lengths || !copies;
    int trim = settingsStore.getFlag(SET_TRIMONCOPY), keepFirst = settingsStore.getFlag(SET_TRIMKEEPFIRST);
    for (int32_t i = 0; i < count && !failed; ++i) {
      // The display text lives in a buffer the next line reuses.
      copies[i] = strdup(displayLineText(static_cast<int32_t>(firstLine + i), 0));
      if (!copies[i]) failed = true;
      else {
        lines[i] = copies[i];
        // The copy itself is not cut; joinSelectedLines reads just this many characters of it.
        lengths[i] = trimmedLength(copies[i], trim, keepFirst);
      }
    }
    char *text = failed ? nullptr : joinSelectedLines(lines, lengths, count, (flags & 32) != 0);
    // calloc left the unfilled entries null, so this loop also works after a strdup failed
    // halfway.
    for (int32_t i = 0; copies && i < count; ++i) free(copies[i]);
    free(copies);
    free(lines);
    free(lengths);
    if (!text) {
      reportOutOfMemory(8104, -1);
      // The selection is kept here, as the return comes before it is cleared.
      return 9;
    }
    clipRecord.copyText(text);
    if (mode == 'y') handToView(text, 'y', 0);
    free(text);
    showCopyStatus();
  }
  // Mode 'e' and flag 4 keep the selection and pos.clipText for the caller; pickWordAndCopy needs
  // the columns afterwards for flashSelection.
  if (mode == 'e' || (flags & 4)) return 0;
  // Cleared before the refill, so that the screen no longer shows it selected.
  clearSelection(8104);
  if (allViews) {
    refreshAllViews(0);
  } else {
    fillScreen();
    redraw();
  }
  return 0;
}

// Replaces the selection with the word at a screen position, or with the single character there
// when it is no word character, and puts it into pos.pickedWord. Returns 1 outside the text,
// leaving the old selection alone, and 2 when only blanks were hit.
int TextView::selectWordAt(int32_t row, int32_t column, int fromLineStart) {
  pos.pickedWord[0] = 0;
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (row < 0 || line >= lineCount()) return 1;
  static char text[kScratchCells];
  int32_t length = selectionLineText(this, line, &column, text, sizeof text);
  if (column < 0 || column >= length) return 1;
  int32_t first = column, last = column;
  if (isWordChar(static_cast<uint8_t>(text[column]))) {
    while (first > 0 && isWordChar(static_cast<uint8_t>(text[first - 1]))) --first;
    while (last + 1 < length && isWordChar(static_cast<uint8_t>(text[last + 1]))) ++last;
  }
  if (fromLineStart) {
    // Takes everything from the first non-blank to the end of the word: in "  int count" column 8
    // gives columns 2 to 10.
    first = 0;
    while (first < last && isBlank(text[first])) ++first;
  }
  selection = ViewSelection();
  selection.firstLine = line;
  selectionAnchor = static_cast<int32_t>(line);
  bool blanks = true;
  for (int32_t i = first; i <= last; ++i) blanks = blanks && isBlank(text[i]);
  // The line is already selected at this point, but without columns, and pos.pickedWord stays
  // empty.
  if (blanks) return 2;
  selection.firstColumn = first;
  selection.lastColumn = last;
  int32_t n = last - first + 1;
  if (n > kSelectionTextMax) n = kSelectionTextMax;
  memcpy(pos.pickedWord, text + first, static_cast<size_t>(n));
  pos.pickedWord[n] = 0;
  return 0;
}

int TextView::pickWordAndCopy(int32_t row, int32_t column) {
  int got = selectWordAt(row, column, 0);
  if (got != 0) return got;
  // With neither search nor bookmark the word is copied, and mode 'e' keeps it selected for the
  // next call.
  actOnSelection(0, 0, 'e', 0);
  flashSelection();
  showBlueStatus(pos.pickedWord, 1, 0);
  return 0;
}

// Notes the selected columns as the marked range and starts its timer; a wordShowTime of 0 turns
// this off. selectMarkedRange can turn the range back into a selection.
void TextView::flashSelection() {
  if (configFile.wordShowTime == 0) return;
  markedRangeLine = selection.firstLine;
  markedFirstColumn = selection.firstColumn;
  markedLastColumn = selection.lastColumn;
  armMarkedRangeTimer();
}

int TextView::selectMarkedRange() {
  if (markedRangeLine < 0 || markedFirstColumn < 0 || markedLastColumn < 0) return 9;
  selection = ViewSelection();
  selection.firstLine = markedRangeLine;
  selection.firstColumn = markedFirstColumn;
  selection.lastColumn = markedLastColumn;
  selectionAnchor = static_cast<int32_t>(markedRangeLine);
  // The range has been copied into the selection by now, so clearing it loses nothing.
  clearMarkedRange();
  markedRangeLine = -1;
  return 0;
}

// There is one slot: a second save overwrites the first. The anchor is not saved, and
// restoreSelection sets it to the first line.
void TextView::saveSelection() { savedSelection = selection; }

void TextView::restoreSelection() {
  selection = savedSelection;
  selectionAnchor = static_cast<int32_t>(selection.firstLine);
}

// After a release acted on the selection: it and the held buttons are forgotten.
static void endSelectionGesture(TextView *v) {
  // actOnSelection leaves the selection in place when memory runs out, so it is cleared here in
  // any case.
  v->clearSelection(8104);
  v->clearButtonState();
  v->fillScreen();
  v->redraw();
}

// The wheel hit mode ends even without a selection. With one, part of a line is searched for and a
// block is copied.
void TextView::onShiftReleased() {
  if (wheelHitMode) {
    setWheelHitMode(0, 8104);
    updateCursor();
  }
  if (!hasSelection()) return;
  actOnSelection(1, 0, 's', 0);
  endSelectionGesture(this);
}

void TextView::onAltReleased() {
  if (!hasSelection()) return;
  // Part of a line becomes a bookmark, while a block is copied.
  actOnSelection(0, 1, 'a', 0);
  endSelectionGesture(this);
}

// With a selection, Shift held means search, gesture 2 highlights, an odd gesture sets a bookmark,
// and the others copy. Without one, the release may be a tap, and two taps at the same mouse
// position highlight the word there.
void TextView::onControlReleased() {
  if (hasSelection()) {
    if (shiftDown) {
      actOnSelection(1, 0, 'c', 0);
      clearSelection(8104);
    } else if (selection.gesture == 2) {
      actOnSelection(0, 0, 'w', 0);
    } else if (selection.gesture & 1) {
      actOnSelection(0, 1, 'c', 0);
    } else {
      actOnSelection(0, 0, 'c', 0);
    }
    clearButtonState();
    fillScreen();
    redraw();
    return;
  }
  if (altDown) return;
  int64_t now = currentTick();
  // Both taps must fall on the same pixel of the same view: released at ticks 5000 and 5700 they
  // are a pair, at 5000 and 6000 they are not.
  bool second = tapTick != 0 && tapX == mouseX && tapY == mouseY && lastMouseView == this &&
                now - tapTick < kTapMillis;
  if (second && lineHeight > 0 && charWidth > 0) {
    // Forgotten before the highlight, so that a third tap counts as a first one again.
    tapTick = 0;
    tapX = tapY = -1;
    // Pixels become a row and a column: mouseY 130 with textTop 10 and lineHeight 20 is row 6.
    quickHighlight((mouseY - textTop) / lineHeight, (mouseX - textLeft) / charWidth, shiftDown);
  } else if (controlDownTick != 0 && now - controlDownTick <= kTapMillis) {
    // A short press is remembered as the first tap. A longer one, or one begun with Alt held,
    // forgets the earlier tap instead.
    tapX = mouseX;
    tapY = mouseY;
    tapTick = now;
  } else {
    tapTick = 0;
    tapX = tapY = -1;
  }
}

// 0 stands for a press that cannot become a first tap.
void TextView::stampControlDown() { controlDownTick = altDown ? 0 : currentTick(); }

// Inserts the first line of the text at the cursor of the mask that has the focus, whole or not at
// all. The result is 0 in either case.
int TextView::insertIntoMask(const char *text) {
  char line[kSelectionTextMax + 1];
  firstLineOf(text ? text : "", line, sizeof line);
  bool path = pos.pathFocus != 0;
  char *mask = path ? pos.pathMask : pos.findMask;
  int32_t &cursor = path ? pos.pathCursor : pos.findCursor;
  int32_t limit = path ? 300 : 304;
  // The result keeps one byte of the mask buffer free.
  int32_t most = path ? 298 : 302;
  int32_t have = static_cast<int32_t>(strlen(mask));
  int32_t add = static_cast<int32_t>(strlen(line));
  if (have + add > limit) {
    logError(2, "insert text too long");
    return 0;
  }
  // A path mask that would reach 299 or 300 characters is left alone without a log line; above 300
  // the error is logged.
  if (have + add > most) return 0;
  int32_t at = cursor < 0 ? 0 : (cursor > have ? have : cursor);
  // The one extra byte moves the closing zero along. Inserting "cd" at cursor 2 of "abef" moves 3
  // bytes to offset 4 and leaves the cursor at 4. The ranges can overlap, hence memmove.
  memmove(mask + at + add, mask + at, static_cast<size_t>(have - at + 1));
  memcpy(mask + at, line, static_cast<size_t>(add));
  cursor = at + add;
  scrollMaskTexts();
  composeBottomLines();
  redraw();
  return 0;
}

// A bookmark list is imported whatever importOnly says; importOnly merely turns other text into a
// message. Otherwise the first line is inserted into the focused mask or, without pasteIntoMask,
// replaces it.
int TextView::pasteClipboard(int importOnly) {
  uint8_t none = 0;
  int64_t length = 0;
  char *text = clipRecord.lastText(&none, &length, 0);
  if (!text) return 0;
  if (strncmp(text, kBookmarkListHeader, strlen(kBookmarkListHeader)) == 0) {
    showBookmarkImportSummary(importBookmarkList(text));
  } else if (importOnly) {
    showMessageBox("no suitable text found in clipboard:\n- text must be ASCII (no rich text "
                   "format)\n- it must start with \":brelvin-view-bookmarks\"\n",
                   "cannot import bookmarks", BOX_OK);
  } else if (pasteIntoMask) {
    insertIntoMask(text);
  } else {
    char line[kSelectionTextMax + 1];
    firstLineOf(text, line, sizeof line);
    if (pos.pathFocus) setPathMask(line, 0);
    else setFindMask(line, 0);
  }
  // lastText handed over a text that is freed here on each path, so nothing may keep a pointer
  // into it.
  free(text);
  return 0;
}

void TextView::showLineAtFocus(int64_t line) {
  int64_t top = topLineForFocus(line);
  // With 100 lines, 2 non-text rows and 40 rows the top is at most 62. In a text shorter than the
  // view this is negative, and the top becomes 0.
  int64_t last = static_cast<int64_t>(lineCount()) + nonTextRows - rows;
  if (top > last) top = last;
  pos.topLine = static_cast<uint32_t>(top > 0 ? top : 0);
}

// Hooks of the mouse handling and the clipboard chain that have nothing to do here.
void TextView::mouseMoveHook() {}
void TextView::mouseDownHook() {}
void TextView::onClipboardChanged() {}
