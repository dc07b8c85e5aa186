// The mouse in a view: moves, the three buttons, quick and double clicks, the mask lines and the
// areas around the text.
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/buttons.h"
#include "marks/clip_record.h"
#include "render/background.h"
#include "gui/search/find_dialog.h"
#include "gui/search/search_toggles.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

namespace {

// Clicks this close together count as one spot.
constexpr int32_t kSameSpot = 3;

// Each axis is compared on its own: (10,10) and (13,7) are one spot, (14,10) is another.
bool sameSpot(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return abs(x1 - x2) <= kSameSpot && abs(y1 - y2) <= kSameSpot;
}

// Where the mouse is in text terms.
struct MousePoint {
  int32_t x = 0, y = 0;
  // The 800 columns stay in force while the client width or the character width is unknown.
  int32_t row = 0, column = 0, columns = 800;
  int64_t line = 0;
};

// Turns the point of a mouse message into row, column and line. Nothing is limited to the text:
// the row can lie outside it and the line past the end, so callers test with isTextRow and
// lineCount or use clampLine.
MousePoint mousePoint(TextView *view, LPARAM lp, bool leftRelease) {
  MousePoint p;
  // Read as signed numbers, since a point left of or above the window is negative.
  p.x = GET_X_LPARAM(lp);
  p.y = GET_Y_LPARAM(lp);
  p.row = view->lineHeight ? (p.y - view->textTop) / view->lineHeight : 0;
  int32_t dx = p.x - view->textLeft;
  // A release left of the text counts as column 0: with characters 8 wide, 20 pixels to the left
  // would otherwise give column -2.
  if (leftRelease && dx < 0) dx = 0;
  p.column = view->charWidth ? dx / view->charWidth : 0;
  RECT client{};
  if (view->window) GetClientRect(view->window, &client);
  if (client.right > 0 && view->charWidth > 0)
    p.columns = (client.right - view->textLeft) / view->charWidth;
  if (view->isWideLayout()) p.columns -= 3;
  // Widened before adding, so that a negative row can't wrap the unsigned top line round.
  p.line = static_cast<int64_t>(view->pos.topLine) + p.row;
  return p;
}

// The last two rows hold the masks: rows - 2 the find mask, rows - 1 the path mask.
bool isMaskRow(TextView *view, int32_t row) { return row == view->rows - 2 || row == view->rows - 1; }

bool anyModifier() { return shiftDown || ctrlDown || altDown; }

bool inFilteredView(TextView *view) { return view->viewMode() != VIEW_NORMAL; }

// How far the selection reaches beyond its first line or column.
int64_t selectionExtent(const ViewSelection &s) {
  if (s.firstLine < 0) return 0;
  if (s.lastLine >= 0) return s.lastLine > s.firstLine ? s.lastLine - s.firstLine : s.firstLine - s.lastLine;
  if (s.firstColumn >= 0 && s.lastColumn >= s.firstColumn) return s.lastColumn - s.firstColumn;
  return 0;
}

bool selectionCoversText(const ViewSelection &s) { return s.lastLine != -1 || s.firstColumn != -1; }

// False for a click without a drag. The right and middle releases use this to choose between
// acting on the selected text and handing over an empty one.
bool selectionSpans(const ViewSelection &s) {
  return (s.lastLine >= 0 && s.lastLine != s.firstLine) || s.lastColumn > s.firstColumn;
}

// The state comes with the message, so it is right even if the key was pressed while another
// window had the keyboard. The message carries no flag for ALT, and altDown is left as it is.
void takeButtonModifiers(WPARAM wp) {
  ctrlDown = (wp & MK_CONTROL) ? 1 : 0;
  shiftDown = (wp & MK_SHIFT) ? 1 : 0;
}

// The line as copied by the CONTROL+SHIFT gestures: without the file prefix where the names
// stand on the prefix line.
const char *copyableLine(TextView *view, int64_t line) {
  const char *text = view->lineText(static_cast<int32_t>(line));
  if (!text) return nullptr;
  const char *prefix = view->filePrefix();
  size_t n = prefix ? strlen(prefix) : 0;
  // Only a prefix that really stands at the start is skipped; other lines are copied whole.
  if (view->nameOnPrefixLine && n && strncmp(text, prefix, n) == 0) text += n;
  return text;
}

// The CONTROL+SHIFT copy of the title or a text row; 0 when something was copied.
int copyRowText(TextView *view, const MousePoint &p, int flags) {
  if (view->isTitleRow(p.row)) return view->copyTrimmedText(view->curFile, -1, flags);
  if (view->isTextRow(p.row) && p.line < view->lineCount())
    return view->copyTrimmedText(copyableLine(view, p.line), p.line, flags);
  return 1;
}

int64_t anchorOr(TextView *view, int64_t line) {
  return view->selectionAnchor >= 0 ? view->selectionAnchor : line;
}

// The index counts from 0, the number shown in the log from 1.
unsigned long viewNumber(const TextView *view) { return static_cast<unsigned long>(view->index) + 1; }

}  // namespace

LRESULT TextView::onMouseMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (altDown && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)) {
    // A press with ALT held is a gesture of the view. The default procedure still sees it, so
    // that the system drops the menu bar activation the ALT key began; and the view takes that
    // ALT's release (onSysKeyUp).
    altGestureMade = 1;
    DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_MOUSEMOVE: return onMouseMove(hwnd, wp, lp);
    case WM_LBUTTONDOWN: return onLeftDown(hwnd, wp, lp);
    case WM_LBUTTONUP: return onLeftUp(hwnd, wp, lp);
    case WM_RBUTTONDOWN: return onRightDown(hwnd, wp, lp);
    case WM_RBUTTONUP: return onRightUp(hwnd, wp, lp);
    case WM_MBUTTONDOWN: return onMiddleDown(hwnd, wp, lp);
    case WM_MBUTTONUP: return onMiddleUp(hwnd, wp, lp);
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// Offers the move to one user after another: the popup, the sending of a bookmark, open panels, a
// selection, a left drag, and last the hover effects. Whoever takes it ends the method, so the
// order decides who wins.
LRESULT TextView::onMouseMove(HWND hwnd, WPARAM wp, LPARAM lp) {
  mouseMoveHook();
  const int32_t x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  // The message flag alone is not enough: a page click on the scroll bar clears leftButtonDown,
  // and the rest of that press must not surf.
  const bool leftDrag = (wp & MK_LBUTTON) && leftButtonDown;
  // Saved before the new position is stored, as the surf step and the ALT drag below need the way
  // travelled.
  const int32_t previousX = mouseX, previousY = mouseY;
  mouseX = x;
  mouseY = y;
  lastMouseView = this;

  // What this move has to repaint: 0 nothing, 1 a redraw of the screen as it is, 2 the screen
  // filled anew first.
  int level = 0;
  if (assistPopup.isOpen()) {
    assistPopup.onMouseMove(x, y);
    level = 1;
  } else if (settingsStore.getFlag(SET_ASSIST)) {
    level = 1;
  }

  if (bookmarkSendMode) {
    if (pickTargetView(sendAnchorX, x)) refreshAllViews(1);
    return 1;
  }

  // Noted before the calls below, which can close the panels. The move that closes one still
  // belongs to it and must not reach the text.
  const bool panels = openMenu.open || togglePanel.shown;
  if (openMenu.open && openMenu.closeIfLeft(x, y, openMenu.items[0].rect.top - 10)) level = 2;
  if ((openMenu.open || togglePanel.shown) &&
      togglePanel.followMouse(x, y, buttonRect(BTN_ONE_CLICK).top,
                              buttonRect(BTN_ONE_CLICK).bottom))
    level = 2;
  if (panels) {
    if (hoverTooltips(x, y)) return 1;
    if (level > 0) redraw();
    return 1;
  }

  MousePoint p = mousePoint(this, lp, false);
  const bool buttonDown = (wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  if (selectionAnchor >= 0 && buttonDown) {
    const bool onlyLeft = (wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON;
    // A left drag straight up or down surfs; it does not stretch the selection.
    const bool straight = onlyLeft && abs(x - pressX) < 4 && abs(y - pressY) > 4;
    // Only the popup of a marked word lets the drag go on stretching the selection; the popups
    // over blank text hold it still.
    const bool popupAllows = !assistPopup.isOpen() || assistPopup.mode == 2;
    if (!straight && popupAllows) trackSelection(p.line, p.column, selection.gesture, 4);
    // While the selection has not grown beyond its start, the move goes on and can still become a
    // surf drag.
    if (selectionExtent(selection) >= 1) return 1;
  }

  if (leftDrag) {
    if (draggingBookmark) {
      dragBookmark(x, y);
    } else if (resizingBookmarkBar) {
      resizeBookmarkBar(x, y);
    } else if (altDown && desktopBackground.ready) {
      // Each move with ALT held changes the paleness by one step, up for more and down for less,
      // within 1 to 30. The background is computed again only if the value changed.
      int32_t pale = configFile.backPale;
      if (y < previousY && pale < 30) ++pale;
      if (y > previousY && pale > 1) --pale;
      if (pale != configFile.backPale) {
        configFile.backPale = pale;
        paleDesktopBackground();
        redraw();
      }
    } else if (!ctrlDown && !altDown) {
      if (!isTextRow(p.row) || (masterFrame.stacked && !active)) return 1;
      TextView *activeOne = masterFrame.activeView();
      if (!activeOne) activeOne = this;
      if (activeOne->overviewDrag) {
        // The x is fixed inside the strip, so the drag keeps its hold when the mouse strays
        // sideways off the narrow bar.
        activeOne->clickOverviewStrip(activeOne->barLeft + 10, y);
        return 1;
      }
      if (!active) return 1;
      // The flight takes over from the selection that the press may have begun.
      clearSelection(10);
      int moved = surf.step(x, y, previousX, previousY);
      if (moved == 1) {
        redraw();
        return 1;
      }
      if (moved >= 2) {
        // Matched lines or SHIFT can involve the other views in the scrolling, so all of them are
        // refreshed.
        if (lineMatchMode || shiftDown)
          refreshAllViews(0);
        else
          refresh();
        return 1;
      }
    }
    return DefWindowProcA(hwnd, WM_MOUSEMOVE, wp, lp);
  }

  if (hoverTooltips(x, y)) return 1;

  int32_t hover = -1;
  if (showsBookmarkBar()) {
    int32_t entry = -1;
    // Called here only to find the entry under the mouse; entry stays -1 where there is none.
    if (clickBookmarkBar(x, y, 0, 0, &entry, nullptr)) hover = entry;
  } else {
    bookmarkDropView = -1;
  }
  if (hover != hoveredBookmark) {
    // Leaving the bookmarks while a search waits: a negative delay cancels the search, a positive
    // one arms its timer again, and 0 lets it run on unchanged.
    if (hover < 0 && searchTimerArmed) {
      int32_t delay = bookmarkHoverDelay();
      if (delay < 0) {
        killTimer(hwnd, 1);
        searchTimerArmed = 0;
        searchDelayOverride = 0;
        showStatus("bookmarks left, no search.", 0, 0);
      } else if (delay > 0) {
        armSearchTimer(1);
      }
    }
    hoveredBookmark = hover;
    level = 2;
  }
  if (settingsStore.getFlag(SET_TEXTOVERBOOK)) {
    // The overlay is 1 while an entry is hovered. Once the mouse leaves the entry it becomes 2 if
    // the mouse is beside the bar, and 0 if it is still within the bar's width.
    if (hover >= 0) {
      if (bookmarkOverlay != 1) level = 2;
      bookmarkOverlay = 1;
    } else if (bookmarkOverlay == 1) {
      if (x < bookBarLeft || x > bookBarRight) {
        bookmarkOverlay = 2;
      } else {
        bookmarkOverlay = 0;
        level = 2;
      }
    }
  }

  int located = locateMouse(x, y);
  // A new file or line under the mouse moves the position highlight.
  if (located && posHighlightOn) level = 2;

  if (configFile.wordShowDelay > 0) {
    // The old word is saved before mouseWord is emptied, as the comparison below needs both.
    copyBounded(previousMouseWord, mouseWord, sizeof previousMouseWord);
    mouseWord[0] = 0;
    if (altDown && !shiftDown && selectionAnchor < 0) {
      // The marked text is the word as shown (TABs expanded, shifted), not the stored line.
      if (markRange(0, 0) == 0) copyBounded(mouseWord, markedText, sizeof mouseWord);
      // The mark served only to read the word and must not stay on screen.
      clearMarkedRange();
    } else {
      hoverWordShown = 0;
    }
    if (strcmp(mouseWord, previousMouseWord) != 0) {
      // Only a different word arms the timer again, so resting on one word lets the delay run out.
      hoverWordShown = 0;
      armTimer(hwnd, 10, static_cast<UINT>(configFile.wordShowDelay));
    }
  }

  if (level == 2) fillScreen(125);
  if (level > 0) redraw();
  return DefWindowProcA(hwnd, WM_MOUSEMOVE, wp, lp);
}

// Tests the areas from front to back and returns 1 when one of them takes the press. Then the
// modifiers are tried, CONTROL before ALT before SHIFT, and only a plain press reaches links, the
// popup and the masks.
LRESULT TextView::onLeftDown(HWND hwnd, WPARAM wp, LPARAM lp) {
  if (configFile.linuxMode && !active) {
    // Wine does not always activate a view that is clicked.
    setActive(1);
    if (traceMode) logMessage("[blue] view %lu active (lbd)", viewNumber(this));
    lastActiveView = this;
    if (findDialog) {
      // The view the dialog belonged to is looked up before the number is overwritten, so that it
      // can be redrawn without the dialog's marks.
      TextView *bound = viewByNumber(findDialogView);
      findDialogView = index;
      if (bound && bound != this) bound->redraw();
      SendMessageA(findDialog, WM_USER + 261, 0, 0);
    }
    if (viewsMinimized) {
      viewsMinimized = 0;
      ShowWindow(hwnd, SW_SHOWNOACTIVATE);
      for (int32_t i = 0; i < viewCount; ++i)
        if (viewTable[i] && viewTable[i] != this && viewTable[i]->window)
          ShowWindow(viewTable[i]->window, SW_RESTORE);
    }
    redraw();
  }
  mouseDownHook();
  leftButtonDown = 1;
  // onLeftUp ignores a release without this flag, so one whose press went elsewhere does nothing
  // here.
  leftPressedHere = 1;
  const MousePoint p = mousePoint(this, lp, false);
  if (traceMode)
    logMessage("lbtd x=%d y=%d k=%x r=%d", static_cast<int>(p.x), static_cast<int>(p.y),
               static_cast<unsigned>(wp), static_cast<int>(rightButtonDown));
  takeButtonModifiers(wp);

  // Tested before the tooltip is removed below, while its link can still be hit.
  if (hitButton(tooltipLinkRect, p.x, p.y, 0)) {
    if (tooltipLink[0]) openHelp(tooltipLink);
    tooltipLink[0] = 0;
    return 1;
  }
  setTooltip(nullptr, 0, 0, 0);
  pressX = p.x;
  pressY = p.y;
  // Together with the place and the tick, this lets onLeftUp tell a quick click from a press
  // during which the text scrolled away.
  pressTopLine = pos.topLine;
  pressTick = currentTick();

  // The areas in front of the text, in the order they overlap.
  if (overTextButton(p.x, p.y)) {
    clearSelection(11);
    closePopup(11, 0);
    return 1;
  }
  if (togglePanel.shown) {
    if (togglePanel.followMouse(p.x, p.y, buttonRect(BTN_ONE_CLICK).top,
                                buttonRect(BTN_ONE_CLICK).bottom))
      redraw();
    return 1;
  }
  // An open menu takes the press, so that nothing begins in the text under it; onLeftUp finds the
  // button on the release.
  if (openMenu.open) return 1;
  if (assistPopup.isOpen()) {
    // Only asks, with keepOpen set. A press on an icon waits for its release, where onLeftUp runs
    // the action; a press beside the icons closes the popup.
    if (!assistPopup.actionAt(p.x, p.y, 1)) {
      assistPopup.close();
      clearSelection(12);
      refresh();
    }
    return 1;
  }
  if (infoBoxText[0] && hitButton(infoBoxClose, p.x, p.y, 1)) return 1;
  if (isOnScrollBar(p.x, p.y)) {
    int zone = scrollBarZone(p.x, p.y);
    if (zone == 2) {
      overviewDrag = 1;
      clickOverviewStrip(p.x, p.y);
    } else if (zone == 1 || zone == 3) {
      // Above or below the thumb: a page, as the keys page.
      if (zone == 1)
        scrollUpLines(pageSize());
      else
        scrollDownLines(pageSize());
      // The press is finished with this page. Without clearing both flags, a following move would
      // surf and the release would count as a click.
      leftButtonDown = 0;
      leftPressedHere = 0;
      refresh();
    }
    return 1;
  }
  if (onOuterClick(WM_LBUTTONDOWN, p.x, p.y)) return 1;

  if (ctrlDown) {
    // A copy from a mask row takes the whole mask, so this is tested before CONTROL can start a
    // selection.
    if (isMaskRow(this, p.row)) {
      clipRecord.copyText(p.row == rows - 2 ? pos.findMask : pos.pathMask);
      showCopyStatus();
      return 0;
    }
    if (shiftDown) {
      copyRowText(this, p, 0);
      return 0;
    }
    if (settingsStore.getFlag(SET_ASSIST) && isTitleRow(p.row)) {
      copyTrimmedText(curFile, -1, 0);
    } else if (p.row == 0) {
      // Without a title row, row 0 is the first line of the text and is selected like any other.
      if (!titleRowShown)
        trackSelection(pos.topLine, p.column, 0, 0);
      else
        copyTrimmedText(rowText[0], -1, 0);
    } else if (ctrlDownTick && currentTick() - ctrlDownTick < 1000 && lastMouseView == this &&
               ctrlDownX == mouseX && ctrlDownY == mouseY) {
      // CONTROL tapped just before: the exact characters, not whole words.
      ctrlDownTick = 0;
      // The tick has been used up, so one tap of CONTROL serves one press and the next press marks
      // in the usual way again.
      trackSelection(p.line, p.column, 2, 0);
      updateCursor();
    } else {
      trackSelection(p.line, p.column, 0, 0);
    }
    return 0;
  }
  if (altDown) {
    // The rows of a filtered view are not consecutive lines of the file, so no range can be marked
    // there.
    if (inFilteredView(this)) {
      showStatus("cannot create bookmark in filtered view.", 1, 0);
    } else {
      trackSelection(p.line, p.column, 1, 0);
      // Timer 10 belongs to the word under the mouse, which onMouseMove arms while ALT is held; it
      // must not go off during the marking.
      killTimer(hwnd, 10);
    }
    return 0;
  }
  if (shiftDown) {
    trackSelection(p.line, p.column, 0, 0);
    return 0;
  }

  const bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  if (isTextRow(p.row)) {
    int onLink = 0;
    // Both a link that was followed and one that is merely under the point end the press, so no
    // popup or selection starts on a link.
    if (followLink(p.line, p.column, 0, &onLink, 0) == 0 || onLink) return 0;
    bool word = assist && markRange(0, 0) == 0;
    if (word) {
      // markRange was only asked whether there is a word. Its mark is dropped before the real
      // selection starts.
      clearMarkedRange();
      RECT client{};
      GetClientRect(hwnd, &client);
      if (!inFilteredView(this) && p.x < client.right - 25) {
        trackSelection(p.line, p.column, 1, 0);
        // The popup is centred half a line above the row, so the word stays visible: with textTop
        // 4, lines of 16 and row 10, the row begins at 164 and the popup gets 156. The true y of
        // the press is passed separately.
        int32_t rowTop = textTop + p.row * lineHeight;
        assistPopup.open(p.x, rowTop - lineHeight / 2, p.y, 1, 0);
      }
      redraw();
    } else if (assist && inFilteredView(this)) {
      // The row is checked against the size of the table before rowText is read. Only an empty row
      // opens the popup here.
      if (p.row < kScreenRows && rowText[p.row][0] == 0) assistPopup.open(p.x, p.y, p.y, 1, 5);
      redraw();
    } else if (oneClickSearch) {
      trackSelection(anchorOr(this, p.line), p.column, 0, 0);
    }
    return 0;
  }

  if (isMaskRow(this, p.row) && !overFindLineButton(p.x, p.y)) {
    cancelFindMaskReset(1);
    // The masks stand 6 pixels lower than the text rows would, so the row is worked out again:
    // with textTop 0, lines of 16 and 40 rows, y 614 gives 608 / 16 - 40 + 2 = 0, the find mask,
    // and y 630 gives 1, the path mask.
    int32_t maskRow = lineHeight ? (p.y - textTop - 6) / lineHeight - rows + 2 : 0;
    // The mask text starts at column 7. A click on column 10 means its character 3, plus what is
    // scrolled out to the left.
    int32_t textColumn = p.column - 7;
    if (maskRow == 0) {
      int32_t length = static_cast<int32_t>(strlen(pos.findMask));
      int32_t cursor = textColumn + pos.findScroll;
      // A click before the text goes to its start, one behind it to its end.
      pos.findCursor = cursor < 0 ? 0 : (cursor > length ? length : cursor);
      if (p.column >= 3 && p.column <= 5) onCommand(2074, 0, 0);
    } else if (maskRow == 1 && lastRowShown) {
      int32_t length = static_cast<int32_t>(strlen(pos.pathMask));
      int32_t cursor = textColumn + pos.pathScroll;
      pos.pathCursor = cursor < 0 ? 0 : (cursor > length ? length : cursor);
      if (p.column >= 3 && p.column <= 5) onCommand(2075, 0, 0);
    }
    fillScreen(126);
    redraw();
  }
  return 0;
}

// Decides what the press was: the end of a strip drag, a surf flight, a choice in the popup, or a
// click. A click is then offered to the buttons, the selection, the filtered line, the mask and
// the border, in this order.
LRESULT TextView::onLeftUp(HWND hwnd, WPARAM wp, LPARAM lp) {
  MousePoint p = mousePoint(this, lp, true);
  takeButtonModifiers(wp);
  p.line = clampLine(p.line);
  if (overviewDrag) {
    overviewDrag = 0;
    leftButtonDown = 0;
    leftPressedHere = 0;
    redraw();
    return 1;
  }
  if (!leftPressedHere) {
    leftButtonDown = 0;
    return 1;
  }
  leftButtonDown = 0;
  leftPressedHere = 0;
  const int64_t now = currentTick();
  // Quick means within 3 pixels of the press, under half a second, and with the text scrolled by
  // less than two lines. A pressTick of -1 marks a press that has already been used.
  const bool quick = sameSpot(p.x, p.y, pressX, pressY) && pressTick != -1 &&
                     llabs(static_cast<int64_t>(pos.topLine) - pressTopLine) < 2 &&
                     now - pressTick < 500;
  // Needs the old mouse position and the tick of the previous release, so it stands before both
  // are overwritten below.
  bool twice = sameSpot(p.x, p.y, mouseX, mouseY) && leftReleaseTick >= 0 &&
               now - leftReleaseTick < 250;
  // Two fast clicks on an icon are two choices, not a double click that would close the popup.
  if (twice && assistPopup.isOpen() && assistPopup.actionAt(p.x, p.y, 1)) twice = false;
  if (twice && traceMode)
    logMessage("ldub x=%d y=%d k=%x r=%d", static_cast<int>(p.x), static_cast<int>(p.y),
               static_cast<unsigned>(wp), static_cast<int>(rightButtonDown));
  // Noted now because the selection may be cleared before the border is tested at the end.
  const bool hadExtent = selectionExtent(selection) >= 1;
  mouseX = p.x;
  mouseY = p.y;
  lastMouseView = this;
  leftReleaseTick = now;
  setWheelHitMode(0, 125);
  if (traceMode)
    logMessage("lbtu x=%d y=%d k=%x r=%d", static_cast<int>(p.x), static_cast<int>(p.y),
               static_cast<unsigned>(wp), static_cast<int>(rightButtonDown));
  updateCursor();
  if (draggingBookmark) endBookmarkDrag();
  if (resizingBookmarkBar) endBookmarkBarResize();

  // A flight that really moved ends here. If the press was quick or the right button is down too,
  // the release still counts as a click.
  if (!(rightButtonDown || quick || !surf.moved())) {
    // The release ends a flight; it is no click.
    surf.reset();
    return DefWindowProcA(hwnd, WM_LBUTTONUP, wp, lp);
  }
  surf.reset();

  if (assistPopup.isOpen()) {
    if (!twice) {
      pressTick = -1;
      if (quick) {
        int32_t action = assistPopup.actionAt(p.x, p.y, 1);
        // This may be the release of the very press that opened the popup. Off the icons, or on
        // action 300, it only clears the flag, and the popup stays open for a proper click.
        if (assistPopup.leftPress && (action == 0 || action == 300)) {
          assistPopup.leftPress = 0;
        } else {
          runPopupAction(action, assistPopup.kindCode());
          // These actions leave the popup open, so that they can be chosen again without a new
          // click in the text.
          static const int32_t kKeepsOpen[] = {101, 102, 103, 106, 107, 300};
          bool keep = false;
          for (int32_t k : kKeepsOpen) keep = keep || k == action;
          if (!keep) assistPopup.close();
        }
        redraw();
      } else {
        assistPopup.leftPress = 0;
      }
      return 1;
    }
    // A double click closes the popup and goes on below as a double click on the text.
    assistPopup.close();
  }

  // Here the mark is left in place: the double click marks the word and does nothing else.
  if (twice && isTextRow(p.row) && !overTextButton(p.x, p.y) && markRange(0, 0) == 0) return 1;
  if (onButtonClick(p.x, p.y, 0)) return 1;
  // With a modifier held the selection stays, and the release neither acts on it nor clears it.
  if (hasSelection() && !anyModifier()) {
    if (selectionCoversText(selection)) {
      actOnSelection(1, 0, 'l', 0);
    } else if (rightButtonDown) {
      onCommand(2356, 0, 0);
      clearSelection(13);
      // The right button has served its part in the two-button click, so onRightUp returns at once
      // when it is let go.
      rightButtonDown = 0;
      return 1;
    }
    clearSelection(14);
  }
  if (inFilteredView(this) && isTextRow(p.row)) {
    if (!rightButtonDown) {
      int onLink = 0;
      if (followLink(p.line, p.column, 0, &onLink, 0) == 0) return 1;
    }
    if (anyModifier()) return 1;
    // Anywhere on the row, blanks and the room after its end too: the title row says "Click
    // Any Line".
    if (p.line < lineCount() && p.column < p.columns - 2) {
      // Results 0 and 5 end the click; with others it may still become a two-button click or a
      // click on the border.
      int r = openFilteredLine(p.row, p.column, 1);
      if (r == 0 || r == 5) return 1;
    }
    if (rightButtonDown) {
      onCommand(2356, 0, 0);
      clearSelection(15);
      rightButtonDown = 0;
      return 1;
    }
  }
  if (twice && isMaskRow(this, p.row)) {
    const char *mask = p.row == rows - 2 ? pos.findMask : pos.pathMask;
    // The double click must hit the mask text or the place just behind it: for a mask of 3
    // characters, column 10 is the last that counts.
    if (p.column - 7 <= static_cast<int32_t>(strlen(mask))) {
      maskInsertMode = !maskInsertMode;
      if (maskInsertMode) {
        logMessage("mode set: insert into mask from clipboard");
        showStatus("Press INSERT to clear, or SHIFT+INSERT to insert from clipboard.", 1, 0);
      } else {
        logMessage("mode set: replace whole mask from clipboard");
        showStatus("Press INSERT to clear, or SHIFT+INSERT to replace from clipboard.", 1, 0);
      }
      return 1;
    }
  }
  if (twice && p.row < rows - 2) raiseViews(0);
  // A selection that ended near the edge must not also trigger the border, hence both the present
  // and the earlier state are tested.
  if (!masterFrame.stacked && !hasSelection() && !hadExtent &&
      onBorderClick(WM_LBUTTONUP, p.x, p.y, p.row, p.column, p.columns) == 1)
    return 1;
  return DefWindowProcA(hwnd, WM_LBUTTONUP, wp, lp);
}

LRESULT TextView::onRightDown(HWND hwnd, WPARAM wp, LPARAM lp) {
  // Set even if a reload is running and the rest is skipped, so that onRightUp still accepts the
  // release.
  rightButtonDown = 1;
  mouseDownHook();
  if (reloadBusy) return 0;
  const MousePoint p = mousePoint(this, lp, false);
  takeButtonModifiers(wp);
  // Unlike a left press, this one goes on after closing the popup and can open a new one at the
  // new place.
  if (assistPopup.isOpen()) {
    clearSelection(16);
    assistPopup.close();
    refresh();
  }
  if (onOuterClick(WM_RBUTTONDOWN, p.x, p.y)) return 1;

  if (ctrlDown && shiftDown) {
    // The text goes on to the other view only if something was copied, which copyRowText reports
    // with 0.
    if (copyRowText(this, p, 2) == 0) handToView(pos.clipText, 'y', 0);
    return 0;
  }
  if (ctrlDown) {
    if (isTitleRow(p.row)) {
      copyTrimmedText(curFile, -1, 0);
      return 0;
    }
    if (isMaskRow(this, p.row)) return 0;
    if (inFilteredView(this))
      showStatus("cannot create bookmark in filtered view.", 1, 0);
    else
      trackSelection(p.line, p.column, 1, 0);
  } else if (shiftDown) {
    trackSelection(p.line, p.column, 1, 0);
  } else if (altDown) {
    if (isTitleRow(p.row))
      copyTrimmedText(curFile, -1, 0);
    else if (isTextRow(p.row))
      quickHighlight(p.row, p.column, 0);
  } else if (isTextRow(p.row) && !overTextButton(p.x, p.y)) {
    int onLink = 0;
    // A link is followed on the release.
    if (followLink(p.line, p.column, 1, &onLink, 1) == 0) return 0;
    const bool filtered = inFilteredView(this);
    if (settingsStore.getFlag(SET_ASSIST)) {
      // On a word the press starts a selection; on blank text or a link it opens the popup, marked
      // as not opened by the left button.
      if (!onLink && markRange(0, 0) == 0) {
        clearMarkedRange();
        if (!filtered && !isOnScrollBar(p.x, p.y))
          trackSelection(anchorOr(this, p.line), p.column, 1, 0);
      } else {
        int variant = filtered && p.row < kScreenRows && rowText[p.row][0] == 0 ? 5 : 0;
        assistPopup.open(p.x, p.y, p.y, 0, variant);
        redraw();
      }
    } else if (!filtered) {
      trackSelection(anchorOr(this, p.line), p.column, 1, 0);
    }
  }
  return DefWindowProcA(hwnd, WM_RBUTTONDOWN, wp, lp);
}

LRESULT TextView::onRightUp(HWND, WPARAM wp, LPARAM lp) {
  // The flag is also cleared when both buttons were used for one command in onLeftUp; this release
  // then has nothing left to do.
  if (!rightButtonDown) return 1;
  rightButtonDown = 0;
  const MousePoint p = mousePoint(this, lp, false);
  takeButtonModifiers(wp);
  const int64_t now = currentTick();
  const bool twice = sameSpot(p.x, p.y, mouseX, mouseY) && rightReleaseTick >= 0 &&
                     now - rightReleaseTick < 250;
  if (twice && traceMode)
    logMessage("rdub x=%d y=%d", static_cast<int>(p.x), static_cast<int>(p.y));
  mouseX = p.x;
  mouseY = p.y;
  lastMouseView = this;
  rightReleaseTick = now;
  setWheelHitMode(0, 126);

  if (assistPopup.isOpen()) {
    // A single release leaves the popup open, since the press may have just opened it. A double
    // click closes it and hands over an empty text.
    if (!twice) return 1;
    assistPopup.close();
    refresh();
    if (!hasSelection()) handToView("", 'r', 0);
    return 1;
  }
  if (bookmarkSendMode) {
    // The target is picked once more at the release point; a bookmarkDropView outside the table
    // means no view, and then only the mode ends.
    pickTargetView(sendAnchorX, p.x);
    TextView *target = bookmarkDropView >= 0 && bookmarkDropView < viewCount
                           ? viewTable[bookmarkDropView]
                           : nullptr;
    if (target) {
      target->activate(1);
      target->gotoBookmark(sendBookmark, shiftDown, 1);
    }
    bookmarkSendMode = 0;
    bookmarkDropView = -1;
    refreshAllViews(0);
    return 1;
  }
  if (onButtonClick(p.x, p.y, 1)) return 1;
  if (!isOnScrollBar(p.x, p.y) && !anyModifier()) {
    if (hasSelection()) {
      // A dragged selection is acted on; a plain click, whose selection spans nothing, hands over
      // an empty text.
      if (selectionSpans(selection))
        actOnSelection(1, 0, 'r', 0);
      else
        handToView("", 'r', 0);
      clearSelection(17);
      return 1;
    }
    int32_t entry = -1;
    if (isHalfWide(0) && showsBookmarkBar() && clickBookmarkBar(p.x, p.y, 0, 0, &entry, nullptr))
      return 1;
    int onLink = 0;
    if (followLink(p.line, p.column, 1, &onLink, 0) == 0) return 1;
    if (inFilteredView(this) && isTextRow(p.row)) {
      openFilteredLineElsewhere(p.row, p.column, ' ', 0);
      return 1;
    }
  }
  return onBorderClick(WM_RBUTTONUP, p.x, p.y, p.row, p.column, p.columns) == 1 ? 1 : 0;
}

LRESULT TextView::onMiddleDown(HWND hwnd, WPARAM wp, LPARAM lp) {
  middleButtonDown = 1;
  mouseDownHook();
  const MousePoint p = mousePoint(this, lp, false);
  if (assistPopup.isOpen()) {
    clearSelection(18);
    assistPopup.close();
    refresh();
  }
  // The user's command for the press replaces the marking. The flag above stays set, so the
  // release is still offered as "mbuttonup".
  if (runUserKey("mbuttondown", 0)) return 1;
  if (showsBookmarkBar() && clickBookmarkBar(p.x, p.y, 0, 2, nullptr, nullptr)) return 1;
  // SHIFT starts a selection in a filtered view too; without it only text rows of the normal view
  // do.
  if (shiftDown || (viewMode() == VIEW_NORMAL && isTextRow(p.row)))
    trackSelection(p.line, p.column, 1, 0);
  return DefWindowProcA(hwnd, WM_MBUTTONDOWN, wp, lp);
}

LRESULT TextView::onMiddleUp(HWND hwnd, WPARAM wp, LPARAM lp) {
  if (!middleButtonDown) return 1;
  middleButtonDown = 0;
  if (runUserKey("mbuttonup", 0)) return 1;
  const MousePoint p = mousePoint(this, lp, false);
  if (!hasSelection()) {
    // Without a selection a middle click in a filtered view opens the line elsewhere, except on
    // the two mask rows.
    if (inFilteredView(this) && p.row < rows - 2) {
      openFilteredLineElsewhere(p.row, p.column, 'm', 0);
      return 1;
    }
    return DefWindowProcA(hwnd, WM_MBUTTONUP, wp, lp);
  }
  if (selectionSpans(selection))
    actOnSelection(1, 0, 'm', 0);
  else
    handToView("", 'm', 0);
  clearSelection(19);
  return 1;
}

// The controls around the text that left and right presses share. It returns 1 when one of them
// took the click, so the callers start nothing in the text.
int TextView::onOuterClick(UINT msg, int32_t x, int32_t y) {
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
  const bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP;
  // Only a press can take hold of the edge of the bookmark bar.
  if (press && hitBookmarkBarEdge(x, y)) return 1;
  int taken = onButtonClickAlt(x, y, right);
  if (taken == 1) {
    // With 1 the click is finished, and the record of a pressed button is wiped. With 2 or more
    // the click is taken as well, but the record stays.
    pressedX = -1;
    pressedY = -1;
    pressedButton = -1;
    return 1;
  }
  if (taken >= 2) return 1;
  if (isHalfWide(0) && showsBookmarkBar() && hitTabStrip(x, y, nullptr)) return 1;
  if (showsBookmarkBar() && clickBookmarkBar(x, y, 0, right ? 1 : 0, nullptr, nullptr)) return 1;
  // The overview strip answers to the left button only.
  if (!right && clickOverviewStrip(x, y)) return 1;
  return 0;
}
