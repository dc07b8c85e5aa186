// Throw-away programs for the runner's own check (tools/run-tests.sh): this one writes through a
// null pointer and must fail, whatever exit code Wine gives it; run as a group, the test after
// the crash must still run.
#include <gtest/gtest.h>

TEST(RunnerCheck, WritesThroughNull) {
  int* volatile p = nullptr;
  *p = 1;
  EXPECT_EQ(*p, 1);
}

TEST(RunnerCheck, RunsAfterTheCrash) { EXPECT_EQ(2 + 2, 4); }
