#include "text/neighbours.h"

std::atomic<int32_t> reloadBusy{0};
uint8_t traceMode = 0;
