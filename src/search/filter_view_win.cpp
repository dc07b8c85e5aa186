#include "view/text_view.h"

// Filtered views are not built yet.
int TextView::toggleFilter(int, int, int) { return 9; }
int TextView::ufview(int, int, int) { return 9; }
