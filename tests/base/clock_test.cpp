#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "base/clock.h"

namespace {

int64_t fakeNow = 0;
int64_t fakeTick() { return fakeNow; }

TEST(Clock, TickIsSixtyFourBitAndCanBeSetByATest) {
  // Past 2^32 ms a 32-bit tick would wrap and "now - last >= delay" would stall.
  tickHook = fakeTick;
  fakeNow = (int64_t(1) << 32) - 10;
  int64_t last = currentTick();
  fakeNow += 500;
  EXPECT_GE(currentTick() - last, 500);
  EXPECT_GT(currentTick(), int64_t(1) << 32);
  tickHook = nullptr;

  // Without the hook the system's tick runs (its steps may be coarse).
  int64_t a = currentTick();
  sleepMs(50);
  EXPECT_GT(currentTick() - a, 0);
}

TEST(Clock, PerfCounterAndTime) {
  int64_t start = perfCounter();
  sleepMs(20);
  EXPECT_GE(perfCounterMs(perfCounter() - start), 15);
  EXPECT_EQ(perfCounterMs(0), 1);
  EXPECT_EQ(perfCounterMs(-5), 1);
  int64_t now = static_cast<int64_t>(time(nullptr));
  EXPECT_LE(now - currentTime64(), 1);
}

}  // namespace
