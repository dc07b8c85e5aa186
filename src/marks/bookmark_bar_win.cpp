#include "view/text_view.h"

// The wheel steps through hits while set.
void TextView::setWheelHitMode(int on, int) { wheelHitMode = static_cast<uint8_t>(on != 0); }


// The least of the bookmark bar's resizing and dragging, until it is built: no edge is hit.
bool TextView::hitBookmarkBarEdge(int32_t, int32_t) { return false; }
bool TextView::resizeBookmarkBar(int32_t, int32_t) { return false; }
bool TextView::endBookmarkBarResize() {
  resizingBookmarkBar = 0;
  return false;
}
bool TextView::beginBookmarkDrag(int32_t, int32_t) { return false; }
bool TextView::dragBookmark(int32_t, int32_t) { return false; }
bool TextView::endBookmarkDrag() {
  draggingBookmark = 0;
  return false;
}
