#include "view/text_view.h"

// No command is carried out yet.
int TextView::onCommand(int32_t, int32_t, int32_t) { return 0; }
