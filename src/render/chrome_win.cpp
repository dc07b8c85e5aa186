// The least of the view chrome, until it is built: the paint calls these steps, which draw and
// place nothing yet.
#include "view/text_view.h"

void TextView::drawAssistBar(HDC, int32_t, int32_t) {}
void TextView::drawFrame(HDC) {}
void TextView::drawWindowButtons(HDC) {}
void TextView::drawBottomBar(HDC, int32_t) {}
void TextView::drawStatusIcons(HDC) {}
