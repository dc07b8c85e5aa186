#include "text/neighbours.h"

std::atomic<int32_t> reloadBusy{0};
uint8_t traceMode = 0;

// No syntax families are known yet: every file is plain text.
uint8_t detectFileType(const char *, const char *) { return 0; }
