#include "commands/text_filter.h"

// The filter command keeps no buffers yet.
void freeFilterBuffers() {}
