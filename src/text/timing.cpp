/*
 * Gates that let a polled loop act at most once per interval, and a stopwatch over the performance
 * counter.
 */
#include "text/timing.h"

#include "base/clock.h"

IntervalTimer progressInterval;
IntervalTimer repaintInterval;
IntervalTimer pumpInterval;
IntervalTimer outputInterval;

void IntervalTimer::setInterval(int32_t ms) {
  interval = ms;
  nextDue = 0;
  dueCount = 0;
}

bool IntervalTimer::isDue() {
  int64_t now = currentTick();
  if (nextDue != 0 && now < nextDue) return false;
  // Counts from now, so a late poll shifts the schedule: interval 1000 polled at 6700 is next due
  // at 7700.
  nextDue = now + interval;
  dueCount++;
  return true;
}

int64_t perfCounterNow() { return perfCounter(); }

int64_t elapsedMs(int64_t counterValue) { return perfCounterMs(perfCounter() - counterValue); }
