#include "commands/text_filter.h"

char sharedLine[4096 + 1];
char sharedAttrs[4086 + 1];

// The filter command keeps no buffers yet.
void freeFilterBuffers() {}
