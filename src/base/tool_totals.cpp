/*
 * Turns the shared byte total and start tick into rates: 6,000,000 bytes in 2000 ms give 3000,
 * then 3.
 */
#include "base/tool_totals.h"

#include "base/clock.h"

std::atomic<int64_t> toolBytesTotal{0};
std::atomic<int64_t> toolStartTick{0};

int64_t msSinceStart() {
  int64_t start = toolStartTick;
  return currentTick() - start;
}

int64_t kbPerSecond() {
  int64_t ms = msSinceStart();
  return toolBytesTotal / (ms < 1 ? 1 : ms);
}

int64_t mbPerSecond() { return kbPerSecond() / 1000; }
