/*
 * Reacts when a text view or the whole program gains or loses activation, and moves displayed
 * state between views, bookmarks and dialogs. The views share viewTable, and several steps work
 * across all of them: cycling passes position and filter lists from view to view through one
 * scratch view. Filters and bookmark spots come in pairs, suspend with resume and save with
 * restore, and the first call of a pair leaves behind what the second needs. The rest maps the
 * mouse to a text line and runs the file and by-name dialogs, whose answers land in static
 * buffers.
 */
#include <windows.h>
#include <windowsx.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/search/find_dialog.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

uint8_t appActive = 0;
// Rewritten each time either by-name dialog closes, Cancel included, so a caller has to check the
// dialog's result before using the text.
char byNameDialogText[491] = {};

void centerDialog(HWND dialog);

// Log messages count views from 1, while index and the number taken by redrawViewNumber count from
// 0.
static unsigned long viewNumber(const TextView *view) {
  return static_cast<unsigned long>(view->index) + 1;
}

// Outside master mode an unforced call only makes the window active and leaves the keyboard focus
// to the system. EnableWindow has to come first, because a disabled window cannot take the focus.
void TextView::activate(int force) {
  if (!window) return;
  if (masterFrame.isMasterMode() || force) {
    EnableWindow(window, TRUE);
    SetActiveWindow(window);
    SetFocus(window);
  } else {
    SetActiveWindow(window);
  }
  if (masterFrame.isMasterMode()) markActive(this);
}

// With mode3Only set, a popup stays open unless its mode or its variant is 3; with 0, whatever
// popup is open closes. The first argument is ignored.
void TextView::closePopup(int, int mode3Only) {
  if (!assistPopup.isOpen()) return;
  if (!mode3Only || assistPopup.mode == 3 || assistPopup.variant == 3) assistPopup.close();
}

void TextView::onViewActivate(int on) {
  // Read before setActive runs, so the redraw decisions below go by the state on entry and a
  // repeated message does not repaint.
  uint8_t was = active;
  if (on) {
    setActive(1);
    if (traceMode) logMessage("[blue] view %lu active", viewNumber(this));
    lastActiveView = this;
    if (findDialog) {
      // The view that had the dialog repaints because it has just lost it; an index outside the
      // table is ignored by redrawViewNumber. Index and owner are stored before SendMessageA,
      // which runs the dialog's handler before it returns.
      int32_t previous = findDialogView;
      findDialogView = index;
      findDialogOwner = window;
      if (previous != index) redrawViewNumber(previous, 1);
      // The dialog takes over this view's find mask.
      SendMessageA(findDialog, WM_USER + 261, 0, 0);
    }
    if (viewsMinimized) {
      // Cleared before the window calls, since these can send messages straight back into the
      // views; a nested activation then does not start restoring again. The others are shown
      // without activation so this view stays the active one.
      viewsMinimized = 0;
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      for (int32_t i = 0; i < viewCount; ++i) {
        TextView *other = viewTable[i];
        if (other && other != this && other->window) ShowWindow(other->window, SW_SHOWNOACTIVATE);
      }
    }
    // Called even if the view was already active; a true result suppresses the redraw below.
    bool marked = markFindMaskReset();
    if (!was && !marked) redraw();
  } else {
    setActive(0);
    if (traceMode) logMessage("[blue] view %lu inactive", viewNumber(this));
    setTooltip(nullptr, 0, 0, 0);
    if (was) redraw();
  }
  masterFrame.updateMenu();
}

// Only the step from inactive to active, after startup is done, gets past the early return.
// appActive is updated in every case, so an activation during startup is recorded but starts no
// reload.
void TextView::onAppActivate(int on) {
  uint8_t was = appActive;
  appActive = static_cast<uint8_t>(on != 0);
  if (was || !on || !startupDone) return;
  // Marks from an earlier activation go first; the code below may set a new one for this view.
  clearReloadSkipped();
  TextStore *text = store ? store : &mainText;
  // Both conditions are needed: with no live editor buffer, a remaining edit count does not hold
  // back a reload.
  bool unsaved = EditorBuffer::liveCount() != 0 && text->unsavedEditCount() != 0;
  bool autoReload = settingsStore.isAutoReload();
  if (!unsaved) {
    // Auto reload takes precedence over loading the configuration. A held key skips the reload
    // without falling back to the configuration, and SHIFT is the one reported if several are
    // held.
    if (autoReload) {
      // A held key says: not now.
      const char *skipped = shiftDown  ? "AutoReload skipped by SHIFT key."
                            : ctrlDown ? "AutoReload skipped by CTRL key."
                            : altDown  ? "AutoReload skipped by ALT key."
                                       : nullptr;
      if (skipped) {
        showBlueStatus(skipped, 1, 0);
        reloadSkipped = 1;
      } else {
        armTimer(window, 4, 200);
      }
    } else if (configFile.autoLoadConfigActive) {
      armTimer(window, 5, 200);
    }
  } else if (autoReload || configFile.autoLoadConfigActive) {
    showStatus("Editor(s) have unsaved changes, no reload.", 1, 0);
    holdStatus(1500);
  }
}

// Works on all views, whichever one it is called on, and repaints only those that carried the
// mark.
void TextView::clearReloadSkipped() {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v || !v->reloadSkipped) continue;
    v->reloadSkipped = 0;
    v->redraw();
  }
}

// A noRefill of 0 rebuilds the screen rows before painting; 1 repaints the rows as they are.
void TextView::redrawViewNumber(int32_t number, int noRefill) {
  if (number < 0 || number >= viewCount || !viewTable[number]) return;
  if (!noRefill) viewTable[number]->fillScreen();
  viewTable[number]->redraw();
}

static void copyHighlights(StringTable &to, const StringTable &from) {
  to.reset();
  for (int32_t i = 0; i < from.numberOfEntries(); ++i) to.addEntry(from.getEntry(i, __LINE__));
}

// Without full, only the two prefix settings are taken over. The source is left unchanged, unlike
// in moveStateFrom.
void TextView::copyStateFrom(TextView *source, int full) {
  prefixMode = source->prefixMode;
  nameOnPrefixLine = source->nameOnPrefixLine;
  if (full) {
    topFocusRow = source->topFocusRow;
    middleFocusRow = source->middleFocusRow;
    bottomFocusRow = source->bottomFocusRow;
    // filterMode is still the receiver's own here, as moveStateFrom overwrites it only after this
    // copy. A receiver in mode 1 keeps its top line. During cycleViews each receiver was emptied
    // just before, so its mode is 0 and the whole position travels.
    uint32_t ownTop = pos.topLine;
    pos = source->pos;
    if (filterMode == 1) {
      pos.topLine = ownTop;
      pos.filteredMark = 1;
    } else {
      pos.filteredMark = 0;
    }
    filterFileNames = source->filterFileNames;
    autoFilter = source->autoFilter;
    if (usesLocalHighlights()) copyHighlights(ownHighlights, source->ownHighlights);
    markCase = source->markCase;
  }
  resetFileSelection();
  stateCopied = 1;
}

// Hands the filter lists over instead of duplicating them. The receiver's old list pointers are
// overwritten without being freed, so it must have given them away already; cycleViews orders its
// moves to ensure that.
void TextView::moveStateFrom(TextView *source) {
  copyStateFrom(source, 1);
  filteredLines = source->filteredLines;
  filterMarks = source->filterMarks;
  filteredCount = source->filteredCount;
  filterCapacity = source->filterCapacity;
  filterBlankRows = source->filterBlankRows;
  filterSaved = source->filterSaved;
  filterFlagWord = source->filterFlagWord;
  savedPosition = source->savedPosition;
  filterMode = source->filterMode;
  // Cleared so that two views never point at the same lists. The source goes back to an unfiltered
  // state, with a count matching its own store, or 0 without one.
  source->filteredLines = nullptr;
  source->filterMarks = nullptr;
  source->filteredCount = source->store ? source->store->lineCount() : 0;
  source->filterCapacity = 0;
  source->filterBlankRows = 0;
  source->filterSaved = FilterSaved();
  source->filterFlagWord = 0;
  source->filterMode = 0;
  // Taken from active, not from the source's activeMark, so it records which content sat in the
  // active window before the move.
  activeMark = source->active;
  resetFileSelection();
  source->resetFileSelection();
}

// What a rotation left in the scratch view goes again, so it holds nothing between rotations.
static void clearScratch(TextView *scratch) {
  scratch->pos = ViewPosition();
  scratch->savedPosition = ViewPosition();
  // Dropped, not freed: by now the lists belong to the view that received them.
  scratch->filteredLines = nullptr;
  scratch->filterMarks = nullptr;
  scratch->filteredCount = 0;
  scratch->filterCapacity = 0;
  scratch->filterSaved = FilterSaved();
  scratch->filterFlagWord = 0;
  scratch->filterMode = 0;
  scratch->activeMark = 0;
  scratch->stateCopied = 0;
  scratch->ownHighlights.reset();
}

// A negative direction shifts contents towards index 0, anything else away from it. With views
// holding A B C, -1 gives B C A and 1 gives C A B. The windows stay where they are.
void cycleViews(int direction) {
  if (viewCount <= 1) {
    if (viewCount == 1)
      viewTable[0]->showStatus("need more than one window to cycle", 1, 0);
    else
      logMessage("need more than one window to cycle");
    return;
  }
  TextView *scratch = scratchView;
  if (!scratch) {
    logError(0, "int. #2156607");
    return;
  }
  int32_t last = viewCount - 1;
  TextView *receiver;
  if (direction < 0) {
    scratch->moveStateFrom(viewTable[0]);
    // Ascending order matters: view i was emptied by the move before, so nothing is overwritten.
    // The other direction has to run downwards for the same reason.
    for (int32_t i = 0; i < last; ++i) viewTable[i]->moveStateFrom(viewTable[i + 1]);
    receiver = viewTable[last];
  } else {
    scratch->moveStateFrom(viewTable[last]);
    for (int32_t i = last; i > 0; --i) viewTable[i]->moveStateFrom(viewTable[i - 1]);
    receiver = viewTable[0];
  }
  // The move out of scratch sets the receiver's mark from scratch->active, which says nothing
  // about the view the content came from. The mark is therefore kept here and merged in
  // afterwards.
  uint8_t travelling = scratch->activeMark;
  receiver->moveStateFrom(scratch);
  receiver->activeMark |= travelling;
  clearScratch(scratch);
  // Activation follows the content: the view that now holds what the active one showed becomes
  // active. The loop ends at the first mark.
  for (int32_t i = 0; i < viewCount; ++i) {
    if (!viewTable[i]->activeMark) continue;
    viewTable[i]->activeMark = 0;
    viewTable[i]->activate(0);
    break;
  }
  TextView::refreshAllViews(0);
}

void TextView::suspendFilters(int remember) {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    // Saved before leaveFilter ends the mode. Without remember it becomes 0, and resumeFilters
    // then leaves the view alone.
    v->savedFilterMode = remember ? v->filterMode : 0;
    if (v->filterMode != 0) v->leaveFilter(remember);
  }
}

void TextView::resumeFilters(int argument) {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    // A view that entered a filter of its own in the meantime keeps it. The saved mode is cleared
    // either way, so a second call restores nothing.
    if (v->savedFilterMode && v->filterMode == 0) v->toggleFilter(v->savedFilterMode, argument, 0);
    v->savedFilterMode = 0;
  }
}

// Only the first 95 slots are anchored; the walk ends at the first unused one.
template <typename Step>
static void walkAnchoredSlots(Step step) {
  for (int32_t i = 0; i < 95; ++i) {
    ViewPosition *slot = bookmarkSlot(i);
    if (!slot || !slot->inUse) break;
    // Skipped without ending the walk, unlike an unused slot: anchored slots may follow it.
    if (slot->remarkOnly) continue;
    step(slot, i);
  }
}

// To be called before the text changes, with restoreBookmarkSpots afterwards. The view's own
// position is saved along with the slots, under index -1 because it has no slot number.
void TextView::saveBookmarkSpots() {
  TextStore *text = store ? store : &mainText;
  text->freeSortedIndex();
  walkAnchoredSlots([this](ViewPosition *slot, int32_t i) { saveBookmarkSpot(slot, i); });
  saveAnchor(&pos);
  saveBookmarkSpot(&pos, -1);
}

// Renumbering comes before the slots are restored, so they are placed against current line
// numbers. With reanchor 0 the bookmarks and the view position are left as they are.
void TextView::restoreBookmarkSpots(int reanchor) {
  TextStore *text = store ? store : &mainText;
  text->freeSortedIndex();
  text->renumber();
  resetAllFileSelections();
  if (!reanchor) return;
  walkAnchoredSlots([this](ViewPosition *slot, int32_t i) { restoreBookmarkSpot(slot, i, 1); });
  restoreAnchor(&pos);
}

// Returns bits: 1 when the mouse reached another character cell, 2 when the current file changed,
// 0 for neither or for a point off the text. With lineHeight 16 and textTop 40, y 75 gives row 2.
int TextView::locateMouse(int32_t x, int32_t y, TextBlock **outBlock) {
  if (reloadBusy) return 0;
  int32_t row = lineHeight ? (y - textTop) / lineHeight : 0;
  int32_t column = charWidth ? (x - textLeft) / charWidth : 0;
  if (row < 0 || row > 599 || column < 0 || column > 799) return 0;
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (line >= lineCount()) return 0;
  TextStore *text = store ? store : &mainText;
  TextBlock *block = nullptr;
  int64_t globalLine = line;
  // A filtered row number says nothing about the place in the text, so the row's text pointer is
  // looked up in each block until one claims it. That gives the line number in the whole text.
  if (filterMode != 0) {
    const char *address = lineText(static_cast<int32_t>(line));
    for (int32_t b = 0; b < text->blockCount() && !block; ++b) {
      TextBlock *candidate = text->blockAt(b);
      int32_t found = candidate ? candidate->lineOfAddress(address) : -1;
      if (found >= 0) {
        block = candidate;
        globalLine = found;
      }
    }
  } else {
    block = blockForLine(static_cast<int32_t>(line));
  }
  if (!block) return 0;
  int64_t inBlock = globalLine - block->firstLine;
  if (inBlock < 0 || globalLine >= block->endLine) return 0;
  int result = 0;
  // Holding SHIFT keeps the current file while the mouse crosses others. outBlock is then not
  // written either, so the caller must preset it.
  if (!shiftDown) {
    const char *name = block->fileName();
    if (name && strlen(name) <= 259) {
      if (outBlock) *outBlock = block;
      if (strcmp(name, curFile) != 0) {
        setCurFile(name);
        showFileName();
        result |= 2;
      }
    }
  }
  // Counts from 1 and includes the horizontal scroll: screen column 4 with hOffset 10 is column
  // 15.
  int32_t mouseColumn = column + pos.hOffset + 1;
  if (globalLine == lastMouseLine && inBlock == lastMouseBlockLine && mouseColumn == lastMouseColumn)
    return result;
  lastMouseLine = static_cast<int32_t>(globalLine);
  lastMouseBlockLine = static_cast<int32_t>(inBlock);
  lastMouseColumn = mouseColumn;
  if (posHighlightOn) positionHighlightLine = globalLine;
  return result | 1;
}

void TextView::showFileName() {
  if (filterMode == 1 || !curFile[0] || !window) return;
  // A slash counts only if there is no backslash: C:\src\main.c shows main.c. Names of one or two
  // characters leave the title unchanged.
  const char *name = strrchr(curFile, '\\');
  if (!name) name = strrchr(curFile, '/');
  name = name ? name + 1 : curFile;
  if (strlen(name) > 2) setTitle(1, "%.100s", name);
}

// Returns 0 when the view was placed, 1 when a filtered view kept its place, and 5 when no block
// holds clip text.
int TextView::gotoClipText(int atEnd, int32_t line) {
  // A filtered view or a list of files shows rows of its own, no lines of the text: it keeps
  // its place.
  if (filterMode != VIEW_NORMAL) {
    keepFilterInView();
    return 1;
  }
  TextStore *text = store ? store : &mainText;
  TextBlock *block = nullptr;
  for (int32_t b = 0; b < text->blockCount() && !block; ++b) {
    TextBlock *candidate = text->blockAt(b);
    if (candidate && candidate->clipText) block = candidate;
  }
  if (!block) return 5;
  int64_t top;
  // A line of 0 or more counts from the block's start and makes atEnd irrelevant. Otherwise the
  // view starts five lines above the block, or ends three rows past it: endLine 200 with 40 rows
  // gives top 163. clampLine catches results outside the text.
  if (line < 0)
    top = atEnd ? static_cast<int64_t>(block->endLine) - rows + 3 : block->firstLine - 5;
  else
    top = topLineForFocus(static_cast<int64_t>(block->firstLine) + line);
  pos.topLine = clampLine(top);
  return 0;
}

void TextView::clearTextAndBookmarks() {
  (store ? store : &mainText)->clear();
  wordDictionary.clear();
  for (int32_t i = 0; i < kBookmarkSlots; ++i) *bookmarkSlot(i) = ViewPosition();
}

// path works both ways: its content on entry is the suggested name, and it is emptied on cancel or
// failure. A size below 2 has no room for a character and its terminator.
bool runFileChooser(HWND owner, bool save, const char *title, char *path, int32_t size) {
  if (!path || size < 2) return false;
  OPENFILENAMEA chooser = {};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = owner;
  chooser.lpstrFile = path;
  chooser.nMaxFile = static_cast<DWORD>(size);
  chooser.lpstrTitle = title;
  // The filter list must end with two zero bytes; the second is the literal's own terminator.
  chooser.lpstrFilter = "All files\0*.*\0";
  // The program works relative to its current folder: browsing must not move it.
  chooser.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                  (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if ((save ? GetSaveFileNameA(&chooser) : GetOpenFileNameA(&chooser)) != 0 && path[0]) return true;
  path[0] = 0;
  return false;
}

// The chooser is modal to the view; while a dialog of the view is up (the setup dialog asks
// through here), that dialog owns it instead, so it cannot be used behind the chooser.
static HWND chooserOwner(HWND window) {
  if (!window) return nullptr;
  HWND top = GetAncestor(window, GA_ROOT);
  if (!top) top = window;
  // Gives back top itself if it owns no popup, so both cases share the test below.
  HWND popup = GetLastActivePopup(top);
  return popup && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : top;
}

// The chosen path stays valid until the next chooser of any view.
static char chosenFileName[1024];

const char *TextView::askOpenFile(const char *title) {
  chosenFileName[0] = 0;
  if (!runFileChooser(chooserOwner(window), false, title, chosenFileName, sizeof chosenFileName))
    return nullptr;
  return chosenFileName;
}

const char *TextView::askSaveFile(const char *title, const char *defaultName) {
  copyBounded(chosenFileName, defaultName ? defaultName : "", sizeof chosenFileName);
  if (!runFileChooser(chooserOwner(window), true, title, chosenFileName, sizeof chosenFileName))
    return nullptr;
  return chosenFileName;
}

static INT_PTR byNameDialog(HWND dialog, UINT msg, WPARAM wp) {
  if (msg == WM_INITDIALOG) {
    centerDialog(dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  int id = LOWORD(wp);
  if (id != 615 && id != 616 && id != 617 && id != IDCANCEL) return FALSE;
  byNameDialogText[0] = 0;
  // Read before EndDialog, while the control still exists. The id becomes the dialog's result and
  // tells the caller which button was used.
  GetDlgItemTextA(dialog, 610, byNameDialogText, sizeof byNameDialogText);
  EndDialog(dialog, id);
  return TRUE;
}

INT_PTR CALLBACK openByNameDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  return byNameDialog(dialog, msg, wp);
}

INT_PTR CALLBACK appendByNameDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  return byNameDialog(dialog, msg, wp);
}

void makeLoadFolderRelative(char *folder, size_t size) {
  if (!folder || !folder[0] || !settingsStore.getFlag(SET_LOADRELNAMES)) return;
  char current[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof current, current);
  // Zero means failure and a value of the buffer size or more means the path did not fit; either
  // way the folder stays as given.
  if (n == 0 || n >= sizeof current) return;
  // Handled apart because removing the whole prefix would leave an empty string.
  if (_stricmp(folder, current) == 0) {
    copyBounded(folder, ".", static_cast<int>(size));
    return;
  }
  if (_strnicmp(folder, current, n) != 0) return;
  const char *rest = folder + n;
  if (*rest == '\\') ++rest;
  memmove(folder, rest, strlen(rest) + 1);
}

// Acts only for code 1, and changes neither size, stacking order nor activation.
void moveWindowBesideFrame(HWND window, int code) {
  if (code != 1 || !window) return;
  SetWindowPos(window, nullptr, masterFrame.x + 20, masterFrame.y + 20, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
