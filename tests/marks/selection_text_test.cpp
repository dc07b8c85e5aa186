// How selected lines become a copy text, and the gestures' small helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "marks/selection_text.h"

namespace {

// The pointers lead into the strings of the caller's list, which stay in place until the join is
// done. A null result becomes readable text, so that a failed join shows in the compare, and the
// joined text is freed here.
std::string join(const std::vector<std::string> &lines, bool paragraphs) {
  std::vector<const char *> texts;
  std::vector<int32_t> lengths;
  for (const std::string &l : lines) {
    texts.push_back(l.c_str());
    lengths.push_back(static_cast<int32_t>(l.size()));
  }
  char *text = joinSelectedLines(texts.data(), lengths.data(), static_cast<int32_t>(lines.size()),
                                 paragraphs);
  std::string result = text ? text : "(null)";
  free(text);
  return result;
}

TEST(SelectionText, BlockCopiesLineByLineOrAsParagraphs) {
  std::vector<std::string> wrapped = {"The first line of a paragraph that",
                                      "wraps over three lines of the text",
                                      "and ends here.", "", "\tIndented start of another one",
                                      "Next paragraph, long enough to join", "its own end."};
  EXPECT_EQ(join(wrapped, false),
            "The first line of a paragraph that\r\nwraps over three lines of the text\r\n"
            "and ends here.\r\n\r\n\tIndented start of another one\r\n"
            "Next paragraph, long enough to join\r\nits own end.\r\n");
  // An empty line keeps its own row and ends the paragraph. The tab at the start of the fifth line
  // does not stop the next line from being joined to it.
  EXPECT_EQ(join(wrapped, true),
            "The first line of a paragraph that wraps over three lines of the text and ends "
            "here.\r\n\r\n\tIndented start of another one Next paragraph, long enough to "
            "join its own end.\r\n");
  // One leading blank of each line goes; a line starting with a blank or a non-breaking space
  // is not joined to the one before.
  EXPECT_EQ(join({" one two three four", " five", "next\xa0x"}, true),
            "one two three four\r\nfive\r\nnext\xa0x\r\n");
  // The non-breaking space blocks the join but is kept in the text, unlike a leading plain blank.
  EXPECT_EQ(join({"long enough line", "\xa0indented"}, true), "long enough line\r\n\xa0indented\r\n");
}

TEST(SelectionText, Helpers) {
  uint8_t digest[16];
  digestText("abc", 3, digest);
  const uint8_t expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  // A digest is raw data without an ending zero, so all 16 bytes are compared by length.
  EXPECT_EQ(memcmp(digest, expected, 16), 0);
  EXPECT_TRUE(isSlash('/'));
  EXPECT_TRUE(isSlash('\\'));
  EXPECT_FALSE(isSlash('|'));
  // Each axis is judged by itself: 4 away in both directions is still near, 5 in one of them is
  // not.
  EXPECT_TRUE(isNearPoint(10, 10, 14, 6));
  EXPECT_FALSE(isNearPoint(10, 10, 15, 10));
  EXPECT_FALSE(isNearPoint(10, 10, 10, 5));
  // Zero is a valid coordinate; one negative coordinate is enough to refuse the point.
  EXPECT_TRUE(isValidPoint(0, 0));
  EXPECT_FALSE(isValidPoint(3, -1));
  // The scopes work on this variable through its address, so it has to outlive them. Nested scopes
  // add up to 2, and leaving both has to bring it back to 0.
  int32_t counter = 0;
  {
    CounterScope outer(&counter);
    CounterScope inner(&counter);
    EXPECT_EQ(counter, 2);
  }
  EXPECT_EQ(counter, 0);
}

}  // namespace
