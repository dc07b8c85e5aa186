/*
 * Carries out the commands that close a view or switch one of its display and search options. Most
 * toggles follow one pattern: flip a flag, tell the user in the status line, then refresh the view
 * or arm the search timer so that the change shows. Several read shiftDown, which the view message
 * handler has to have refreshed beforehand. Options shared by all views, such as bookmarks, fonts
 * and automatic reload, also redraw the other views.
 */
#include <cstring>

#include "base/clock.h"
#include "base/message_box.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "gui/dialogs/setup_dialog.h"
#include "gui/marks/bookmarks.h"
#include "gui/marks/user_commands.h"
#include "gui/search/find_dialog.h"
#include "base/app_log.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

uint8_t bookmarksHidden = 0;
uint8_t viewsMinimized = 0;

// Each call undoes one thing, so repeated ESCAPE presses first close the find dialog, then the
// info box, then the view. The result is 1 when a running load was told to stop, 0 when the view
// stays, and 2 when a view or the program is closing. SHIFT skips the dialog and the info box.
int TextView::closeOrExit(int force) {
  if (reloadBusy) {
    userBreak = 1;
    return 1;
  }
  if (!shiftDown && findDialog) {
    closeFindDialog();
    return 0;
  }
  if (!shiftDown && infoBoxText[0]) {
    showInfoBox(nullptr, 0);
    return 0;
  }
  if (isSetupOpen()) {
    showStatus("#close the setup dialog first", 1, 0);
    logMessage("[note] cannot exit bview as long as setup is open");
    return 0;
  }
  // The first call only asks the wait to stop; closing takes another call once userCommandWaiting
  // is cleared.
  if (userCommandWaiting) {
    userBreak = 1;
    showStatus("#a user command is still running", 1, 0);
    logMessage("[note] trying to stop wait for user command ...");
    return 0;
  }
  // A plain ESCAPE on the last view needs SET_ESCCLOSEAPP, while the close box passes force and
  // does not.
  if (force || viewCount >= 2 || shiftDown || settingsStore.getFlag(SET_ESCCLOSEAPP)) {
    // With three views open, ESCAPE closes this one and SHIFT+ESCAPE ends the program. With one
    // view left, both end it.
    if (viewCount < 2 || shiftDown) {
      // Asked before anything is saved or stopped, so any answer but yes leaves the program as it
      // was.
      if (settingsStore.getFlag(SET_APPEXITASK) &&
          showMessageBox("Exit Brelvin View?", "Please confirm:", BOX_YESNO | BOX_ICONQUESTION,
                         window) != ANSWER_YES)
        return 0;
      if (settingsStore.getFlag(SET_SAVECONFIGONEXIT)) configFile.saveOnExit();
      // Raised before waitNotBusy so that running work sees the request to stop while the exit
      // waits for it.
      userBreak = 1;
      closeFindDialog();
      waitNotBusy(this, "exit");
      PostQuitMessage(0);
    } else {
      onBeforeClose();
      masterFrame.closeView(index);
    }
    return 2;
  }
  logMessage("close app on escape is disabled.");
  showStatus("#Press SHIFT+ESCAPE to close Brelvin View.", 1, 0);
  return 0;
}

// Shortens the path mask by one part per call, in place. A star behind the last backslash goes
// first: C:\src\*.txt becomes C:\src\, then C:\src, then C:, then empty.
int TextView::cutPathMask() {
  char *mask = pos.pathMask;
  char *slash = strrchr(mask, '\\');
  char *star = strrchr(mask, '*');
  if (star && (!slash || star > slash))
    *star = 0;
  else if (slash)
    *slash = 0;
  else if (star)
    *star = 0;
  else
    mask[0] = 0;
  // pathMaskLength has to follow each cut. The old file and line selection belonged to the wider
  // or narrower mask before it, so it is dropped and a new search is armed.
  pathMaskLength = static_cast<int32_t>(strlen(mask));
  pos.selectedFiles = -1;
  pos.firstSelectedLine = -1;
  pos.selectedLines = -1;
  resetFileSelection();
  armSearchTimer(0);
  return 0;
}

void TextView::toggleBookmarkDisplay(int fontStep) {
  // SHIFT wins over fontStep: it switches text over bookmarks and always makes the bookmarks
  // visible. Without SHIFT, fontStep picks the next font, and otherwise the bookmarks are hidden
  // or shown.
  if (shiftDown) {
    bookmarksHidden = 0;
    if (settingsStore.toggleFlag(SET_TEXTOVERBOOK)) {
      showStatus("text over bookmarks enabled.", 1, 0);
      logMessage("mouse gestures: leave bookmarks to the left");
      logMessage("to keep them permanently visible. leave them");
      logMessage("to the bottom to allow text over bookmarks.");
      bookmarkTextMode = 0;
    } else {
      showStatus("text over bookmarks disabled.", 1, 0);
      bookmarkTextMode = 2;
    }
  } else if (fontStep) {
    // Runs through 0, 1, 2, 3 and back to 0. The index is shared, so each view measures its fonts
    // again before it is redrawn.
    bookmarkFontIndex = (bookmarkFontIndex + 1) % 4;
    for (int32_t i = 0; i < viewCount; ++i) {
      if (!viewTable[i]) continue;
      viewTable[i]->measureFonts(nullptr);
      viewTable[i]->redraw();
    }
    return;
  } else {
    bookmarksHidden = !bookmarksHidden;
    if (bookmarksHidden) {
      // Hover and drop marks must not go on pointing at bookmarks that are no longer displayed.
      hoveredBookmark = -1;
      bookmarkDropView = -1;
    } else {
      bookmarkTextMode = 2;
    }
    currentBookmark = -1;
    fillScreen();
  }
  redraw();
  redrawOthers();
}

void TextView::toggleAutoFilter() {
  autoFilter = !autoFilter;
  showStatus(autoFilter ? "autofilter on." : "autofilter off, will jump to first result.", 1, 0);
}

void TextView::onF12() {
  if (masterFrame.isMasterMode())
    masterFrame.toggleMinimize();
  else
    minimizeOrRestoreAllViews();
}

void minimizeOrRestoreAllViews() {
  // The shared flag decides, not the state of each window, so one restored by hand in the meantime
  // gets the same command as the rest.
  int command = viewsMinimized ? SW_RESTORE : SW_MINIMIZE;
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i]->window) ShowWindow(viewTable[i]->window, command);
  viewsMinimized = !viewsMinimized;
}

void TextView::togglePositionHighlight() {
  // On and shown are separate flags. If the highlight is shown without being switched on, the else
  // branch turns both off; if neither is set, it turns both on.
  if (posHighlightOn) {
    posHighlightOn = 0;
    posHighlightShown = 0;
  } else {
    posHighlightOn = posHighlightShown = !posHighlightShown;
  }
  if (posHighlightShown) {
    posHighlightVariant = shiftDown;
    showStatus("position highlight on", 1, 0);
    // Places the highlight at once instead of waiting for the next mouse move.
    if (mouseX > 0 && mouseY > 0) locateMouse(mouseX, mouseY);
  } else {
    showStatus("position highlight off", 1, 0);
    positionHighlightLine = -1;
    fillScreen();
  }
  redraw();
}

void TextView::cycleResultFocus() {
  int32_t oldRow = pos.focusRow;
  int64_t oldTop = pos.topLine;
  switch (pos.focusMode) {
    case 0:
      pos.focusMode = 1;
      pos.focusRow = middleFocusRow;
      showStatus("middle result focus", 1, 0);
      break;
    case 1:
      pos.focusMode = 2;
      pos.focusRow = bottomFocusRow;
      showStatus("bottom result focus", 1, 0);
      break;
    case 2:
      pos.focusMode = 0;
      pos.focusRow = topFocusRow;
      showStatus("top result focus", 1, 0);
      break;
    default:
      break;
  }
  int64_t top = oldTop + oldRow - pos.focusRow;
  if (top < 0)
    pos.topLine = 0;
  else if (top < static_cast<int64_t>(lineCount()) - 5)
    pos.topLine = static_cast<uint32_t>(top);
  focusLine = static_cast<int32_t>(pos.topLine) + pos.focusRow;
  focusLineExpiry = currentTick() + 1000;
  fillScreen();
  redraw();
}

void TextView::toggleFilterFileNames() {
  if (filterMode != 1) {
    showStatus("no filtered view is active.", 1, 0);
    return;
  }
  filterFileNames = !filterFileNames;
  showStatus(filterFileNames ? "filename display enabled." : "filename display disabled.", 1, 0);
  ufview(this, 0, 0, 2081);
}

void TextView::toggleSearchSequence() {
  search.searchseq = !search.searchseq;
  showStatus(search.searchseq ? "checking search word sequence." : "ignoring search word sequence.",
             1, 0);
  holdStatus(1000);
  armSearchTimer(0);
}

void TextView::toggleFilterHighlights() { onCommand(filterMode == 0 ? 2172 : 2171, 0, 0); }

void TextView::toggleTabDisplay() {
  showTabs = !showTabs;
  showStatus(showTabs ? "[blue] TABs are shown in blue, spaces in yellow." : "[blue] TABs highlighting off.",
             0, 0);
  holdStatus(1500);
  refresh();
}

void TextView::toggleSearchOperators() {
  search.allowops = !search.allowops;
  showStatus(search.allowops ? "[blue] AND OR NOT * used as operators."
                             : "[blue] AND OR NOT * treated as search text.",
             1, 0);
  holdStatus(1500);
  armSearchTimer(0);
}

void TextView::resetFonts() {
  // The order matters: the defaults are set, the fonts are created, and only then are the views
  // told.
  settingsStore.setDefaultFonts();
  createFonts();
  commandAllViews(2350, 0, 0);
  commandAllViews(2352, 0, 0);
  commandAllViews(2351, 0, 0);
}

void TextView::redrawOthers() { updateOthers(3); }

// CONTROL+SHIFT+L, command 2011 and a right click on the reload button switch the automatic
// reload on or off; the button shows it pressed while it is on, so its left click then switches
// it off rather than doing nothing.
void TextView::onCtrlShiftL() {
  bool on = !settingsStore.isAutoReload();
  settingsStore.setAutoReload(on);
  showStatus(on ? "autoreload on: changed files reload when you come back to bview."
                : "autoreload off.",
             1, 0);
  // Every view is redrawn because the reload button shows the new state in each.
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->redraw();
}

// With views laid out in rows of three, gives the column of a view in an incomplete last row, or
// -1 for a view in a full row. Of five views, index 3 gives 0 and index 4 gives 1; of four, index
// 3 gives 0; of six, all give -1.
int TextView::lastRowColumn() {
  int32_t n = viewCount;
  if (index < (n / 3) * 3) return -1;
  if (n % 3 == 2) return index % 3;
  if (n % 3 == 1 && index % 3 == 0) return 0;
  return -1;
}
