// The least of the option toggle panel, until it is built: it has no entries to place or draw.
#include "view/toggle_panel.h"

void TogglePanel::layout(int32_t, int32_t, int32_t, bool, HDC, HFONT) {}
void TogglePanel::draw(HDC, HFONT) {}
bool TogglePanel::followMouse(int32_t, int32_t, int32_t, int32_t) { return false; }
