// The least of the selections' clipboard handling, until it is built: nothing is read.
#include "view/text_view.h"

void TextView::onClipboardChanged() {}
