#include "view/text_view.h"

// Jumps between views are not built yet: no view takes a text and the mouse rests on no
// reference.
int TextView::jumpToReference(int) { return 1; }
TextView *TextView::handToView(const char *, char, int) { return nullptr; }
void TextView::gotoLineInBlock(TextBlock *, int32_t) {}
void TextView::searchInNextView(const char *, int32_t, int32_t, int32_t, int32_t, char, int,
                                int) {}
