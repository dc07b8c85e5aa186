/*
 * Maps the clock functions to the Windows tick, performance counter and Sleep; a failed counter
 * query gives 0, which perfCounterMs turns into 1.
 */
#include <windows.h>

#include "base/clock_system.h"

int64_t systemTickMs() { return static_cast<int64_t>(GetTickCount64()); }

int64_t systemPerfCounter() {
  LARGE_INTEGER value;
  return QueryPerformanceCounter(&value) ? value.QuadPart : 0;
}

int64_t systemPerfFrequency() {
  LARGE_INTEGER value;
  return QueryPerformanceFrequency(&value) ? value.QuadPart : 0;
}

void systemSleepMs(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }
