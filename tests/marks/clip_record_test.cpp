// The clipboard record's counts and texts, the umlaut spelling and the phase guard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text_match.h"
#include "marks/clip_record.h"
#include "base/app_log.h"

namespace {

// A match may sit anywhere inside a message and in any used slot of the ring, so a test has to
// empty the ring first or an older entry could satisfy it.
bool logHas(const char *text) {
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

TEST(ClipRecordStats, CountsBytesLinesAndWords) {
  // Accent letters count as word letters once the start-up has set the threshold.
  const uint8_t savedThreshold = accentThreshold;
  // The threshold is shared state and is put back at the end of the test. With 192, the bytes 0xe4
  // and 0xfc count as letters, so the last row has two words.
  accentThreshold = 192;
  struct {
    const char *text;
    int32_t bytes, lines, words;
  } cases[] = {
      {"abc", 3, 1, 1},        {"a\nb\n", 4, 2, 2},   {"a\nb", 3, 2, 2},
      {"a b c", 5, 1, 3},      {"   ", 3, 1, 0},      {"a_b", 3, 1, 1},
      {"x1,y2;  z3\n", 11, 1, 3}, {"\n\n\n", 3, 3, 0}, {"\xe4pfel \xfc", 7, 1, 2},
  };
  for (const auto &c : cases) {
    ClipRecord r;
    r.computeStats(c.text);
    // No text can give -1, so an output that was left unwritten fails the compare.
    int32_t bytes = -1, lines = -1, words = -1;
    r.stats(&bytes, &lines, &words);
    EXPECT_EQ(bytes, c.bytes) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(words, c.words) << c.text;
    EXPECT_STREQ(r.headText(), c.text);
  }
  accentThreshold = savedThreshold;
}

TEST(ClipRecordStats, HeadIsBoundedAndNullOnlyClearsIt) {
  ClipRecord r;
  std::string big(3000, 'q');
  r.computeStats(big.c_str());
  // The length covers the whole text, while the head stops at 1023 characters.
  EXPECT_EQ(r.textLength(), 3000);
  EXPECT_EQ(strlen(r.headText()), 1023u);
  // A null text empties the head but leaves the length of the text before it.
  r.computeStats(nullptr);
  EXPECT_STREQ(r.headText(), "");
  EXPECT_EQ(r.textLength(), 3000);
}

TEST(ClipRecordText, ShortFormKeepsThreeBytesAtEachEnd) {
  ClipRecord r;
  // Eleven characters shrink to 3 + 3 dots + 3 = 9; ten characters stay whole.
  EXPECT_STREQ(r.makeShortForm("abcdefghijk"), "abc...ijk");
  EXPECT_EQ(strlen(r.shortForm), 9u);
  EXPECT_STREQ(r.makeShortForm("abcdefghij"), "abcdefghij");
  EXPECT_STREQ(r.makeShortForm(""), "");
}

TEST(ClipRecordText, LastTextWithAndWithoutAKeptCopy) {
  ClipRecord r;
  uint8_t none = 0;
  // A marker value: without a kept text the length must not be written.
  int64_t length = -5;
  EXPECT_EQ(r.lastText(&none, &length, 0), nullptr);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(length, -5);
  int32_t lines = 77;
  EXPECT_EQ(r.countLines(&lines), 1);
  EXPECT_EQ(lines, 77);

  r.setText("one\ntwo\n");
  EXPECT_TRUE(r.hasText());
  none = 1;
  // With a last argument of 1 only the flag and the length are reported and no copy is made.
  EXPECT_EQ(r.lastText(&none, &length, 1), nullptr);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(length, 8);
  // The copy is separate from the kept text and has to be freed here.
  char *copy = r.lastText(&none, &length, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "one\ntwo\n");
  EXPECT_NE(copy, r.text);
  free(copy);
  EXPECT_EQ(r.countLines(&lines), 0);
  EXPECT_EQ(lines, 2);
  // A last line without a line feed counts as well, so the result stays 2.
  r.setText("one\ntwo");
  EXPECT_EQ(r.countLines(&lines), 0);
  EXPECT_EQ(lines, 2);

  r.computeStats("one\ntwo");
  snprintf(r.status, sizeof r.status, "copied 2 lines");
  r.clear();
  EXPECT_FALSE(r.hasText());
  EXPECT_EQ(r.textLength(), 0);
  EXPECT_STREQ(r.statusText(), "");
  EXPECT_STREQ(r.headText(), "");
}

TEST(ExpandUmlauts, SpellsEachUmlautInTwoLetters) {
  char *out = expandUmlauts("\xc4-\xd6-\xdc-\xdf-\xe4-\xf6-\xfc.");
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "Ae-Oe-Ue-ss-ae-oe-ue.");
  free(out);
  out = expandUmlauts("plain \xe9");
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "plain \xe9");
  free(out);
}

TEST(ClipPhaseGuard, RaisesWhileAliveAndRepairsAnUnderflow) {
  clearMessageRing();
  clipPhaseCounter = 0;
  {
    ClipPhaseGuard outer(__LINE__);
    ClipPhaseGuard inner(__LINE__);
    EXPECT_EQ(clipPhaseCounter, 2);
  }
  EXPECT_EQ(clipPhaseCounter, 0);
  EXPECT_FALSE(logHas("int. #81292"));
  {
    ClipPhaseGuard guard(__LINE__);
    // The guard's end would now take the counter from 0 to -1; it has to log this and leave 0.
    clipPhaseCounter = 0;
  }
  EXPECT_EQ(clipPhaseCounter, 0);
  EXPECT_TRUE(logHas("int. #81292"));
}

}  // namespace
