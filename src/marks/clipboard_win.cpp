#include "marks/clipboard.h"

#include "view/text_view.h"

int32_t clipPhase = 0;
int64_t clipIgnoreTick = 0;

// Copying to the clipboard is not built yet.
int TextView::copyVisibleText() { return 9; }
