#include "view/text_view.h"

// The help text is not built yet.
int TextView::openHelp(const char *) { return 9; }
