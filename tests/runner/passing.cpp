// Throw-away programs for the runner's own check (tools/run-tests.sh): this one must pass.
#include <gtest/gtest.h>

TEST(RunnerCheck, Passes) { EXPECT_EQ(2 + 2, 4); }
