// Typing into the find and path masks.
#include "view/text_view.h"

int64_t firstTypingTick = 0;
