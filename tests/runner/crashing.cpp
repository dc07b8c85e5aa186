// Throw-away programs for the runner's own check (tools/run-tests.sh): this one writes through a
// null pointer and must fail, whatever exit code Wine gives it.
#include <gtest/gtest.h>

TEST(RunnerCheck, WritesThroughNull) {
  int* volatile p = nullptr;
  *p = 1;
  EXPECT_EQ(*p, 1);
}
