// The least of the on-screen buttons, until they are built: no tooltips, no info box.
#include "view/text_view.h"

void TextView::hoverTooltips(int32_t, int32_t) {}

void TextView::showInfoBox(const char *, int) {}
