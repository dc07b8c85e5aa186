/*
 * Checks how a text becomes an entry of the message ring: logMessage reads its leading tag, stores
 * the cleaned text and sets a deadline. Errors, messages of the tool layer and out-of-memory
 * reports are shown to end in the same ring. Index 0 is the newest entry. The fixture empties the
 * ring before each test, and deadlines are compared with its clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/message_box.h"
#include "base/messages.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text_test_support.h"

namespace {

using texttest::FakeClock;
using texttest::logged;

class AppLog : public testing::Test {
 protected:
  void SetUp() override { clearMessageRing(); }
  FakeClock clock;
};

// The stored text and the deadline are decided separately: "!" is dropped and gives 10000 more,
// but "![error]" gets the 5000 of the error tag. "[silent]" is dropped too and puts the deadline
// 30000 into the past. An empty text is stored as one blank, and tab, LF and CR each become a
// blank.
TEST_F(AppLog, TagsDecideTextAndFreshness) {
  struct Case {
    const char *message;
    const char *stored;
    int64_t extra;
  } cases[] = {
      {"plain text", "plain text", 0},
      {"!long shown", "long shown", 10000},
      {"[error] broken", "[error] broken", 5000},
      {"![error] broken", "[error] broken", 5000},
      {"[silent] quiet", "quiet", -30000},
      {"[note] hello", "[note] hello", 0},
      {"[blue] hello", "[blue] hello", 0},
      {"", " ", 0},
      {"tab\there\nline\rend", "tab here line end", 0},
  };
  for (const Case &c : cases) {
    logMessage("%s", c.message);
    EXPECT_STREQ(messageRing[0], c.stored) << c.message;
    EXPECT_EQ(messageDeadlines[0], clock.now() + c.extra) << c.message;
  }
}

// Of 300 characters the last 190 stay, so the cut takes all 110 of the leading 'a'.
TEST_F(AppLog, LongTextKeepsItsEnd) {
  std::string text(110, 'a');
  text += std::string(190, 'b');
  logMessage("%s", text.c_str());
  EXPECT_EQ(std::string(messageRing[0]), std::string(190, 'b'));
}

// With 105 messages m1 to m5 fall out, which leaves m6 at index 99. Index 100 must still be
// readable as an empty text. recentMessagesText runs the other way round, oldest first.
TEST_F(AppLog, RingKeepsNewestHundredInOrder) {
  for (int i = 1; i <= 105; i++) logMessage("m%d", i);
  EXPECT_STREQ(messageRing[0], "m105");
  EXPECT_STREQ(messageRing[99], "m6");
  EXPECT_STREQ(messageRing[100], "");

  clearMessageRing();
  logMessage("first");
  logMessage("second");
  EXPECT_STREQ(recentMessagesText(), "first\r\nsecond\r\n");
}

// A message with "~" gives up its place to whatever comes next, so "done" replaces "loading 2".
// "done" has no such mark and moves to index 1 when "after" arrives.
TEST_F(AppLog, TransientLineIsOverwrittenByTheNextMessage) {
  logMessage("before");
  logMessage("~loading 1");
  logMessage("~loading 2");
  EXPECT_STREQ(messageRing[0], "loading 2");
  EXPECT_STREQ(messageRing[1], "before");
  logMessage("done");
  EXPECT_STREQ(messageRing[0], "done");
  EXPECT_STREQ(messageRing[1], "before");
  logMessage("after");
  EXPECT_STREQ(messageRing[0], "after");
  EXPECT_STREQ(messageRing[1], "done");
}

// Kinds 0 and 1 put "error: " before the text, kind 2 does not. Kind 1 also appends the text last
// given to printError, after two blanks.
TEST_F(AppLog, LogErrorKinds) {
  EXPECT_EQ(logError(0, "cannot open %s", "a.txt"), 0);
  EXPECT_STREQ(messageRing[0], "[error] error: cannot open a.txt");
  logError(2, "int. #%d", 42);
  EXPECT_STREQ(messageRing[0], "[error] int. #42");

  MessageHookFn saved = messageHook;
  messageHook = [](int, const char *) { return 0; };
  printError("disk full");
  messageHook = saved;
  logError(1, "save failed");
  EXPECT_STREQ(messageRing[0], "[error] error: save failed  disk full");
}

// A type 3 message normally gets the "[blue]" tag, but the "cache cleared" one is dropped unless
// traceMode is set, and is then stored without a tag. An unknown type logs nothing and still
// returns 0.
TEST_F(AppLog, ToolLayerMessagesAreRouted) {
  struct Case {
    int type;
    const char *text;
    uint8_t trace;
    const char *stored;  // null: nothing logged
  } cases[] = {
      {1, "no such file", 0, "[error] error: no such file"},
      {2, "odd name", 0, "[note] warn: odd name"},
      {3, "walking", 0, "[blue] walking"},
      {3, "cache cleared 3 entries", 0, nullptr},
      {3, "cache cleared 3 entries", 1, "cache cleared 3 entries"},
      {9, "unknown type", 0, nullptr},
  };
  for (const Case &c : cases) {
    clearMessageRing();
    traceMode = c.trace;
    EXPECT_EQ(zmtMessageCallback(c.type, c.text), 0);
    EXPECT_STREQ(messageRing[0], c.stored ? c.stored : "") << c.text;
  }
  traceMode = 0;
}

int boxesShown = 0;
std::string lastBoxText;
std::string lastBoxCaption;

TEST_F(AppLog, OutOfMemoryShowsAtMostThreeBoxes) {
  messageBoxHook = [](const char *text, const char *caption, unsigned) -> int {
    boxesShown++;
    lastBoxText = text;
    lastBoxCaption = caption;
    return ANSWER_OK;
  };
  // The size is shown by its low 32 bits: 0x100000010 appears as 16.
  reportOutOfMemory(12, 0x100000010LL);
  EXPECT_TRUE(outOfMemoryFlag);
  EXPECT_EQ(lastBoxCaption, "error:");
  EXPECT_EQ(lastBoxText,
            "out of memory. (12, 16)\n\nthe application may be unstable,\na restart is "
            "recommended.");
  // The log entry has a blank for each line feed of the box text, hence the two blanks after "(12,
  // 16)".
  EXPECT_STREQ(messageRing[0],
               "[error] error: out of memory. (12, 16)  the application may be unstable, a "
               "restart is recommended.");
  // A size of -1 is left out of the text.
  reportOutOfMemory(13, -1);
  EXPECT_TRUE(logged("out of memory. (13)  "));
  reportOutOfMemory(14, 5);
  reportOutOfMemory(15, 5);
  messageBoxHook = nullptr;
  // Four reports were made: the last one opens no box but is still logged.
  EXPECT_EQ(boxesShown, 3);
  EXPECT_TRUE(logged("out of memory. (15, 5)"));
  outOfMemoryFlag = 0;
}

}  // namespace
