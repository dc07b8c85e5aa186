/*
 * Tests the bounded copy, append and fill helpers at the edges of their buffers, then the cursor,
 * search and padding helpers. The tests that write through a size mostly use a Guarded buffer:
 * they check the text produced and then that the bytes from a given offset on still hold their
 * fill.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/text_utils.h"

namespace {

// Each buffer sits in a larger one filled with '#', so a write past the given size shows.
struct Guarded {
  char bytes[64];
  Guarded() { memset(bytes, '#', sizeof bytes); }
  bool untouchedFrom(int from) const {
    for (size_t i = from; i < sizeof bytes; i++) if (bytes[i] != '#') return false;
    return true;
  }
};

TEST(TextUtils, CopyBoundedAtItsLimits) {
  // size includes the terminator, so 4 leaves room for three characters. A size of 0 or less
  // writes nothing, shown by a null expect, and a null source gives the empty string.
  struct Case { const char *source; int size; const char *expect; int untouchedFrom; } cases[] = {
      {"abcdef", 4, "abc", 4}, {"abc", 4, "abc", 4}, {"abcdef", 1, "", 1},
      {"abcdef", 0, nullptr, 0}, {"abcdef", -3, nullptr, 0}, {nullptr, 5, "", 1},
  };
  for (const Case &c : cases) {
    Guarded g;
    EXPECT_EQ(copyBounded(g.bytes, c.source, c.size), g.bytes);
    if (c.expect) {
      EXPECT_STREQ(g.bytes, c.expect) << c.size;
    }
    EXPECT_TRUE(g.untouchedFrom(c.untouchedFrom)) << c.size;
  }
}

TEST(TextUtils, AppendFormattedCutsBeforeTheLastByte) {
  Guarded g;
  copyBounded(g.bytes, "abcde", 8);
  // Five characters are in place and one byte is kept for the terminator, so 8 - 5 - 1 = 2
  // characters of "12345" fit.
  appendFormatted(g.bytes, 8, "%d%s", 12, "345");
  EXPECT_STREQ(g.bytes, "abcde12");
  EXPECT_TRUE(g.untouchedFrom(8));
  appendFormatted(g.bytes, 8, "more");  // already full
  EXPECT_STREQ(g.bytes, "abcde12");

  char unterminated[4] = {'w', 'x', 'y', 'z'};
  // With no terminator within the 4 bytes the text counts as full, and the last byte is given up
  // for one.
  appendFormatted(unterminated, 4, "q");
  EXPECT_STREQ(unterminated, "wxy");

  // Size 0 stands for 4096; the formatted text is cut at 4096 characters.
  auto big = std::make_unique<char[]>(4096);
  big[0] = '\0';
  appendFormatted(big.get(), 0, "%s", std::string(5000, 'x').c_str());
  EXPECT_EQ(strlen(big.get()), 4095u);
}

TEST(TextUtils, FillCharsNeverPassesTheSize) {
  // count includes the terminator too: 5 gives four letters, and 0 still writes an empty string if
  // size allows.
  struct Case { int count, size; const char *expect; int untouchedFrom; } cases[] = {
      {5, 10, "xxxx", 5}, {10, 3, "xx", 3}, {1, 10, "", 1}, {0, 10, "", 1}, {5, 0, nullptr, 0},
  };
  for (const Case &c : cases) {
    Guarded g;
    fillChars(g.bytes, 'x', c.count, c.size);
    if (c.expect) {
      EXPECT_STREQ(g.bytes, c.expect) << c.count << "/" << c.size;
    }
    EXPECT_TRUE(g.untouchedFrom(c.untouchedFrom)) << c.count << "/" << c.size;
  }
}

TEST(TextUtils, CopyPrefixAndTrim) {
  std::unique_ptr<char[]> p(copyPrefix("abcdef", 3));
  EXPECT_STREQ(p.get(), "abc");
  std::unique_ptr<char[]> whole(copyPrefix("ab", 10));
  EXPECT_STREQ(whole.get(), "ab");

  char text[] = "line \t  ";
  trimRightBlanks(text);
  EXPECT_STREQ(text, "line \t");
}

TEST(TextUtils, CursorsStopAtTheirSets) {
  const char *line = "  word\tnext";
  const char *p = line;
  skipWhite(&p);
  EXPECT_EQ(p, line + 2);
  skipToWhite(&p);
  EXPECT_EQ(p, line + 6);
  skipToAnyOf(&p, "x");
  EXPECT_EQ(*p, 'x');
  // Both x and t are in the set, so the cursor stops only at the terminator.
  skipAnyOf(&p, "xet");
  EXPECT_EQ(*p, '\0');

  char editable[] = "a,b";
  char *q = editable;
  skipToAnyOf(&q, ",");
  EXPECT_EQ(q, editable + 1);
}

TEST(TextUtils, FindLast) {
  const char *text = "abcabc";
  EXPECT_EQ(findLast(text, "bc"), text + 4);
  EXPECT_EQ(findLast(text, "abc"), text + 3);
  EXPECT_EQ(findLast(text, "ABC"), nullptr);
  EXPECT_EQ(findLast(text, "abcabcd"), nullptr);
  EXPECT_EQ(findLast(nullptr, "a"), nullptr);
  EXPECT_EQ(findLast(text, nullptr), nullptr);
}

TEST(TextUtils, PadPatternTextFillsPastTheEnd) {
  char out[8];
  padPatternText(4, "\\x4", 3, out, sizeof out);
  EXPECT_STREQ(out, "\\x4 ");
  // The output size wins over the width of 20: 8 bytes hold "abc", four blanks and the terminator.
  padPatternText(20, "abc", 3, out, sizeof out);
  EXPECT_STREQ(out, "abc    ");
}

}  // namespace
