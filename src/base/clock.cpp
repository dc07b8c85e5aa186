/*
 * Gives the program its time values on top of the system clock functions, with a hook that can
 * replace the tick.
 */
#include "base/clock.h"

#include <ctime>

#include "base/clock_system.h"

TickHookFn tickHook = nullptr;

int64_t currentTime64() { return static_cast<int64_t>(time(nullptr)); }

int64_t currentTick() { return tickHook ? tickHook() : systemTickMs(); }

int64_t perfCounter() { return systemPerfCounter(); }

// With a frequency of 1000000, a count of 2500001 gives 2 x 1000 + 500 = 2500.
int64_t perfCounterMs(int64_t count) {
  int64_t frequency = systemPerfFrequency();
  if (frequency <= 0) return 1;
  // Split the division so that count x 1000 cannot overflow on long uptimes.
  int64_t ms = count / frequency * 1000 + count % frequency * 1000 / frequency;
  return ms > 0 ? ms : 1;
}

void sleepMs(int milliseconds) {
  // A negative value would become a huge unsigned wait on Windows.
  if (milliseconds > 0) systemSleepMs(milliseconds);
}
