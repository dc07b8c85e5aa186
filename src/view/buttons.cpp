// The least of the on-screen buttons, until they are built.
#include "view/text_view.h"

void TextView::showInfoBox(const char *, int) {}
