#include "view/text_view.h"

// The wheel steps through hits while set.
void TextView::setWheelHitMode(int on, int) { wheelHitMode = static_cast<uint8_t>(on != 0); }


// The least of the bookmark bar's resizing and dragging, until it is built.
bool TextView::hitBookmarkBarEdge(int32_t, int32_t) { return false; }
void TextView::dragBookmark(int32_t, int32_t) {}
void TextView::resizeBookmarkBar(int32_t, int32_t) {}
void TextView::endBookmarkDrag(int32_t, int32_t) { draggingBookmark = 0; }
void TextView::endBookmarkBarResize(int32_t, int32_t) { resizingBookmarkBar = 0; }
