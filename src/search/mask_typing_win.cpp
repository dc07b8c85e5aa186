#include "view/text_view.h"

// The search trigger is not built yet; nothing is searched again.
void TextView::armSearchTimer(int) {}
