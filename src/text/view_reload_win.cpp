#include "view/text_view.h"

// Reloading changed texts and wrapping are not built yet: nothing is reloaded.
int TextView::reloadChanged(int, const char *, TextBlock *, int32_t, int) { return 0; }
int TextView::reloadNamed(int) { return 1; }
