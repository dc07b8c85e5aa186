// The least of the bookmark bar and the overlays, until they are built: the paint calls these
// steps, which draw and place nothing yet.
#include "render/overlays.h"
#include "view/text_view.h"

void TextView::drawLoadShow(HDC) {}
void TextView::drawBookmarkBar(HDC) {}
void TextView::drawEventLog(HDC, int32_t) {}
void TextView::drawInfoBox(HDC, int32_t) {}
void TextView::drawPopups(HDC, int32_t) {}
void TextView::drawOverlayBoxes(HDC, int32_t, int32_t) {}

// The bookmark bar's widths, which dragging its edge changes.
int32_t bookBarWidthWide = 180;
int32_t bookBarWidthNarrow = 120;
