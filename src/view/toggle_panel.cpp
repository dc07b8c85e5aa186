// The least of the option toggle panel, until it is built: it never shows.
#include "view/toggle_panel.h"

bool TogglePanel::followMouse(int32_t, int32_t, int32_t, int32_t) { return false; }
