#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/console_keys.h"
#include "base/process_exit.h"
#include "base/user_break.h"
#include "base/write_file.h"
#include "util_test_support.h"

namespace {

// Console keys a test presses: each call takes the next one, then -1.
std::vector<int> pendingKeys;
int pressedKey(int) {
  if (pendingKeys.empty()) return -1;
  int key = pendingKeys.front();
  pendingKeys.erase(pendingKeys.begin());
  return key;
}

int exitCode = -1;
void recordExit(int code) { exitCode = code; }

struct BreakScope {
  BreakScope() { userBreak = 0; consoleKeyHook = pressedKey; exitHook = recordExit; }
  ~BreakScope() { userBreak = 0; consoleKeyHook = nullptr; exitHook = nullptr; pendingKeys.clear(); }
};

TEST(UserBreak, EscapeStopsAndTheMessageComesOnce) {
  BreakScope scope;
  EXPECT_FALSE(userAbortRequested(false, false));  // no key
  pendingKeys = {'A'};
  EXPECT_FALSE(userAbortRequested(false, false));
  EXPECT_EQ(userBreak, 0);

  testing::internal::CaptureStdout();
  pendingKeys = {27, 27, 27};  // Escape, still held twice: the wait takes them all
  EXPECT_TRUE(userAbortRequested(false, true));
  EXPECT_TRUE(pendingKeys.empty());
  EXPECT_EQ(userBreak, 1);
  userBreak = 0;
  pendingKeys = {27};
  EXPECT_TRUE(userAbortRequested(false, false));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[aborted by user]" + std::string(50, ' ') + "\n");

  // Once set, the flag alone answers; no key is read.
  pendingKeys = {'A'};
  EXPECT_TRUE(userAbortRequested(true, false));
  EXPECT_EQ(pendingKeys.size(), 1u);
}

TEST(UserBreak, ConsoleBreakEndsTheProgramOrOnlyStops) {
  BreakScope scope;
  std::string path = utiltest::uniqueTempPath("half-written.txt");
  FILE *f = openForWrite(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  {
    ExitOnBreakScope keepRunning(0);
    EXPECT_TRUE(consoleCtrlHandler(CONSOLE_CTRL_C));
    EXPECT_EQ(userBreak, 1);
    EXPECT_EQ(exitCode, -1);
  }
  EXPECT_EQ(exitOnBreak, 1);
  EXPECT_FALSE(consoleCtrlHandler(5));  // not a break: passed on
  EXPECT_TRUE(consoleCtrlHandler(CONSOLE_CTRL_BREAK));
  EXPECT_EQ(exitCode, 8);
  EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr);  // the half-written file is gone
}

}  // namespace
