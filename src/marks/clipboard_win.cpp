#include "marks/clipboard.h"

int32_t clipPhase = 0;
int64_t clipIgnoreTick = 0;
