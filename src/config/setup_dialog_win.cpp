#include "view/text_view.h"

// The setup dialog is not built yet.
int TextView::openSetup() { return 9; }
