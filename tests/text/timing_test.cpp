/*
 * Checks an interval timer against a clock moved by hand, and the lower bound of an elapsed time.
 */
#include <gtest/gtest.h>

#include "text/timing.h"
#include "text_test_support.h"

namespace {

TEST(IntervalTimerTest, DueAtOnceThenOncePerInterval) {
  texttest::FakeClock clock;
  IntervalTimer timer;
  timer.setInterval(100);
  EXPECT_TRUE(timer.isDue());
  clock.advance(99);
  EXPECT_FALSE(timer.isDue());
  clock.advance(1);
  EXPECT_TRUE(timer.isDue());
  EXPECT_FALSE(timer.isDue());
  EXPECT_EQ(timer.timesDue(), 2);

  // A new interval zeroes the count and makes the timer due at once, with no time passed.
  timer.setInterval(500);
  EXPECT_EQ(timer.timesDue(), 0);
  EXPECT_TRUE(timer.isDue());
}

TEST(IntervalTimerTest, ElapsedIsAtLeastOneMillisecond) {
  EXPECT_GE(elapsedMs(perfCounterNow()), 1);
}

}  // namespace
