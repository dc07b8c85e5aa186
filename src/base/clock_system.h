#pragma once
#include <cstdint>

// The system's clocks: Windows' in the product, POSIX stand-ins in the host build.
int64_t systemTickMs();
int64_t systemPerfCounter();
int64_t systemPerfFrequency();
void systemSleepMs(int milliseconds);
