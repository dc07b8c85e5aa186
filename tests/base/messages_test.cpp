#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"

namespace {

struct Captured { int type; std::string text; };
std::vector<Captured> captured;
int capture(int type, const char *text) { captured.push_back({type, text}); return 0; }

struct HookScope {
  HookScope() { captured.clear(); messageHook = capture; }
  ~HookScope() { messageHook = nullptr; }
};

TEST(MessageCore, HookGetsTypeAndTextWithoutLineEnd) {
  HookScope hook;
  int before = errorCount;
  printError("cannot open %s\n", "a.txt");
  printWarning("[nopre] plain %d", 5);
  printNote("done\r\n");
  ASSERT_EQ(captured.size(), 3u);
  EXPECT_EQ(captured[0].type, MSG_ERROR);
  EXPECT_EQ(captured[0].text, "cannot open a.txt");
  EXPECT_EQ(captured[1].type, MSG_WARNING);
  EXPECT_EQ(captured[1].text, "plain 5");
  EXPECT_EQ(captured[2].type, MSG_NOTE);
  EXPECT_EQ(captured[2].text, "done");
  EXPECT_EQ(errorCount, before + 1);
  EXPECT_STREQ(lastErrorText(), "plain 5");
}

TEST(MessageCore, ConsolePrefixes) {
  testing::internal::CaptureStderr();
  printError("bad %s", "thing");
  printWarning("careful\n");
  printWarning("[nopre] bare\n");
  printNote("fyi\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "error: bad thing\nwarn : careful\nbare\nnote : fyi\n");
}

}  // namespace
