// Start-up and shutdown run in-process on a fixture folder, and the pieces of the start-up that
// read the command line.
#include <string>
#include <vector>

#include "base/message_box.h"
#include "base/process_exit.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "support/temp_file.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/view_test_support.h"

using viewtest::drainMessages;
using viewtest::logHas;

namespace {

// Each blank outside quotes begins another token, so "a  b" has three, the middle one empty, and
// an empty text has one. firstToken depends on that count: a lone token loses its quotes, while
// with -x behind it the quotes stay.
TEST(StartupCommandLine, TokensAndTheFirstToken) {
  struct Case {
    const char *text;
    int32_t tokens;
    const char *first;
  } cases[] = {
      {"", 1, ""},
      {"C:\\data", 1, "C:\\data"},
      {"\"C:\\my data\"", 1, "C:\\my data"},
      {"\"C:\\my data\" -x", 2, "\"C:\\my data\""},
      {"a  b", 3, "a"},
      {"-dir . -file *.txt", 4, "-dir"},
      {"x\"y z\"w", 1, "y z"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(countTokens(c.text), c.tokens);
    char first[100];
    firstToken(c.text, countTokens(c.text), first, sizeof first);
    EXPECT_STREQ(first, c.first);
  }
  for (const char *w : {"-help", "-h", "-?", "/?", "/h", "/help"}) EXPECT_TRUE(isHelpWords(w)) << w;
  EXPECT_FALSE(isHelpWords("-help x"));
  EXPECT_FALSE(isHelpWords("help"));
}

// The results fit half the free megabytes, kept between 128 and 1000: 200 gives 100 and is raised
// to 128, 4000 gives 2000 and is cut to 1000, and 1200 gives 600.
TEST(StartupCommandLine, MemoryBasedLoadLimit) {
  EXPECT_EQ(memoryLoadLimit(200ull * 1000000), 128);
  EXPECT_EQ(memoryLoadLimit(4000ull * 1000000), 1000);
  EXPECT_EQ(memoryLoadLimit(1200ull * 1000000), 600);
}

}  // namespace

namespace {

TEST(BusyScopeTest, MarksTheBusyViewWhileItLives) {
  // A made-up address is enough, since the test only compares the pointer and never reads through
  // it. Leaving the inner block ends the scope and must clear both globals.
  TextView *v = reinterpret_cast<TextView *>(0x1000);
  {
    BusyScope busy(1, v);
    EXPECT_EQ(reloadBusy, 1);
    EXPECT_EQ(busyView, v);
  }
  EXPECT_EQ(reloadBusy, 0);
  EXPECT_EQ(busyView, nullptr);
}

}  // namespace
