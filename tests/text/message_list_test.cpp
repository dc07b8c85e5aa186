/*
 * Checks the messages collected for the "last error details" box. The collect functions format a
 * text and add it to a list, which showLastErrorDetails joins into a single box text. The
 * fixture's hook takes the place of the box and keeps what it would show. List and ring outlive a
 * test, so both are emptied before each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/message_box.h"
#include "base/app_log.h"
#include "text/message_list.h"
#include "text_test_support.h"

namespace {

std::string boxText;
std::string boxCaption;

class MessageListTest : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    freeCollectedMessages();
    boxText.clear();
    messageBoxHook = [](const char *text, const char *caption, unsigned) -> int {
      boxText = text;
      boxCaption = caption;
      return ANSWER_OK;
    };
  }
  void TearDown() override {
    messageBoxHook = nullptr;
    freeCollectedMessages();
  }
};

TEST_F(MessageListTest, NothingCollected) {
  showLastErrorDetails();
  EXPECT_EQ(boxText, "there are no messages.");
  EXPECT_EQ(boxCaption, "last error details");

  collectMessage("one");
  clearCollectedMessages();
  showLastErrorDetails();
  EXPECT_EQ(boxText, "there are no messages.");
}

// A line feed inside a text becomes a blank, and two line feeds follow each text in the box. Only
// collectMessage also writes to the log.
TEST_F(MessageListTest, CollectedTextsAreJoinedAndLogged) {
  EXPECT_EQ(collectMessage("bad line %d:\nmissing name", 7), 0);
  EXPECT_EQ(collectMessageQuiet("skipped %s", "b.bvbm"), 0);
  EXPECT_STREQ(messageRing[0], "[blue] bad line 7: missing name");
  EXPECT_FALSE(texttest::logged("skipped"));
  showLastErrorDetails();
  EXPECT_EQ(boxText, "bad line 7: missing name\n\nskipped b.bvbm\n\n");
}

TEST_F(MessageListTest, DetailsStopBeforeTheLimit) {
  std::string big(40000, 'x');
  for (int i = 0; i < 3; i++) collectMessageQuiet("%s", big.c_str());
  // The message buffer keeps 4096 characters of each.
  showLastErrorDetails();
  EXPECT_EQ(boxText.size(), 3u * (4096 + 2));

  freeCollectedMessages();
  std::string chunk(4000, 'y');
  for (int i = 0; i < 30; i++) collectMessageQuiet("%s", chunk.c_str());
  showLastErrorDetails();
  // 24 texts of 4002 characters fit under 99,979; the 25th would not.
  EXPECT_EQ(boxText.size(), 24u * 4002);
}

}  // namespace
