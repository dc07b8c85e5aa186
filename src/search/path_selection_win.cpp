// The view's path-mask file selection.
#include "view/text_view.h"

// Until the selection is built, every file counts as selected.
int TextView::isFileSelected(int32_t) { return 1; }
