#include "view/text_view.h"

// Stepping through hits is not built yet.
int TextView::nextHit() { return 9; }
int TextView::prevHit() { return 9; }
