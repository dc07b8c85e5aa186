// The bookmark table, its operations and the jump, and every view's back/forward history.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/search/search_toggles.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Keeps one bookmark table shared by the views, plus a ring of earlier positions in each view, and
// moves a view to an entry of either. Both hold ViewPosition copies, so a jump copies a stored
// position into the view's pos and refreshes. Adding and deleting shift entries to keep the used
// slots contiguous from 0, which lets other code test just slot 0 or the next slot. gotoBookmark
// serves both kinds: a slot number takes a bookmark, while -1 takes the history step that stepBack
// or stepForward has made current beforehand. Anchors tie places to text blocks, because line
// numbers change on a reload.
int32_t currentBookmark = -1;
int32_t bookmarkDropView = -1;
uint8_t bookmarksDirty = 0;
uint8_t firstJumpHint = 1;

// Only slots 0 to 99 pass isBookmarkIndex; the last two are reachable through bookmarkSlot, not
// through the list operations.
ViewPosition bookmarkSlots[kBookmarkSlots];

// The ring size the histories were used with; a different size from the setup empties them.
static int32_t historySizeInUse = -1;

ViewPosition *bookmarkSlot(int32_t index) {
  // Index 101 still gives a pointer, while -1 and 102 give null, so callers must test the result.
  return index >= 0 && index < kBookmarkSlots ? &bookmarkSlots[index] : nullptr;
}

void bookmarkShownLabel(const ViewPosition *b, char *out, int32_t size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (!b) return;
  // An empty label counts as blank too, as the loop then never runs.
  bool blankLabel = true;
  for (const char *p = b->clipText; *p && blankLabel; ++p) blankLabel = *p == ' ';
  // A remark keeps its label even when blank, and a bookmark without line text has nothing better
  // to show. The label is copied with its indentation.
  if (b->remarkOnly || !blankLabel || !b->lineText[0]) {
    copyBounded(out, b->clipText, size);
    return;
  }
  const char *from = b->lineText;
  while (*from == ' ' || *from == '\t') ++from;
  int32_t n = 0;
  // One byte stays free for the terminator. The line "\t int x;\r\n" loses its leading TAB and
  // blank, its line end turns into two blanks, and the trim below leaves "int x;".
  for (; *from && n < size - 1; ++from)
    out[n++] = *from == '\t' || *from == '\r' || *from == '\n' ? ' ' : *from;
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = 0;
}

static bool isBookmarkIndex(int32_t slot) { return slot >= 0 && slot <= kLastBookmark; }

void clearBookmarkSlots() {
  for (ViewPosition &slot : bookmarkSlots) slot = ViewPosition();
}

void resetBookmarks() {
  clearBookmarkSlots();
  memset(mouseWord, 0, sizeof mouseWord);
  memset(previousMouseWord, 0, sizeof previousMouseWord);
  findMaskResetDelay = configFile.autoResetFind;
  findMaskResetOn = configFile.autoResetFind != 0;
  // Records the size now in force, so that clearAllHistories acts only on a later change.
  historySizeInUse = settingsStore.historySteps();
}

bool hasBookmarksToSave(TextView *, int sinceSave) {
  // Slot 0 stands for the whole list because the list has no gaps. With sinceSave 0 a non-empty
  // open set is enough; otherwise it must also have changed.
  return activeBookmarkSet != -1 && bookmarkSlots[0].inUse && (!sinceSave || bookmarksDirty);
}

void ViewPosition::copyPlace(const ViewPosition &bookmark) {
  // Takes the label and the place but leaves the view's find mask alone, for bookmarks that do not
  // bring their own search context. cursorLine comes last because it follows the spotLine just
  // copied.
  memcpy(clipText, bookmark.clipText, sizeof clipText);
  tabSize = bookmark.tabSize;
  hOffset = bookmark.hOffset;
  focusMode = bookmark.focusMode;
  focusRow = bookmark.focusRow;
  topLine = bookmark.topLine;
  spotLine = bookmark.spotLine;
  inUse = bookmark.inUse;
  cursorLine = spotLine;
}

// Adding, storing, deleting and selecting.

void storeBookmark(TextView *view, int32_t slot, int32_t line, int mode) {
  if (activeBookmarkSet == -1 || !view->bookmarksShown()) return;
  if (!isBookmarkIndex(slot) || line == -1) {
    logMessage("int. error #1");
    return;
  }
  // Set before the copy so that the bookmark carries the flag as well; the view keeps it until
  // setUndoPoint clears it.
  view->pos.ignoreContext = 1;
  ViewPosition &b = bookmarkSlots[slot];
  b = view->pos;
  b.inUse = 1;
  b.lost = 0;
  b.spotLine = line;
  // The block copied from the view belongs to the view's own spot, which may differ from the line
  // given here, so it has to be looked up again.
  b.cachedSpotBlock = nullptr;
  if (mode != BOOKMARK_PLAIN) {
    // A remark is typed into the find mask and turned into a heading of the list.
    copyBounded(b.clipText, view->pos.findMask, sizeof b.clipText);
    b.remarkOnly = 1;
    // The mask may be emptied only now that the label has been taken from it.
    view->setFindMask("", 1);
    if (mode == BOOKMARK_REMARK) view->showBlueStatus("bookmark remark created.", 0, 0);
  }
  // Kept so that bookmarkShownLabel has something to show for a bookmark without a label.
  copyBounded(b.lineText, view->lineText(line, 1), sizeof b.lineText);
  view->refresh();
  bookmarksDirty = 1;
}

int addBookmark(TextView *view, int32_t line, int mode) {
  if (bookmarksHidden) {
    view->showStatus("Press CTRL+Q first to unhide bookmarks.", 1, 0);
    return 1;
  }
  if (activeBookmarkSet == -1) return 1;
  const int32_t c = currentBookmark;
  // The new entry goes below the current one unless the setting asks for the bottom of the list;
  // the remark dialog ignores that setting.
  if ((mode == BOOKMARK_DIALOG_REMARK || !settingsStore.getFlag(SET_ADDBMBOTTOM)) && c >= 0 &&
      c <= kLastNewBookmark && bookmarkSlots[c].inUse) {
    // The remark dialog edits a remark in place.
    if (mode == BOOKMARK_DIALOG_REMARK && bookmarkSlots[c].remarkOnly) {
      storeBookmark(view, c, line, mode);
      return 0;
    }
    // Runs from the end down so that each entry is copied before it is overwritten. With c = 3,
    // slot 99 takes 98 and so on until 5 takes 4, which frees slot 4; the former entry of slot 99
    // is replaced.
    for (int32_t k = kLastBookmark; k > c + 1; --k) bookmarkSlots[k] = bookmarkSlots[k - 1];
    storeBookmark(view, c + 1, line, mode);
    currentBookmark = c + 1;
    return 0;
  }
  // In a list without gaps the first free slot is its end, so this appends. When slots 0 to 94 are
  // all used, nothing is added and the result is 1.
  for (int32_t s = 0; s <= kLastNewBookmark; ++s) {
    if (bookmarkSlots[s].inUse) continue;
    storeBookmark(view, s, line, mode);
    currentBookmark = s;
    return 0;
  }
  return 1;
}

void deleteBookmark(TextView *view, int32_t slot, int noRedraw) {
  if (!view->bookmarksShown() || !isBookmarkIndex(slot)) return;
  // Compared before the shift below overwrites the slot.
  if (bookmarkSlots[slot].spotLine == view->pos.spotLine) {
    view->pos.inUse = 0;
    view->pos.lost = 0;
  }
  for (int32_t k = slot; k < kLastBookmark; ++k) bookmarkSlots[k] = bookmarkSlots[k + 1];
  // The shift leaves slots 98 and 99 equal, so the last one must be marked unused or it would
  // appear twice.
  bookmarkSlots[kLastBookmark].inUse = 0;
  // The entry that moved up becomes current. Deleting slot 4 of 0 to 4 finds it unused and steps
  // back to 3; an emptied list ends at -1.
  currentBookmark = slot;
  while (currentBookmark >= 0 && !bookmarkSlots[currentBookmark].inUse) --currentBookmark;
  // Keeps the next click on the entry that moved here from passing as the second click of a pair
  // in gotoBookmark.
  view->lastBookmarkClickTick = -1;
  if (!noRedraw) {
    if (masterFrame.stacked)
      TextView::refreshAllViews(0);
    else
      view->refresh();
  }
  bookmarksDirty = 1;
}

int selectBookmark(TextView *view, int32_t slot) {
  if (!isBookmarkIndex(slot) || !bookmarkSlots[slot].inUse) return 1;
  currentBookmark = slot;
  view->redraw();
  return 0;
}

void swapBookmarks(TextView *view, int32_t a, int32_t b) {
  if (!isBookmarkIndex(a) || !isBookmarkIndex(b)) return;
  // The view's swapPosition serves as the temporary. currentBookmark and bookmarksDirty are left
  // to the caller, as shiftBookmark does.
  view->swapPosition = bookmarkSlots[a];
  bookmarkSlots[a] = bookmarkSlots[b];
  bookmarkSlots[b] = view->swapPosition;
}

// A label's indentation: its leading blanks, 0 when it does not start with a printable character.
static int32_t labelIndent(const char *label) {
  // The cast matters: a negative char passed to isprint is undefined behaviour.
  if (!isprint(static_cast<unsigned char>(label[0]))) return 0;
  int32_t n = 0;
  while (label[n] == ' ') ++n;
  return n;
}

void TextView::shiftBookmark(char direction, int select) {
  const int32_t c = currentBookmark;
  if (c < 0 || c > kLastNewBookmark || !bookmarkSlots[c].inUse) return;
  // With select, up and down only move the current mark, so the list does not become dirty.
  if (select && (direction == 'u' || direction == 'd')) {
    int32_t next = direction == 'u' ? c - 1 : c + 1;
    if (next >= 0 && bookmarkSlots[next].inUse) {
      currentBookmark = next;
      redraw();
    }
    return;
  }
  if (direction == 'u') {
    if (c == 0) return;
    swapBookmarks(this, c, c - 1);
    currentBookmark = c - 1;
  } else if (direction == 'd') {
    if (!bookmarkSlots[c + 1].inUse) return;
    swapBookmarks(this, c, c + 1);
    currentBookmark = c + 1;
  } else if (direction == 'l' || direction == 'r') {
    // An entry carries along the run of deeper-indented entries below it.
    int32_t before = 0;
    for (int32_t k = c; k <= kLastBookmark && bookmarkSlots[k].inUse; ++k) {
      char *label = bookmarkSlots[k].clipText;
      const int32_t indent = labelIndent(label);
      // The run ends at an unindented entry or at one less indented than the entry above it; equal
      // indentation goes along. Shifting "a" right in "a", " b", "  c", "d" gives " a", "  b", "
      // c", and "d" stays.
      if (k > c && (indent == 0 || indent < before)) break;
      const size_t length = strlen(label);
      if (direction == 'l') {
        if (label[0] != ' ') break;
        // Moving length bytes from the second character includes the terminator.
        memmove(label, label + 1, length);
      } else {
        // The label, one more blank and the terminator must fit; otherwise the run stops here.
        if (length + 1 >= sizeof bookmarkSlots[k].clipText) break;
        memmove(label + 1, label, length + 1);
        label[0] = ' ';
      }
      // The indentation before the shift, so that it compares with the next entry, which is still
      // unshifted.
      before = indent;
      if (ctrlDown) break;
    }
  } else {
    return;
  }
  bookmarksDirty = 1;
  redraw();
}

// The jump.

const char *TextView::bookmarkFileName(ViewPosition *position, int32_t *outHeaderLine) {
  if (!prefixMode || !position->inUse) return nullptr;
  TextStore &text = store ? *store : mainText;
  const TextBlock *block = position->spotBlock(text, false);
  if (!block || !block->fileName()) return nullptr;
  if (outHeaderLine) *outHeaderLine = block->firstLine;
  return block->fileName();
}

int TextView::gotoBookmark(int32_t slot, int withPath, int undoPoint) {
  // Read before pos is replaced, as the end of the jump compares with it or restores it.
  const int32_t tabBefore = pos.tabSize;
  if (isMonitoring()) stopMonitor();
  const char *jumpName = "bookmark";
  bool remark = false;
  if (slot == -1) {
    const int32_t i = historySlot(historyIndex);
    historyIndex = i;
    ViewPosition &step = history[i];
    if (!step.inUse) {
      showStatus("no undo position set", 1, 0);
      return 1;
    }
    if (filterMode != VIEW_NORMAL) leaveFilter();
    // Recomputes the step's lines from its block and clears inUse when that block no longer
    // exists, so the test is repeated before pos is overwritten.
    restoreAnchor(&step);
    if (!step.inUse) {
      showStatus("no undo position", 1, 0);
      return 1;
    }
    pos = step;
    jumpName = "undo";
  } else {
    if (!isBookmarkIndex(slot) || !bookmarkSlots[slot].inUse) return 1;
    const ViewPosition &b = bookmarkSlots[slot];
    remark = b.remarkOnly != 0;
    if (!remark) {
      // Must come before pos is overwritten, since it stores the place being left. It stores
      // nothing while a filter is on.
      if (undoPoint) setUndoPoint("before BM select");
      if (filterMode != VIEW_NORMAL) leaveFilter();
      if (b.usesSearchContext()) {
        pos = b;
        pos.lost = 0;
      } else {
        pos.copyPlace(b);
      }
      // The stored top line may suit another window height, so in a stacked frame it is worked out
      // anew from the spot line.
      if (masterFrame.stacked && !isMaximized())
        pos.topLine = clampLine(topLineForFocus(pos.spotLine));
    }
    pos.remarkOnly = 0;
    if (remark) {
      // A second click on the current remark within 400 ms edits it; otherwise its text is shown
      // without indentation.
      if (slot == currentBookmark && currentTick() - lastBookmarkClickTick < 400) {
        editBookmarkRemark(slot);
      } else {
        const char *text = b.clipText;
        while (*text == ' ') ++text;
        char shown[4057];
        copyBounded(shown, text, sizeof shown);
        showStatus(shown, 0, 0);
      }
    }
    int32_t headerLine = 0;
    const char *file = withPath ? bookmarkFileName(&pos, &headerLine) : nullptr;
    if (file) {
      // Only the bookmark's own file stays selected.
      copyBounded(pos.pathMask, file, kPathMaskMax + 1);
      resetFileSelection();
      pos.pathCursor = static_cast<int32_t>(strlen(pos.pathMask));
      pos.selectedFiles = 1;
      pos.firstSelectedLine = headerLine;
      pos.selectedLines = -1;
      pos.pathFocus = 0;
      scrollMaskTexts();
    }
    if (firstJumpHint) {
      firstJumpHint = 0;
      if (!remark) showStatus("bookmark. ctrl+q to hide list.", 0, 0);
    }
    // Set this late because the double-click test above needs the previously current slot.
    currentBookmark = slot;
  }
  if (window) killTimer(window, 1);
  searchTimerArmed = 0;
  searchState = 0;
  if (settingsStore.getFlag(SET_BOOKMARKTABSIZE)) {
    if (pos.tabSize != tabBefore)
      showStatusf("Tab size %ld set by %s.", static_cast<long>(pos.tabSize), jumpName);
  } else {
    // With the setting off, neither a bookmark nor a history step changes the view's tab size.
    pos.tabSize = tabBefore;
  }
  pos.noHitSuppressed = 1;
  setPositionSource(2);
  refresh();
  return 0;
}

void TextView::editBookmarkRemark(int32_t slot) {
  if (!isBookmarkIndex(slot) || !bookmarkSlots[slot].inUse) return;
  if (window) killTimer(window, 1);
  searchTimerArmed = 0;
  searchDelayOverride = 0;
  // The find mask is borrowed as the edit buffer, so the whole position is saved here and put back
  // after the dialog.
  dialogPosition = pos;
  const ViewPosition &remark = bookmarkSlots[slot];
  copyBounded(pos.findMask, remark.clipText, kMaskTextSize - 1);
  // A dialog result of 0 stores the text. addBookmark works on currentBookmark, so the slot must
  // be the current one for the remark to be replaced in place.
  if (!showRemarkDialog(1)) addBookmark(this, remark.spotLine, BOOKMARK_DIALOG_REMARK);
  pos = dialogPosition;
  // The rows were filled while the mask held the remark.
  composeBottomLines();
  fillScreen();
  redraw();
  redrawOthers();
}

// History.

int32_t TextView::historySlot(int32_t i) {
  const int32_t n = settingsStore.historySteps();
  // The second remainder handles negative values: with 10 steps, -1 gives 9 and 12 gives 2.
  return n < 2 ? 0 : ((i % n) + n) % n;
}

int32_t TextView::historyNext(int32_t i) {
  const int32_t n = settingsStore.historySteps();
  return n < 2 ? 0 : (((i + 1) % n) + n) % n;
}

int32_t TextView::historyPrev(int32_t i) {
  const int32_t n = settingsStore.historySteps();
  if (n < 2) return 0;
  return i == 0 ? n - 1 : (((i - 1) % n) + n) % n;
}

void TextView::setUndoPoint(const char *tag) {
  const int32_t n = settingsStore.historySteps();
  historySizeInUse = n;
  if (n == 0 || filterMode != VIEW_NORMAL) return;
  const int32_t i = historySlot(historyIndex);
  historyIndex = i;
  // No two successive steps for the same top line.
  const ViewPosition &previous = history[historyPrev(i)];
  // historyIndex stays put here, so forward steps survive when nothing new is stored.
  if (previous.inUse && previous.topLine == pos.topLine) return;
  ViewPosition &step = history[i];
  step = pos;
  step.cachedSpotBlock = nullptr;
  step.inUse = 1;
  pos.ignoreContext = 0;
  saveAnchor(&step);
  if (traceMode) logMessage("undo.set %d %s", static_cast<int>(i), tag ? tag : "");
  // A new step cuts off the forward history.
  historyIndex = historyNext(i);
  // The index now rests on an unused slot, which marks the newest end. One slot is thus given up:
  // a ring of 5 offers at most 4 steps back.
  history[historyIndex].inUse = 0;
}

int TextView::stepBack(int probe) {
  if (settingsStore.historySteps() == 0) return 0;
  const int32_t i = historySlot(historyIndex);
  const int32_t j = historyPrev(i);
  if (!history[j].inUse) {
    if (!probe) showStatus("no further history steps.", 1, 0);
    return 0;
  }
  // Returns before anything changes, so canStepBack can ask without moving the view.
  if (probe) return 1;
  // At the newest end the place left is kept, so that a step forward returns to it.
  if (!history[i].inUse) setUndoPoint("before step back");
  // Storing a step clears the slot after it, which in a ring of two is j itself.
  if (!history[j].inUse) {
    logMessage("int. #21112101");
    return 0;
  }
  historyIndex = j;
  if (traceMode) logMessage("undo.use %d", static_cast<int>(j));
  gotoBookmark(-1, 0, 0);
  return 1;
}

int TextView::stepForward(int probe) {
  if (settingsStore.historySteps() == 0) return 0;
  const int32_t j = historyNext(historySlot(historyIndex));
  if (!history[j].inUse) {
    if (!probe) showStatus("no further history steps.", 1, 0);
    return 0;
  }
  if (probe) return 1;
  // Set before the jump, because gotoBookmark(-1) reads the step from historyIndex.
  historyIndex = j;
  gotoBookmark(-1, 0, 0);
  return 1;
}

bool TextView::canStepBack() { return stepBack(1) != 0; }
bool TextView::canStepForward() { return stepForward(1) != 0; }

void TextView::clearHistory() {
  // Only the marks are dropped; historyIndex can stay, since the ring works from any slot.
  for (ViewPosition &step : history) step.inUse = 0;
}

void clearAllHistories() {
  const int32_t n = settingsStore.historySteps();
  if (n == historySizeInUse) return;
  historySizeInUse = n;
  // With history off nothing is emptied yet. The recorded size is 0, so a later nonzero size
  // counts as a change and empties the histories then.
  if (n == 0) return;
  for (int32_t i = 0; i < viewCount && viewTable[i]; ++i) {
    viewTable[i]->clearHistory();
    viewTable[i]->redraw();
  }
}

void TextView::setPositionSource(int source) { positionSource = static_cast<uint8_t>(source); }

// Anchors: a place kept as (block, line in block) survives the renumbering of a reload.

void TextView::saveAnchor(ViewPosition *slot) {
  TextStore &text = store ? *store : mainText;
  slot->cachedSpotBlock = nullptr;
  slot->blockIndex = 0;
  slot->lineInBlock = 0;
  const int64_t count = text.lineCount();
  int64_t line = lineAtFocusRow();
  // In an empty text this gives -1, which the next check raises to 0.
  if (line >= count) line = count - 1;
  if (line < 0) line = 0;
  pos.spotLine = static_cast<int32_t>(line);
  int32_t index = -1;
  TextBlock *block = text.blockForLine(pos.spotLine, nullptr, &index, 8101);
  if (index < 0 || !block) return;
  slot->blockIndex = index;
  int32_t offset = pos.spotLine - block->firstLine;
  // Stays at least two lines before the block's last line: a block of 10 lines allows offsets up
  // to 7, and one of 2 lines gives -1, stored as 0.
  if (offset > block->lineCount - 3) offset = block->lineCount - 3;
  slot->lineInBlock = offset < 0 ? 0 : offset;
}

void TextView::restoreAnchor(ViewPosition *slot) {
  TextStore &text = store ? *store : mainText;
  if (slot->blockIndex >= 0 && slot->blockIndex < text.blockCount()) {
    const TextBlock *block = text.blockAt(slot->blockIndex);
    const int32_t spot = block == &text.nullBlock ? 0 : block->firstLine + slot->lineInBlock;
    // The anchor was taken at the focus row, so the top line is chosen to bring the spot back to
    // that row.
    slot->topLine = clampLine(topLineForFocus(spot));
    slot->spotLine = 0;
  } else {
    slot->blockIndex = 0;
    slot->spotLine = 0;
    slot->topLine = 0;
    slot->inUse = 0;
  }
}

void TextView::saveBookmarkSpot(ViewPosition *slot, int32_t slotIndex) {
  TextStore &text = store ? *store : mainText;
  // Looked up afresh: a block cached before the last load may be gone.
  const TextBlock *block = slot->spotBlock(text, false);
  if (!block) return;
  // endLine is exclusive. A spot at 215 in a block starting at 200 is kept as 15; if the block
  // later starts at 300, restoreBookmarkSpot puts the spot at 315.
  if (slot->spotLine >= block->firstLine && slot->spotLine < block->endLine) {
    slot->lineInBlock = slot->spotLine - block->firstLine;
    copyBounded(slot->lineText, text.line(slot->spotLine), sizeof slot->lineText);
    return;
  }
  if (slot->spotLine < block->firstLine)
    logError(2, "bookmark %ld spotline %ld below textblock %ld", static_cast<long>(slotIndex),
             static_cast<long>(slot->spotLine), static_cast<long>(block->firstLine));
  else
    logError(2, "bookmark %ld spotline %ld over textblock %ld", static_cast<long>(slotIndex),
             static_cast<long>(slot->spotLine), static_cast<long>(block->endLine));
  slot->lineInBlock = 0;
}

void TextView::restoreBookmarkSpot(ViewPosition *slot, int32_t slotIndex, int verify) {
  TextStore &text = store ? *store : mainText;
  // Relies on the cached block having been set for the current text; without one the slot is left
  // unchanged.
  const TextBlock *block = slot->cachedSpotBlock;
  if (!block) {
    logError(2, "missing ptext, index %ld", static_cast<long>(slotIndex));
    return;
  }
  // Added in 64 bits so the sum cannot overflow before it is clamped to the text.
  int64_t spot = static_cast<int64_t>(block->firstLine) + slot->lineInBlock;
  const int64_t count = text.lineCount();
  if (spot >= count) spot = count - 1;
  if (spot < 0) spot = 0;
  slot->spotLine = static_cast<int32_t>(spot);
  // A lost bookmark ignores the stored offset and points at the first line of its block, without
  // being relocated.
  if (slot->lost) {
    slot->topLine = static_cast<uint32_t>(block->firstLine);
    slot->spotLine = block->firstLine;
    return;
  }
  if (!verify) return;
  relocateAfterReload(slot);
}

// Choosing a set by its number does nothing.
void TextView::selectBookmarkSet(int32_t) {}

int32_t TextView::bookmarkContextRows() {
  if (lineHeight <= 0) return 10;
  // A quarter of the rows, less two: 800 pixels at 16 per line give (50 - 2) / 4 = 12. At 160
  // pixels it is 2, which two header rows would raise to 3.
  const int32_t rowsShown = (innerHeight / lineHeight - 2) / 4;
  // Never under the header and title rows, which show no line.
  const int32_t covered = headerRowCount() + 1;
  return rowsShown < covered ? covered : rowsShown;
}
