// Throw-away programs for the runner's own check (tools/run-tests.sh): this one must fail.
#include <gtest/gtest.h>

TEST(RunnerCheck, FailsAnAssertion) { EXPECT_EQ(2 + 2, 5); }
