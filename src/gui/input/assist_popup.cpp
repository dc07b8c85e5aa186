// The assistance popup: the icons around a click, their fading in, tooltips and actions.
#include "gui/input/assist_popup.h"

#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/settings_store.h"
#include "render/image.h"
#include "render/popup_layout.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Count how often each hint was shown; both stop after three times in one run of the program.
int32_t lineClickHints = 0, noResultHints = 0;

namespace {

// The word the popup stands over: the one-line selection that the click started.
bool markedColumns(const TextView *v, int32_t *first, int32_t *last) {
  const ViewSelection &s = v->selection;
  // A lastLine of 0 or more means that the selection spans several lines. The outputs are set only
  // on success, so callers must test the result before using them.
  if (s.firstLine < 0 || s.lastLine >= 0 || s.firstColumn < 0 || s.lastColumn < s.firstColumn)
    return false;
  *first = s.firstColumn;
  *last = s.lastColumn;
  return true;
}

bool selectionDragging(const AssistPopup &p) {
  // A held left button counts only if a left press opened the popup; the right button always
  // counts.
  return rightButtonDown || (leftButtonDown && p.leftPress);
}

}  // namespace

int AssistPopup::open(int32_t x, int32_t y, int32_t pressAtY, int leftPressed, int value) {
  if (!view) return 9;
  leftPress = leftPressed ? 1 : 0;
  notPainted = 1;
  anchorX = pressX = centreX = x;
  anchorY = y;
  pressY = pressAtY;
  bottomUses = 0;
  int32_t first, last;
  if (markedColumns(view, &first, &last))
    mode = 2;
  else
    mode = view->viewMode() != VIEW_NORMAL ? 3 : 1;
  // Bit 4 of value only asks for the line click hint and is no part of the variant: 5 gives
  // variant 1 plus the hint, provided there are hits.
  variant = value & ~4;
  const char *hint = nullptr;
  // onMouseMove recognises these hints by their first eleven characters, so their openings must be
  // changed in both places.
  if ((value & 4) && view->pos.hitCount > 0) {
    if (lineClickHints < 3) {
      ++lineClickHints;
      hint = "!click into a line to jump.\nright click nearby text for more.\n";
    }
  } else if (kindCode() == 303 && noResultHints < 3) {
    ++noResultHints;
    hint = view->pos.pathMask[0] ? "!no results found\nwithin current search path.\n"
                                 : "!no results found.\npress INSERT to type another word.\n";
  }
  if (hint) {
    copyBounded(view->tooltipText, hint, sizeof view->tooltipText);
    view->tooltipX = x;
    view->tooltipY = y + 30;
    view->tooltipExpiry = currentTick() + 3000;
  }
  layout();
  // The fade in paint is measured from this tick.
  openedTick = currentTick();
  return 0;
}

// The anchor, the press point and bottomUses are left alone, because actionAt usually closes the
// popup before runPopupAction reads them.
void AssistPopup::close() {
  mode = 0;
  variant = 0;
  iconCount = 0;
}

const PictureHotZone *AssistPopup::hotZone(int32_t zone) { return findHotZone(zone); }

void AssistPopup::layout() {
  // Cleared first so that a popup without a view has no icons left to paint or click.
  iconCount = 0;
  if (!view) return;
  PopupLayoutInput in;
  in.mode = mode;
  in.variant = variant;
  int32_t first, last;
  if (mode == 2 && markedColumns(view, &first, &last)) {
    int32_t left = view->textLeft + first * view->charWidth;
    int32_t right = view->textLeft + (last + 1) * view->charWidth;
    centreX = left + (right - left) / 2;
  }
  in.cx = centreX;
  in.y = anchorY;
  in.stacked = masterFrame.stacked;
  RECT client{};
  if (view->window) GetClientRect(view->window, &client);
  in.clientWidth = client.right;
  in.lineHeight = view->lineHeight;
  in.lastMouseX = view->mouseX;
  in.autoFilter = view->autoFilter;
  in.normalView = view->viewMode() == VIEW_NORMAL;
  PopupZoneSizes sizes;
  for (int32_t z = 0; z < kPopupZones; ++z) {
    const PictureHotZone *zone = findHotZone(z);
    // A size of -1 tells the layout that the zone has no picture.
    sizes.width[z] = zone ? zone->width() : -1;
    sizes.height[z] = zone ? zone->height() : -1;
  }
  PopupPlace places[kPopupIconsMax];
  int32_t n = layoutPopupIcons(in, sizes, places);
  for (int32_t i = 0; i < n; ++i) {
    icons[i] = PopupIcon(places[i].x, places[i].y, places[i].zone);
    // The wait for a tooltip starts again, as a different icon may now be under the mouse.
    hoverTick[i] = 0;
  }
  iconCount = n;
}

void AssistPopup::onMouseMove(int32_t x, int32_t y) {
  if (!view || !isOpen()) return;
  lastX = x;
  lastY = y;
  if (mode == 2 && selectionDragging(*this)) {
    // The icons follow the growing selection.
    anchorX = x;
    layout();
  } else {
    int32_t dx = abs(x - centreX), dy = abs(y - anchorY);
    int32_t leftGap = 0, rightGap = 0;
    int32_t first, last;
    if (markedColumns(view, &first, &last) && view->charWidth) {
      int32_t wordLeft = view->textLeft + (first - view->pos.hOffset) * view->charWidth;
      int32_t wordRight = view->textLeft + (last - view->pos.hOffset) * view->charWidth;
      // Along a long word the popup stays while the mouse stays near the word.
      if (wordLeft <= centreX - 100 && wordRight >= centreX + 100) {
        dx = 0;
        leftGap = wordLeft - x;
        rightGap = x - wordRight;
      }
    }
    bool leave = false;
    // Each mode has its own reach in pixels. In mode 3 only variant 0 closes by distance; other
    // variants stay open wherever the mouse goes.
    if (mode == 1) leave = dx > 100 || dy > 80;
    else if (mode == 2) leave = dx > 100 || leftGap > 30 || rightGap > 30 || dy > 70;
    else if (mode == 3 && variant == 0) leave = dx > 80 || dy > 50;
    if (leave) {
      // Remembered here because close sets mode to 0, and only a popup over a word has a selection
      // to clear.
      bool word = mode == 2;
      close();
      if (word) {
        view->clearSelection(5138);
        view->refresh();
      }
      return;
    }
  }
  const int64_t now = currentTick();
  bool onIcon = false;
  for (int32_t i = 0; i < iconCount; ++i) {
    if (!icons[i].contains(x, y)) {
      hoverTick[i] = 0;
      continue;
    }
    onIcon = true;
    // hoverTick is 0 while the mouse is elsewhere, the time of arrival while it waits, and -1 once
    // the tooltip was given. The tooltip therefore appears once per visit, after more than 600
    // ticks, and again only after the mouse has left the icon.
    if (hoverTick[i] == 0) {
      hoverTick[i] = now;
    } else if (hoverTick[i] > 0 && now - hoverTick[i] > 600) {
      hoverTick[i] = -1;
      view->tooltipX = x + 10;
      view->tooltipY = y + 10;
      const PictureHotZone *zone = findHotZone(icons[i].resid);
      const char *text = zone ? zone->tooltip : nullptr;
      if (icons[i].resid == 29 && settingsStore.getFlag(SET_POPUPEXTEDITOR))
        text = "edit text\nin external editor";
      view->setTooltip(text, 1, 0, 0);
    }
  }
  // Moving off the icons removes an icon's tooltip, but the hints set by open stay until they
  // expire.
  if (!onIcon) {
    const char *tip = view->tooltipText;
    bool keep = (kindCode() == 303 && strncmp(tip, "!no results", 11) == 0) ||
                (kindCode() >= 300 && strncmp(tip, "!click into", 11) == 0);
    if (!keep) view->setTooltip(nullptr, 0, 0, 0);
  }
}

void AssistPopup::paint(HDC dc) {
  if (!view || !isOpen()) return;
  if (selectionDragging(*this)) {
    // Held back while a selection grows; it fades in afresh afterwards.
    openedTick = currentTick();
    return;
  }
  notPainted = 0;
  int32_t fade = popupFade(currentTick() - openedTick);
  // A negative fade means that nothing is to be drawn yet.
  if (fade < 0) return;
  for (int32_t i = 0; i < iconCount; ++i) {
    const PictureHotZone *zone = findHotZone(icons[i].resid);
    if (!zone) continue;
    bool under = icons[i].contains(view->mouseX, view->mouseY);
    int32_t percent = popupIconPercent(mode, variant, i, under);
    // A shrunken icon stays centred in its place: 80 percent of a 40 pixel icon is 32, so it
    // starts 4 pixels further in.
    int32_t w = zone->width() * percent / 100, h = zone->height() * percent / 100;
    int32_t x = icons[i].x + (icons[i].width - w) / 2, y = icons[i].y + (icons[i].height - h) / 2;
    iconSheet.draw(dc, x, y, w, h, zone->x1, zone->y1, zone->width(), zone->height(), under ? 0 : fade);
  }
}

// Gives mode times 100 plus the icon's index, so icon 3 in mode 2 is 203. An open popup has a mode
// of at least 1, which leaves 0 free to mean that no icon was hit. Where icons overlap, the first
// one wins.
int32_t AssistPopup::actionAt(int32_t x, int32_t y, int keepOpen) {
  int32_t action = 0;
  for (int32_t i = 0; i < iconCount && !action; ++i)
    if (icons[i].x >= 1 && icons[i].contains(x, y)) action = mode * 100 + i;
  // Closes only after the action is worked out, since close clears the mode it is made from.
  if (!keepOpen) close();
  return action;
}

int TextView::runPopupAction(int32_t action, int32_t kind) {
  // The text row and column of the anchor, counted as the mouse handler counts them: from the
  // text's top and left edge, not the window's.
  const int32_t row = lineHeight ? (assistPopup.anchorY - textTop) / lineHeight : 0;
  // Not yet measured fonts have a width of 0; the test avoids dividing by it.
  const int32_t column = charWidth ? (assistPopup.anchorX - textLeft) / charWidth : 0;
  bool allViews = false;
  // The numbers come from actionAt: the hundreds are the popup's mode, the rest the icon's place
  // in its layout. Reordering the icons changes what these cases do.
  switch (action) {
    case 100: narrowToCurrentFile(shiftDown); break;
    case 101: cutPathMask(); break;
    case 102: prevFile(); break;
    case 103:
      // First to the end of this file, then on through the next files.
      if (assistPopup.bottomUses == 0)
        nextFileEnd();
      else
        gln(this);
      // open sets this back to 0, so each new popup starts with the end of the current file again.
      ++assistPopup.bottomUses;
      break;
    case 104: handToView("", 'r', 0); break;
    case 105: handToView("", viewCount > 1 ? 'm' : 'r', 0); break;
    case 106:
      clearSelection(5138);
      prevHit();
      // Returns before the common ending, which would clear the selection and refresh once more
      // after the jump.
      return 0;
    case 107:
      clearSelection(5138);
      nextHit();
      return 0;
    case 108:
      if (StringTable *list = highlightList()) list->reset();
      // Without local highlights the list is shared, so the other views have to drop the marks as
      // well.
      allViews = !usesLocalHighlights();
      break;
    case 109:
      if (pos.pathMask[0])
        setPathMask("", 0);
      else
        showStatus("path is empty already.", 0, 0);
      break;
    case 200:
      selection.gesture = 0;
      actOnSelection(1, 0, 'l', 0);
      break;
    case 201: actOnSelection(1, 0, 'r', 0); break;
    case 202: actOnSelection(1, 0, 'm', 0); break;
    case 203: actOnSelection(0, 0, 'w', 0); break;
    case 204: actOnSelection(0, 0, 'c', 0); break;
    case 205: actOnSelection(0, 1, 'c', 0); break;
    case 206:
      // The mouse has moved to the icon by now; going back to the press point makes the editor
      // open at the text that was clicked.
      mouseX = assistPopup.pressX;
      mouseY = assistPopup.pressY;
      if (settingsStore.getFlag(SET_POPUPEXTEDITOR)) {
        locateMouse(assistPopup.pressX, assistPopup.pressY);
        openInEditor();
      }
      clearMarkedRange();
      refresh();
      break;
    case 300: cutPathMask(); break;
    case 301: setPathMask("", 0); break;
    case 302:
      if (kind <= 300)
        openFilteredLine(row, column, 1);
      else
        toggleFilter(1, 0, 5138);
      break;
    case 303: openFilteredLineElsewhere(row, column, ' ', 1); break;
    case 304: openFilteredLineElsewhere(row, column, 'm', 1); break;
    default: break;
  }
  // Common ending for all actions that did not return early, including unknown numbers: the
  // selection goes, and one or all views are refreshed.
  clearSelection(5138);
  if (allViews)
    refreshAllViews(0);
  else
    refresh();
  return 0;
}
