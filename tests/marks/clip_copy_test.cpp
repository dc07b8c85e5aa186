// The copy text of a line range and the clipboard word group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_match.h"
#include "marks/clip_copy.h"
#include "marks/clip_words.h"
#include "text/char_classes.h"
#include "search/fold_map.h"

namespace {

// With trim on, all blanks at the end go; with trim off, just one does, so "abc  " keeps 4
// characters and "abc" all 3. keepFirst leaves one blank of a line of several blanks, yet a single
// blank still gives 0. Leading blanks before text stay.
TEST(TrimmedLength, FollowsBothTrimSettings) {
  struct {
    const char *line;
    int trim, keepFirst;
    int32_t length;
  } cases[] = {
      {"abc  ", 1, 1, 3}, {"abc  ", 1, 0, 3}, {" ", 1, 1, 0},   {"   ", 1, 1, 1},
      {"   ", 1, 0, 0},   {"abc  ", 0, 1, 4}, {"abc", 0, 0, 3}, {"", 1, 1, 0},
      {"  x ", 1, 0, 3},
  };
  for (const auto &c : cases)
    EXPECT_EQ(trimmedLength(c.line, c.trim, c.keepFirst), c.length)
        << '"' << c.line << "\" " << c.trim << c.keepFirst;
}

// The pointer is valid only while the vector and its strings are unchanged.
const char *vectorLine(void *owner, int32_t i) {
  return (*static_cast<std::vector<std::string> *>(owner))[static_cast<size_t>(i)].c_str();
}

TEST(LineCopy, JoinsTrimmedLinesWithCrLf) {
  std::vector<std::string> lines = {"zero ", "one  ", " ", "three "};
  char *text = nullptr;
  int64_t bytes = 0;
  EXPECT_EQ(buildLineCopy(vectorLine, &lines, 1, 4, 1, 1, &text, &bytes), COPY_DONE);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "one\r\n\r\nthree\r\n");
  EXPECT_EQ(bytes, 14);
  // The caller owns the text and releases it with free.
  free(text);
  // An empty range must also set the pointer to null, since it still holds the address just freed.
  EXPECT_EQ(buildLineCopy(vectorLine, &lines, 2, 2, 1, 1, &text, &bytes), COPY_EMPTY);
  EXPECT_EQ(text, nullptr);
}

TEST(LineCopy, TenMegabytesAreTheLimit) {
  // 5120 lines of 2046 copied characters and CR LF make exactly 10 MB.
  std::vector<std::string> lines(5120, std::string(2046, 'x') + " ");
  char *text = nullptr;
  int64_t bytes = 0;
  EXPECT_EQ(buildLineCopy(vectorLine, &lines, 0, 5120, 1, 1, &text, &bytes), COPY_DONE);
  EXPECT_EQ(bytes, kClipCopyMax);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(static_cast<int64_t>(strlen(text)), kClipCopyMax);
  free(text);
  // The blank at the end was trimmed; a letter there is copied and makes the text one byte too
  // long. The size is still reported, but no text is returned.
  lines[77].back() = 'y';
  EXPECT_EQ(buildLineCopy(vectorLine, &lines, 0, 5120, 1, 1, &text, &bytes), COPY_TOO_LARGE);
  EXPECT_EQ(bytes, kClipCopyMax + 1);
  EXPECT_EQ(text, nullptr);
}

// A line source that gets longer after it was measured.
struct GrowingSource {
  // Counts the calls, which is how the source knows that measuring is over.
  int calls = 0;
  std::string shortLine = "ab ", longLine = "abcdefgh ";
};
const char *growingLine(void *owner, int32_t) {
  GrowingSource *s = static_cast<GrowingSource *>(owner);
  // Measuring two lines takes the two short answers: 2 characters and CR LF each, 8 bytes in all.
  // When copying, the first line alone already needs 10.
  return s->calls++ < 2 ? s->shortLine.c_str() : s->longLine.c_str();
}

TEST(LineCopy, ASourceThatGrowsIsNotCopiedPastTheBlock) {
  GrowingSource source;
  char *text = nullptr;
  int64_t bytes = 0;
  EXPECT_EQ(buildLineCopy(growingLine, &source, 0, 2, 1, 1, &text, &bytes), COPY_GREW);
  EXPECT_EQ(text, nullptr);
}

class ClipWords : public testing::Test {
 protected:
  void SetUp() override {
    // The threshold is global, so it is put back in TearDown for the tests that follow.
    saved = accentThreshold;
    accentThreshold = 192;
    separatorCharTable.fill();
    wordCharTable.fill();
  }
  void TearDown() override { accentThreshold = saved; }
  // The attribute codes the group gives the line: '.' untouched, 'g' found, 'r' missing.
  static std::string marks(const char *group, const char *line, const FoldMap &fold,
                           int32_t width = 60) {
    // The row is wider than the line, since the marking stops near the row end; only the part
    // under the line is returned.
    std::string attrs(static_cast<size_t>(width), '.');
    markClipWordsIn(group, line, &attrs[0], width, fold);
    for (char &c : attrs) c = c == kClipWordFound ? 'g' : c == kClipWordMissing ? 'r' : c;
    return attrs.substr(0, strlen(line));
  }
  uint8_t saved = 255;
};

TEST_F(ClipWords, GroupIsTheFoldedTextBetweenBlanks) {
  FoldMap fold;
  const char *text = "Alpha, beta-x!";
  char *group = buildClipWordGroup(text, 14, fold);
  ASSERT_NE(group, nullptr);
  // Each separator becomes one blank, and one more is put at either end: 14 characters grow to 16,
  // with the terminator at index 16. The outer blanks let the first and last word match like the
  // others.
  EXPECT_STREQ(group, " alpha  beta x  ");
  EXPECT_EQ(group[15], ' ');
  EXPECT_EQ(group[16], '\0');
  // The block goes on behind the string: blanks follow, and another zero stands at index 104, so
  // at least 105 bytes are allocated.
  EXPECT_EQ(group[17], ' ');
  EXPECT_EQ(group[104], '\0');
  free(group);
}

TEST_F(ClipWords, WordsAreFoundWholeAndByTheFoldMap) {
  FoldMap caseless;
  FoldMap exact;
  exact.build(1, 1, 1);
  char *group = buildClipWordGroup("alpha beta", 10, caseless);
  // The group is folded when it is built, so the line has to be marked with the same map as its
  // group.
  char *exactGroup = buildClipWordGroup("alpha beta", 10, exact);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(exactGroup, nullptr);
  // Whole words are compared, so alphabet is missing although it begins with alpha. The underscore
  // belongs to a word: al_pha is one missing word of six characters, and _beta is not beta.
  struct {
    const char *line;
    const FoldMap &fold;
    const char *group;
    const char *expected;
  } cases[] = {
      {"alpha alphabet ALPHA", caseless, group, "ggggg.rrrrrrrr.ggggg"},
      {"alpha alphabet ALPHA", exact, exactGroup, "ggggg.rrrrrrrr.rrrrr"},
      {"(beta) al_pha", caseless, group, ".gggg..rrrrrr"},
      {"_beta", caseless, group, "rrrrr"},
  };
  for (const auto &c : cases) EXPECT_EQ(marks(c.group, c.line, c.fold), c.expected) << c.line;
  free(group);
  free(exactGroup);
}

TEST_F(ClipWords, LongWordsAndTheRowEndAreLeftAlone) {
  FoldMap fold;
  std::string longWord(190, 'w');
  // A word of 189 characters is still marked. One of 190 stays untouched although the group
  // contains it, and the walk goes on behind it: x at position 381 is marked as missing.
  std::string text = longWord.substr(0, 189) + " " + longWord;
  char *group = buildClipWordGroup(text.c_str(), static_cast<int64_t>(text.size()), fold);
  ASSERT_NE(group, nullptr);
  std::string line = longWord.substr(0, 189) + " " + longWord + " x";
  std::string got = marks(group, line.c_str(), fold, 500);
  EXPECT_EQ(got.substr(0, 189), std::string(189, 'g'));
  EXPECT_EQ(got.substr(190, 190), std::string(190, '.'));
  EXPECT_EQ(got.substr(381), "r");
  free(group);
  // In a row of 20 a word ending past position 10 ends the walk.
  group = buildClipWordGroup("ab", 2, fold);
  // The first three words end by position 8. The fourth covers 9 and 10, its end is 11, and so it
  // stays unmarked.
  EXPECT_EQ(marks(group, "ab ab ab ab", fold, 20), "gg.gg.gg...");
  free(group);
}

}  // namespace
