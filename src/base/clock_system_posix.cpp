/*
 * Serves ticks and performance counts from one monotonic clock in nanoseconds, so changes to the
 * wall clock do not move them.
 */
#include <cerrno>
#include <ctime>

#include "base/clock_system.h"

namespace {
int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

int64_t systemTickMs() { return monotonicNs() / 1000000; }
int64_t systemPerfCounter() { return monotonicNs(); }
int64_t systemPerfFrequency() { return 1000000000; }

void systemSleepMs(int milliseconds) {
  timespec ts{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // A signal leaves the remaining time in ts, so the repeat sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}
