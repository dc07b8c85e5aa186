#pragma once
#include <cstdint>

// A re-arming time gate: due at once after setInterval, then once per interval.
class IntervalTimer {
 public:
  explicit IntervalTimer(int32_t ms = 1000) : interval(ms) {}

  void setInterval(int32_t ms);
  // True when the interval has passed (or on the first call after setInterval); re-arms.
  bool isDue();
  int32_t timesDue() const { return dueCount; }

  int32_t interval;
  int64_t nextDue = 0;  // 0: due at once
  int32_t dueCount = 0;
};

// The gates that pace a load: progress rows, repaint, message pump and output (set by the load
// target before each load).
extern IntervalTimer progressInterval;
extern IntervalTimer repaintInterval;
extern IntervalTimer pumpInterval;
extern IntervalTimer outputInterval;

int64_t perfCounterNow();
// Milliseconds since a perfCounterNow value; at least 1.
int64_t elapsedMs(int64_t counterValue);
