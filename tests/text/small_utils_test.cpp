/*
 * Checks small helpers for indexes, characters, bytes and names, then the program's own path and
 * its signal handler. Several of them depend on global state, so accentThreshold, exitHook and the
 * signal handlers are put back after use.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "base/process_exit.h"
#include "base/text_match.h"
#include "base/app_log.h"
#include "text/program_info.h"
#include "text/small_utils.h"
#include "text_test_support.h"

namespace {

// The result lies between low and count - 1, so 12 with a count of 10 gives 9. A negative low or a
// count of 0 or less gives 0, even for a value of 5 that would otherwise fit.
TEST(SmallUtils, ClampIndex) {
  struct Case {
    int32_t value, low, count, expected;
  } cases[] = {
      {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 9}, {1, 2, 10, 2},
      {5, -1, 10, 0}, {5, 0, 0, 0}, {5, 0, -4, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(clampIndex(c.value, c.low, c.count), c.expected)
        << c.value << " " << c.low << " " << c.count;
    int32_t v = c.value;
    // The in-place form both stores the clamped value and returns it.
    EXPECT_EQ(clampIndexInPlace(&v, c.low, c.count), c.expected);
    EXPECT_EQ(v, c.expected);
  }
  EXPECT_TRUE(inRange(3, 3, 5));
  EXPECT_FALSE(inRange(6, 3, 5));
}

TEST(SmallUtils, NameCharsFollowTheAccentThreshold) {
  uint8_t saved = accentThreshold;
  accentThreshold = 192;
  EXPECT_TRUE(isNameChar('a'));
  EXPECT_TRUE(isNameChar('7'));
  EXPECT_TRUE(isWordChar('_'));
  EXPECT_TRUE(isWordChar(0xE9));
  EXPECT_FALSE(isWordChar(0xFF));
  EXPECT_FALSE(isNameChar('-'));
  // No byte lies above 255, so this threshold turns all accented letters off.
  accentThreshold = 255;
  EXPECT_FALSE(isWordChar(0xE9));
  accentThreshold = saved;
}

TEST(SmallUtils, BytesTextsAndNames) {
  const uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56};
  // The lowest byte comes first: 0x34, 0x12 reads as 0x1234.
  EXPECT_EQ(readU16(bytes), 0x1234);
  EXPECT_EQ(readU32(bytes), 0x56781234u);

  char text[] = "path\\\\\\";
  trimTrailingChar(text, '\\');
  EXPECT_STREQ(text, "path");

  EXPECT_STREQ(bookmarkSetFileName("zz-bookmarks", 3), "zz-bookmarks.3.bvbm");

  struct { int left, top, right, bottom; } rect;
  setRectBySize(rect, 10, 20, 30, 40);
  EXPECT_EQ(rect.right, 40);
  EXPECT_EQ(rect.bottom, 60);
}

TEST(ProgramInfo, OwnPathAndNoPortableMode) {
  const char *path = ownExecutablePath();
  ASSERT_NE(path, nullptr);
  // The path of the running test program must contain "test_text", so renaming that program breaks
  // this check.
  EXPECT_NE(std::string(path).find("test_text"), std::string::npos) << path;
  detectPortableMode();
  EXPECT_EQ(portableMode, 0);
}

int exitCode = -1;

TEST(SignalHandler, FaultIsLoggedAndEndsTheProgram) {
  clearMessageRing();
  // The hook only records the code, so onProgramSignal returns and the loop can go on to the next
  // signal.
  exitHook = [](int code) { exitCode = code; };
  for (int sig : {SIGSEGV, SIGFPE, SIGILL}) {
    exitCode = -1;
    int32_t before = signalCount;
    onProgramSignal(sig);
    EXPECT_EQ(exitCode, 9) << sig;
    EXPECT_EQ(signalCount, before + 1);
  }
  EXPECT_TRUE(texttest::logged("[error] program fault: access violation"));
  EXPECT_TRUE(texttest::logged("[error] program fault: illegal instruction"));

  // Installed, a raised fault reaches the same handler.
  const int handled[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};
  void (*previous[4])(int);
  // signal returns the handler it replaces, which is how the old ones are saved for the end of the
  // test.
  for (int i = 0; i < 4; i++) previous[i] = signal(handled[i], SIG_DFL);
  installSignalHandlers();
  exitCode = -1;
  // raise comes back here because the hook does not end the process.
  raise(SIGFPE);
  EXPECT_EQ(exitCode, 9);
  for (int i = 0; i < 4; i++) signal(handled[i], previous[i]);
  exitHook = nullptr;
}

}  // namespace
