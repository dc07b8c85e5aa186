// Word highlights and clicks on hits.
#include "view/text_view.h"

// No highlight of automatic colour is counted yet.
int32_t TextView::countAutoHighlights() { return 0; }

// The least of the hit clicks and the bookmark bar's clicks, until they are built: nothing is
// hit.
void TextView::quickHighlight(int32_t, int32_t, int) {}
int TextView::openFilteredLine(int32_t, int32_t, int) { return 9; }
int TextView::openFilteredLineElsewhere(int32_t, int32_t, char, int) { return 9; }
bool TextView::clickBookmarkBar(int32_t, int32_t, int, int, int32_t *, int32_t *) { return false; }
bool TextView::pickTargetView(int32_t, int32_t) { return false; }
int TextView::hitTabStrip(int32_t, int32_t, int32_t *) { return 0; }
bool TextView::clickOverviewStrip(int32_t, int32_t) { return false; }
