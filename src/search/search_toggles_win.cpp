// The view's search option toggles and the clipboard word group.
#include "view/text_view.h"

// No clipboard word group is kept yet, so nothing is marked.
void TextView::markClipWords(const char *, char *, int32_t) {}
