// The status line: prefixes, the log copy, expiry times and the length limit.
#include <string>

#include "base/clock.h"
#include "gui/frame/view_test_support.h"

using viewtest::logHas;

namespace {

// Checks what a view shows on its status line, what it copies to the message ring and when the
// text expires. The fixture installs this function as the tick hook, so the clock stands at 100000
// and an expected expiry is that number plus a duration. The ring outlives a view, so it is
// emptied before each test.
int64_t fixedNow() { return 100000; }

class StatusLineTest : public testing::Test {
 protected:
  void SetUp() override {
    tickHook = fixedNow;
    clearMessageRing();
    view = new TextView();
  }
  void TearDown() override {
    delete view;
    // Without this, the frozen clock would stay installed for tests of other fixtures.
    tickHook = nullptr;
  }
  TextView *view = nullptr;
};

TEST_F(StatusLineTest, PrefixesOfTheStatusAndOfItsLogCopy) {
  struct Case {
    const char *message, *status, *logged;
  } cases[] = {
      {"#close the setup dialog first", "close the setup dialog first", "close the setup dialog first"},
      {"##x", "#x", "x"},
      {"![note] hi", "hi", "![note] hi"},
      {"[blue] info text", "info text", "[blue] info text"},
      {"[error] stays", "[error] stays", "[error] stays"},
      {"[info] [note] one only", "[note] one only", "[info] [note] one only"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    clearMessageRing();
    view->showStatus(c.message, 0, 0);
    EXPECT_STREQ(view->statusTextOf(), c.status);
    // The ring keeps tags and shortens "!" lines its own way; the text must be there.
    std::string logged = c.logged;
    if (logged[0] == '!') logged = logged.substr(1);
    EXPECT_TRUE(logHas(logged.c_str()));
    EXPECT_EQ(view->statusExpiry(), 100500);
  }
  // The last argument 1 keeps a message out of the log; the ring is emptied first so that only
  // this call could put the text there.
  clearMessageRing();
  view->showStatus("quiet", 0, 1);
  EXPECT_FALSE(logHas("quiet"));
}

TEST_F(StatusLineTest, ExpiryOfTheVariants) {
  view->showBlueStatus("b", 0, 1);
  EXPECT_STREQ(view->statusTextOf(), "b");
  EXPECT_EQ(view->statusExpiry(), 101500);
  view->showBlueStatusf("n=%d", 5);
  EXPECT_STREQ(view->statusTextOf(), "n=5");
  EXPECT_TRUE(logHas("[blue] n=5"));
  view->showErrorStatusf("bad %s", "thing");
  EXPECT_STREQ(view->statusTextOf(), "#bad thing");
  EXPECT_TRUE(logHas("bad thing"));
  EXPECT_EQ(view->statusExpiry(), 105000);
  view->setStatusf("%s", "later");
  EXPECT_STREQ(view->statusTextOf(), "later");
  EXPECT_EQ(view->statusExpiry(), 100500);
  // The hold counts from now, not from the old expiry: 100000 + 2000 gives 102000, not 102500.
  view->holdStatus(2000);
  EXPECT_EQ(view->statusExpiry(), 102000);
}

TEST_F(StatusLineTest, AtMost4095Characters) {
  std::string longText(5000, 'z');
  view->showStatus(longText.c_str(), 0, 1);
  EXPECT_EQ(strlen(view->statusTextOf()), 4095u);
}

}  // namespace
