// The bookmark bar under the mouse: widening or narrowing it by its edge, and moving the
// current bookmark up, down and sideways by dragging it.
#include <windows.h>

#include "gui/marks/bookmarks.h"
#include "gui/paint/overlays.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

namespace {

constexpr int32_t kNarrowestBar = 66;
// Mouse moves of up to this many pixels leave the width as it is.
constexpr int32_t kResizeStep = 5;
// Sideways steps of the mouse on the dragged entry that indent its label by one blank.
constexpr int32_t kIndentSteps = 5;

void showCursor(HCURSOR cursor) {
  if (cursor) SetCursor(cursor);
}

// The width the view's bar uses: views that are two thirds of the frame wide share one.
int32_t &barWidthOf(TextView &view) {
  return view.isTwoThirdsWide() ? bookBarWidthWide : bookBarWidthNarrow;
}

// The view shows the bar, the bar is on screen and y lies within its height.
bool overBarHeight(TextView &view, int32_t y) {
  return view.showsBookmarkBar() && view.bookBarBottom > 0 && y >= view.bookBarTop &&
         y <= view.bookBarBottom;
}

}  // namespace

// The wheel steps through hits while set.
void TextView::setWheelHitMode(int on, int) { wheelHitMode = static_cast<uint8_t>(on != 0); }

void TextView::updateCursor() {
  if (wheelHitMode && lockCursor)
    SetCursor(lockCursor);
  else
    showCursor(arrowCursor);
}

bool TextView::hitBookmarkBarEdge(int32_t x, int32_t y) {
  if (!overBarHeight(*this, y)) return false;
  if (x < bookBarLeft - 10 || x > bookBarLeft + 5) return false;
  showCursor(sizeWECursor);
  resizingBookmarkBar = 1;
  return true;
}

bool TextView::resizeBookmarkBar(int32_t x, int32_t y) {
  if (!overBarHeight(*this, y)) return false;
  showCursor(sizeWECursor);
  int32_t &width = barWidthOf(*this);
  const int32_t limit = masterFrame.thirdWidth;
  const int32_t before = width;
  const int32_t d = bookBarLeft - x;
  if (d > kResizeStep && width < limit) {
    width = width + d < limit ? width + d : limit;
  } else if (d < -kResizeStep && width > kNarrowestBar) {
    width = width + d > kNarrowestBar ? width + d : kNarrowestBar;
  }
  if (width != before) {
    redraw();
    // Stacked views share the width.
    if (masterFrame.stacked) redrawOthers();
  }
  return true;
}

bool TextView::endBookmarkBarResize(int32_t, int32_t) {
  updateCursor();
  resizingBookmarkBar = 0;
  return true;
}

bool TextView::beginBookmarkDrag(int32_t x, int32_t y) {
  draggingBookmark = 1;
  showCursor(handCursor);
  dragX = x;
  dragY = y;
  sidewaysCount = 0;
  return false;
}

bool TextView::dragBookmark(int32_t x, int32_t y) {
  int32_t entry = -1;
  if (!clickBookmarkBar(x, y, 0, 0, &entry, nullptr)) {
    updateCursor();
    return false;
  }
  showCursor(handCursor);
  const int32_t previousX = dragX;
  dragX = x;
  dragY = y;
  if (entry != currentBookmark) {
    // One place per mouse move, towards the entry under the mouse.
    sidewaysCount = 0;
    shiftBookmark(entry < currentBookmark ? 'u' : 'd', 0);
    return true;
  }
  if (x > previousX)
    sidewaysCount++;
  else if (x < previousX)
    sidewaysCount--;
  if (sidewaysCount > kIndentSteps) {
    sidewaysCount = 0;
    shiftBookmark('r', 0);
  } else if (sidewaysCount < -kIndentSteps) {
    sidewaysCount = 0;
    shiftBookmark('l', 0);
  }
  return false;
}

bool TextView::endBookmarkDrag(int32_t, int32_t) {
  draggingBookmark = 0;
  dragX = dragY = 0;
  sidewaysCount = 0;
  updateCursor();
  return false;
}
