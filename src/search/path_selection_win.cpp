// The least of the path-mask file selection, until the search views are built.
#include "view/text_view.h"

void TextView::resetAllFileSelections() {}
