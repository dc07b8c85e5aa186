// The least of the file monitor step, until it is built: it watches nothing.
#include "view/text_view.h"

void TextView::fileMonitorTick() {}
