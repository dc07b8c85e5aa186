// Typing into the find and path masks, and the search timer that typing arms.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/search/find_dialog.h"
#include "search/word_dictionary.h"
#include "gui/search/search_toggles.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/timing.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Tick of the first typed change to the find mask; typeSearchKey sets it only while it is 0.
int64_t firstTypingTick = 0;
// When not 0, it takes precedence in armSearchTimer over the pending and the computed delay, until
// timer 1 fires and clears it.
int32_t searchDelayOverride = 0;
int32_t searchDelayMax = 0;
uint8_t searchPending = 0;

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
constexpr int32_t kEscape = 27;
constexpr int32_t kInsert = 45;
// Lies above 255, so it cannot be mistaken for a typed character such as the full stop, which is
// 46.
constexpr int32_t kDelete = 1046;  // DELETE as the message handler passes it on
constexpr int32_t kFindTyped = 304;
constexpr int32_t kPathTyped = 300;
// Equals WM_USER + 261, the refill message findDialogProc answers; the two must change together.
constexpr int32_t kPrivateSyncFind = 1285;

// One edit of a mask text of at most limit characters; true when the text changed.
bool editMask(char *mask, int32_t limit, int32_t *cursor, int32_t *scroll, int32_t key) {
  int32_t length = static_cast<int32_t>(strlen(mask));
  // The cursor is brought into 0 to length first, because the byte counts of the moves below are
  // computed from it.
  if (*cursor > length) *cursor = length;
  if (*cursor < 0) *cursor = 0;
  if (key == kBackspace) {
    if (*cursor == 0) return false;
    // The count includes the terminating zero: in "abc" with the cursor at 2, two bytes move down
    // and leave "ac" with the cursor at 1.
    memmove(mask + *cursor - 1, mask + *cursor, static_cast<size_t>(length - *cursor + 1));
    (*cursor)--;
    if (*scroll > 0) (*scroll)--;
    return true;
  }
  if (key == kDelete) {
    if (*cursor >= length) return false;
    memmove(mask + *cursor, mask + *cursor + 1, static_cast<size_t>(length - *cursor));
    return true;
  }
  if (key == kEnter || key == kEscape || key <= 0 || key > 255) return false;
  // Tested before the move, which shifts the terminator up by one; the buffer must therefore hold
  // limit + 1 bytes.
  if (length >= limit) return false;
  memmove(mask + *cursor + 1, mask + *cursor, static_cast<size_t>(length - *cursor + 1));
  mask[*cursor] = static_cast<char>(key);
  (*cursor)++;
  return true;
}

int32_t effectiveDelayMax() { return searchDelayMax > 0 ? searchDelayMax : configFile.searchDelay; }

}  // namespace

// Edits the mask that has the focus and arms the search timer once at the end if the text changed.
// The mask setters are therefore called with 1, which keeps them from arming it as well.
void TextView::typeSearchKey(int32_t key) {
  if (hasOnlyIntro()) return;
  bool changed = false;
  if (pos.pathFocus) {
    resetFileSelection();
    if (key == kBackspace && shiftDown) {
      setPathMask("", 1);
      changed = true;
    } else {
      changed = editMask(pos.pathMask, kPathTyped, &pos.pathCursor, &pos.pathScroll, key);
    }
    if (changed) {
      scrollMaskTexts();
      // -1 marks the counts as unknown until a selection is built; refreshFileCounts leaves such
      // counts alone.
      pos.selectedFiles = -1;
      pos.firstSelectedLine = -1;
      pos.selectedLines = -1;
    }
  } else {
    // While a reset is pending the old mask is still there. Backspace or Enter keeps it for
    // further editing; another key empties it first, so typing x over "abc" gives "x".
    if (findMaskResetPending) {
      findMaskResetPending = 0;
      if (key == kBackspace || key == kEnter) {
        // The first key only unlocks the greyed mask.
        composeBottomLines();
        redraw();
        return;
      }
      pos.findMask[0] = '\0';
      pos.findCursor = 0;
      changed = true;
    }
    if (key == kBackspace && shiftDown) {
      setFindMask("", 1);
      changed = true;
    } else if (editMask(pos.findMask, kFindTyped, &pos.findCursor, &pos.findScroll, key)) {
      changed = true;
    }
    if (changed) {
      if (settingsStore.getFlag(SET_AUTOSUGGEST)) proposeCompletion(pos.findMask);
      scrollMaskTexts();
      int64_t now = currentTick();
      if (firstTypingTick == 0) firstTypingTick = now;
      lastTypingTick = now;
    }
  }
  if (changed) armSearchTimer(1);
}

int TextView::proposeCompletion(const char *mask) {
  return proposeCompletionFor(wordDictionary, mask,
                              {completion, previousCompletion,
                               static_cast<int32_t>(sizeof completion), &completionRepeats});
}

// Newest first: the ring shifts by one and the oldest entry falls off the end. searchDelay counts
// the recent entries to judge the typing speed.
void TextView::noteKeystroke(int32_t key) {
  memmove(keyRing + 1, keyRing, sizeof keyRing - sizeof keyRing[0]);
  keyRing[0].tick = currentTick();
  keyRing[0].key = key;
}

// The faster the keys come, the smaller the share of the maximum. With a maximum of 300, three
// keys within the last second give 40 percent, 120 ms; one key and a mask of four characters give
// 100 and then 70 percent, 210 ms. Maxima from 1000 up use the flatter steady tables.
int32_t TextView::searchDelay() {
  if (hoveredBookmark >= 0) {
    int32_t hover = bookmarkHoverDelay();
    if (hover > 0) return hover;
  }
  const int32_t maximum = effectiveDelayMax();
  if (maximum <= 10) return 10;
  const bool slow = maximum >= 1000;
  const int64_t now = currentTick();
  int32_t recent = 0;
  bool insert = false;
  for (const KeyStroke &k : keyRing) {
    if (k.tick <= 0 || now - k.tick >= 1000) continue;
    recent++;
    if (k.key == kInsert) insert = true;
  }
  int32_t factor;
  if (insert) {
    factor = 100;
  } else {
    static const int32_t fast[] = {0, 100, 60, 40, 30, 25};
    static const int32_t steady[] = {0, 100, 90, 80, 70, 70};
    if (recent == 0) return 10;
    factor = (slow ? steady : fast)[recent > 5 ? 5 : recent];
  }
  int64_t delay = static_cast<int64_t>(maximum) * factor / 100;
  // Mask length shortens the wait only at slow typing; shares below 50 percent are already short
  // enough to stand.
  if (factor >= 50) {
    int32_t length = static_cast<int32_t>(strlen(pos.pathFocus ? pos.pathMask : pos.findMask));
    static const int32_t fast[] = {100, 100, 100, 90, 70, 50};
    static const int32_t steady[] = {100, 100, 100, 90, 80, 80};
    delay = delay * (slow ? steady : fast)[length > 5 ? 5 : length] / 100;
  }
  return delay < 10 ? 10 : static_cast<int32_t>(delay);
}

// Each call kills the timer still running, so the search starts once the calls have paused for the
// delay. The retry argument matters only while searchDelayOverride is set, where 0 gives 100 ms
// instead.
void TextView::armSearchTimer(int retry) {
  if (isFileList()) beforeSearchFilter();
  if (assistPopup.mode == 3) closePopup(7102, 1);
  if (searchTimerArmed && window) killTimer(window, 1);
  if (findMaskResetOn && findMaskResetDelay > 0 && window) killTimer(window, 14);
  if (reloadBusy) return;
  if (hoveredBookmark >= 0) {
    int32_t hover = bookmarkHoverDelay();
    // A negative hover delay means no search at all; the timer was killed above, so an earlier
    // wait is dropped too.
    if (hover < 0) {
      prepareSearch(true);
      showStatus("mouse on bookmarks, no search.", 1, 0);
      return;
    }
    if (hover > 0) showStatus("mouse on bookmarks, waiting.", 0, 0);
  }
  setPositionSource(1);
  syncFindDialog();
  int32_t delay;
  if (searchDelayOverride) {
    delay = retry ? searchDelayOverride : 100;
  } else if (pendingSearchDelay) {
    // Good for one arming only; the next one goes back to the computed delay.
    delay = pendingSearchDelay;
    pendingSearchDelay = 0;
  } else {
    delay = searchDelay();
  }
  if (window) armTimer(window, 1, static_cast<UINT>(delay));
  searchTimerArmed = 1;
  searchPending = 1;
  if (findMaskResetOn && findMaskResetDelay > 0 && window)
    armTimer(window, 14, static_cast<UINT>(findMaskResetDelay));
  searchState = 1;
  searchStartTick = currentTick();
  searchStartCounter = perfCounterNow();
  pos.hitCount = 0;
  pos.searchMillis = 0;
  pos.searchTicks = 0;
  pos.linesScanned = 0;
  pos.storedMark = 0;
  prepareSearch(true);
  composeBottomLines();
  redraw();
  if (viewClassId[0])
    setTitle(1, "%.100s_%lu: %.100s", viewClassId, static_cast<unsigned long>(index) + 1,
             pos.findMask);
  else
    setTitle(1, "%.100s", pos.findMask);
}

// The dialog reloads itself from the view; it is bound to the active view.
void TextView::syncFindDialog() {
  // SendMessageA returns only after the dialog has refilled. The refill skips a field whose text
  // already matches, so typing in the dialog itself is not overwritten.
  if (findDialog && active) SendMessageA(findDialog, kPrivateSyncFind, 0, 0);
}

int32_t TextView::bookmarkHoverDelay() {
  return settingsStore.getFlag(SET_ENABLEMOUSEBOOKDELAY) ? configFile.mouseBookDelay : 0;
}

// Level 0 asks for an existing line under the mouse, 1 for a column within its shown text, 3 for a
// character there that is not blank. Other levels accept blanks too, provided they lie between the
// first and last visible characters.
bool TextView::testMouseOnText(int level) {
  if (mouseX <= 0 || mouseY <= 0 || charWidth <= 0 || lineHeight <= 0) return false;
  if (mouseX < textLeft || mouseY < textTop) return false;
  int32_t row = (mouseY - textTop) / lineHeight;
  int32_t column = (mouseX - textLeft) / charWidth;
  if (row >= rows || column >= columns) return false;
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (line >= lineCount()) return false;
  if (level == 0) return true;
  // The line as shown: TABs expanded, shifted by the horizontal offset.
  const char *text = lineText(static_cast<int32_t>(line));
  char shown[kRowTextMax + 1];
  int32_t n = 0, col = 0;
  int32_t tab = pos.tabSize > 0 ? pos.tabSize : 3;
  for (const char *p = text; *p && n < kRowTextMax; p++) {
    // A TAB runs to the next multiple of the tab size: at column 3 with size 8 it is 5 wide.
    int32_t width = *p == '\t' ? tab - col % tab : 1;
    for (int32_t w = 0; w < width && n < kRowTextMax; w++, col++)
      if (col >= pos.hOffset) shown[n++] = *p == '\t' ? ' ' : *p;
  }
  shown[n] = '\0';
  if (column >= n) return false;
  if (level == 1) return true;
  if (level == 3) return shown[column] != ' ';
  bool left = false, right = false;
  for (int32_t i = 0; i <= column; i++) left = left || shown[i] != ' ';
  for (int32_t i = column; i < n; i++) right = right || shown[i] != ' ';
  return left && right;
}

bool TextView::isMouseOnText(int level) { return testMouseOnText(level); }

bool TextView::mouseOnFileText() {
  if (!testMouseOnText(0) || lineHeight <= 0) return false;
  int64_t line = static_cast<int64_t>(pos.topLine) + (mouseY - textTop) / lineHeight;
  TextBlock *block = blockForLine(static_cast<int32_t>(line));
  if (!block || !block->fileName() || !block->fileName()[0]) return false;
  return !block->colourText && !block->isHelpText;
}

void TextView::showTimedStatus(const char *message) {
  holdStatus(1000);
  logError(2, "%s", message ? message : "");
  snprintf(statusText, sizeof statusText, "%s", message ? message : "");
}

// A TAB counts 8 wherever it stands, so a space and a TAB give 9. hasTab is set but never cleared
// here, so the caller must initialise it.
int32_t countIndent(const char *text, const char *end, int *hasTab) {
  int32_t indent = 0;
  for (const char *p = text; p < end && (*p == ' ' || *p == '\t'); p++) {
    if (*p == '\t') {
      indent += 8;
      if (hasTab) *hasTab = 1;
    } else {
      indent++;
    }
  }
  return indent;
}

// CONTROL+D never runs command 2023 in this program.
bool TextView::ctrlDOverride() { return false; }
