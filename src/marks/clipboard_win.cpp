#include "marks/clipboard.h"

#include "view/text_view.h"

int32_t clipPhase = 0;
int64_t clipIgnoreTick = 0;

// Nothing reacts to a changed clipboard yet.
void TextView::onClipboardChanged() {}
