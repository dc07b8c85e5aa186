/*
 * Checks the matcher and the small text helpers against tables of literal inputs with exact
 * results. matchstr gets the most room: hand-made rows, then random texts on which it must agree
 * with attemptByAttempt, a plain second matcher kept here as a yardstick, then long texts with
 * many retries. matchstr obeys the global toolSettings as well as its arguments, so its tests
 * share a fixture that saves and restores that record. The other tests run without the fixture.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "base/text_match.h"
#include "base/tool_settings.h"

namespace {

// matchstr reads the live settings; each case sets the fields it needs and the fixture puts
// the record back.
class TextMatch : public testing::Test {
 protected:
  void SetUp() override { saved = toolSettings; }
  void TearDown() override { toolSettings = saved; }
  ToolSettings saved;
};

struct MatchCase {
  const char *text;
  const char *pattern;
  unsigned flags;
  uint8_t wildcards;
  uint8_t slashPatterns;
  bool found;
  int start;
  int length;
};

TEST_F(TextMatch, Matchstr) {
  // length runs from the first to the last character matched by something other than a star. For
  // "xaab" with "a*b" the 'a' is taken at 1 and the 'b' at 3, so start is 1 and length 3. Rows
  // that miss hold zeros that are not compared.
  const MatchCase cases[] = {
      // star, part, star: the part alone is the match
      {"xxab", "*ab*", 0, 1, 0, true, 2, 2},
      {"xxa", "*ab*", 0, 1, 0, false, 0, 0},
      // a question mark needs a character that is there
      {"ab", "ab?", 0, 1, 0, false, 0, 0},
      {"abc", "ab?", 0, 1, 0, true, 0, 3},
      {"a", "a?", 0, 1, 0, false, 0, 0},
      // empty pattern and stars only never match
      {"abc", "", 0, 1, 0, false, 0, 0},
      {"abc", "***", 0, 1, 0, false, 0, 0},
      {"", "*", 0, 1, 0, false, 0, 0},
      {"", "a", 0, 1, 0, false, 0, 0},
      // double stars count as one
      {"xaqqb", "a**b", 0, 1, 0, true, 1, 4},
      {"xaab", "a*b", 0, 1, 0, true, 1, 3},
      {"xab", "a*b*", 0, 1, 0, true, 1, 2},
      // case
      {"xabc", "ABC", 0, 1, 0, true, 1, 3},
      {"xabc", "ABC", MATCH_CASE, 1, 0, false, 0, 0},
      {"xaBc", "a?C", 0, 1, 0, true, 1, 3},
      // start anchor: no retry from a later position
      {"abc", "ab", MATCH_ANCHOR_START, 1, 0, true, 0, 2},
      {"cab", "ab", MATCH_ANCHOR_START, 1, 0, false, 0, 0},
      {"aab", "ab", MATCH_ANCHOR_START, 1, 0, false, 0, 0},
      {"abcd", "a*c", MATCH_ANCHOR_START, 1, 0, true, 0, 3},
      // end anchor: the second attempt finds the place at the end
      {"abxab", "ab", MATCH_ANCHOR_END, 1, 0, true, 3, 2},
      {"acxac", "a*c", MATCH_ANCHOR_END, 1, 0, true, 3, 2},
      {"abxa", "ab", MATCH_ANCHOR_END, 1, 0, false, 0, 0},
      // a trailing star does not widen the match, so it misses the end anchor
      {"abc", "ab*", MATCH_ANCHOR_END, 1, 0, false, 0, 0},
      {"abc", "abc", MATCH_ANCHOR_START | MATCH_ANCHOR_END, 1, 0, true, 0, 3},
      {"abcc", "abc", MATCH_ANCHOR_START | MATCH_ANCHOR_END, 1, 0, false, 0, 0},
      // escapes only with slashPatterns
      {"a?", "a\\?", 0, 1, 1, true, 0, 2},
      {"ab", "a\\?", 0, 1, 1, false, 0, 0},
      {"a\\b", "a\\?", 0, 1, 0, true, 0, 3},
      {"xAy", "\\x41", MATCH_CASE, 1, 1, true, 1, 1},
      {"q\\x41", "\\x41", 0, 1, 0, true, 1, 4},
      {"a*", "a\\*", 0, 1, 1, true, 0, 2},
      {"ab", "a\\*", 0, 1, 1, false, 0, 0},
      {"x\"y", "\\q", 0, 1, 1, true, 1, 1},
      {"x\ty", "x\\ty", 0, 1, 1, true, 0, 3},
      {"a\\b", "\\\\b", 0, 1, 1, true, 1, 2},
      {"a\\zz", "\\z", 0, 1, 1, true, 1, 2},  // not an escape: backslash, then z
      {"a\xff", "\\xzz", 0, 1, 1, true, 1, 1},  // digits that are no hex digits: byte 255
      {"a\\", "a\\", 0, 1, 1, true, 0, 2},      // a backslash at the end stands for itself
      // without wildcards the pattern is plain text
      {"xa*c", "a*c", 0, 0, 0, true, 1, 3},
      {"abc", "a*c", 0, 0, 0, false, 0, 0},
      {"xabc", "ABC", MATCH_ANCHOR_END, 0, 0, true, 1, 3},
      {"xabc", "ABC", MATCH_ANCHOR_END | MATCH_CASE, 0, 0, false, 0, 0},
      {"abc", "abc", MATCH_ANCHOR_START | MATCH_ANCHOR_END, 0, 0, true, 0, 3},
      {"xabc", "abc", MATCH_ANCHOR_START | MATCH_ANCHOR_END, 0, 0, false, 0, 0},
      {"xabc", "abc", MATCH_ANCHOR_START, 0, 0, false, 0, 0},
  };
  for (const MatchCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" pattern \"" << c.pattern
                                    << "\" flags " << c.flags << " wildcards "
                                    << int(c.wildcards) << " spat " << int(c.slashPatterns));
    toolSettings.wildcards = c.wildcards;
    toolSettings.slashPatterns = c.slashPatterns;
    // -7 can be no real position or length, so finding it after the call proves that nothing was
    // written.
    int start = -7, length = -7;
    EXPECT_EQ(matchstr(c.text, c.pattern, c.flags, &start, &length), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(length, c.length);
    } else {
      EXPECT_EQ(start, -7) << "a miss leaves the outputs alone";
    }
  }
}

TEST_F(TextMatch, MatchstrPartsLongerThanTheirLimit) {
  // A literal part is searched in pieces of 500; the rest must follow directly.
  std::string pattern = "*" + std::string(600, 'a');
  int start = -1, length = -1;
  // The first 500 letters are found at 1, which puts the cursor at 501; the other 100 are compared
  // one by one from there up to 600, so the length is 600.
  EXPECT_TRUE(matchstr(("x" + std::string(600, 'a')).c_str(), pattern.c_str(), 0, &start,
                       &length));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(length, 600);
  EXPECT_FALSE(matchstr(std::string(599, 'a').c_str(), pattern.c_str(), 0, nullptr, nullptr));
  // The piece of 500 fits at 0, but a 'b' stands where the next 'a' must follow directly, and no
  // later start has 500 in a row.
  EXPECT_FALSE(matchstr((std::string(500, 'a') + "b" + std::string(100, 'a')).c_str(),
                        pattern.c_str(), 0, nullptr, nullptr));
}

// The matcher as its rules read, attempt by attempt: each literal part at its first occurrence
// behind the cursor, a failed attempt retried one behind its first matched position. Patterns
// here have no escapes.
bool attemptByAttempt(const std::string &text, const std::string &pat, unsigned flags,
                      int *start, int *length) {
  const bool exact = flags & MATCH_CASE, anchorStart = flags & MATCH_ANCHOR_START,
             anchorEnd = flags & MATCH_ANCHOR_END;
  const int n = static_cast<int>(text.size()), m = static_cast<int>(pat.size());
  // The range test comes first, so even '?' fails at the end of the text.
  auto same = [&](int p, char c) {
    return p < n && (c == '?' || text[p] == c || (!exact && tolower(text[p]) == tolower(c)));
  };
  // Each turn is one attempt, with s as the earliest position it may use. first is never below s,
  // so s grows with each retry and the loop ends.
  for (int s = 0;;) {
    int first = -1, last = -1, cursor = s, i = 0;
    // Without the start anchor the pattern is treated as if a star stood before it, so its first
    // part may be found anywhere from s on. With the anchor, matching begins item by item at 0.
    bool matched = false, star = !anchorStart;
    for (;;) {
      if (!star) {
        if (i >= m) {
          matched = true;
          break;
        }
        // i stays on the star; the branch below steps over it and its neighbours together, which
        // makes "a**b" equal to "a*b".
        if (pat[i] == '*') {
          star = true;
          continue;
        }
        if (!same(cursor, pat[i])) break;
        if (first < 0) first = cursor;
        last = cursor++;
        i++;
        continue;
      }
      // Cleared before the search, so whatever follows the part must match directly at the cursor.
      // A part of 600 goes on this way: 500 by search, 100 as single items.
      star = false;
      while (i < m && pat[i] == '*') i++;
      // Stars at the end leave last where it is. "abc" with "ab*" ends here with last 1, so the
      // length is 2 and an end anchor is not met.
      if (i >= m) {
        matched = true;
        break;
      }
      int len = 0;
      while (i + len < m && pat[i + len] != '*' && len < 500) len++;
      int found = -1;
      for (int p = cursor; p + len <= n && found < 0; p++) {
        int k = 0;
        while (k < len && same(p + k, pat[i + k])) k++;
        if (k == len) found = p;
      }
      if (found >= 0) {
        if (first < 0) first = found;
        last = found + len - 1;
        cursor = found + len;
        i += len;
      }
      if (i >= m) {
        matched = found >= 0;
        break;
      }
      if (found < 0) break;
      // The text is used up, so only stars may still follow: "xab" with "a*b*" gets here with
      // cursor 3 and one star left, a match.
      if (cursor >= n) {
        while (i < m && pat[i] == '*') i++;
        matched = i >= m;
        break;
      }
    }
    // The end anchor looks at the last matched character. For "abxab" with "ab" the first attempt
    // gives last 1 where 4 is needed, so s becomes 1 and the next attempt matches 3 to 4.
    if (matched && (!anchorEnd || (n > 0 && last == n - 1))) {
      // An empty pattern, or one of stars alone, gets this far with nothing placed; that counts as
      // a miss.
      if (first < 0) return false;
      *start = first;
      *length = last - first + 1;
      return true;
    }
    // When nothing was placed a retry cannot help, because a later s searches only a shorter
    // stretch of the same text. The start anchor allows a single attempt.
    if (first < 0 || anchorStart) return false;
    // No start is lost: any position from s up to first would place the opening part at first
    // again.
    s = first + 1;
    if (s >= n) return false;
  }
}

// The wanted results come from attemptByAttempt, so an intended change to the matching rules has
// to be made in both matchers.
TEST_F(TextMatch, MatchstrGivesTheResultsOfItsAttemptByAttemptRules) {
  uint32_t seed = 12345;
  auto next = [&](uint32_t range) {
    // A linear congruential generator; uint32_t wraps on overflow by definition. Its low bits
    // repeat quickly, so the upper 16 are used. The fixed seed makes a failing round repeatable.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  auto randomText = [&](const char *alphabet, int maxLength) {
    std::string t;
    int len = static_cast<int>(next(static_cast<uint32_t>(maxLength + 1)));
    size_t count = strlen(alphabet);
    for (int i = 0; i < len; i++) t += alphabet[next(static_cast<uint32_t>(count))];
    return t;
  };
  int found = 0;
  for (int round = 0; round < 30000; round++) {
    std::string text = randomText("abAB", 24);
    std::string pattern = randomText("ab*?A**", 9);
    unsigned flags = next(16) & (MATCH_CASE | MATCH_ANCHOR_START | MATCH_ANCHOR_END);
    int wantStart = -1, wantLength = -1, start = -1, length = -1;
    bool want = attemptByAttempt(text, pattern, flags, &wantStart, &wantLength);
    bool got = matchstr(text.c_str(), pattern.c_str(), flags, &start, &length);
    ASSERT_EQ(got, want) << "\"" << text << "\" \"" << pattern << "\" " << flags;
    if (want) {
      found++;
      ASSERT_EQ(start, wantStart) << "\"" << text << "\" \"" << pattern << "\" " << flags;
      ASSERT_EQ(length, wantLength) << "\"" << text << "\" \"" << pattern << "\" " << flags;
    }
  }
  // Positions are compared on hits only, so this makes sure that the 30000 rounds held enough of
  // them.
  EXPECT_GT(found, 3000);
  // Parts past their 500-character limit continue as single items.
  for (int round = 0; round < 200; round++) {
    std::string text = randomText("aaaaaaab", 1400);
    // Without the middle star the two runs join to 600 up to 1198 letters, always past the limit;
    // with it the first run has 400 to 699 and may fall on either side.
    std::string pattern = "*" + std::string(next(300) + 400, 'a') + (next(2) ? "*" : "") +
                          std::string(next(300) + 200, 'a') + (next(2) ? "b" : "");
    unsigned flags = next(2) ? static_cast<unsigned>(MATCH_ANCHOR_END) : 0u;
    int wantStart = -1, wantLength = -1, start = -1, length = -1;
    bool want = attemptByAttempt(text, pattern, flags, &wantStart, &wantLength);
    ASSERT_EQ(matchstr(text.c_str(), pattern.c_str(), flags, &start, &length), want) << round;
    if (want) {
      EXPECT_EQ(std::make_pair(start, length), std::make_pair(wantStart, wantLength));
    }
  }
}

TEST_F(TextMatch, MatchstrOnLongTextsWithTheEndAnchor) {
  // Two occurrences of the long part: attempts from every 'a' before the first one place it
  // there and miss the end; the attempt from 1503 places it at the end.
  const std::string part = std::string(497, 'a') + "b";
  const std::string pattern = "a*" + part;
  // The part has 498 characters. Its first occurrence runs from 1503 to 2000, its second from 3502
  // to 3999, the last position of the text.
  const std::string text = std::string(2000, 'a') + "b" + std::string(1998, 'a') + "b";
  ASSERT_EQ(text.size(), 4000u);
  ASSERT_EQ(pattern.size(), 500u);
  int start = -1, length = -1;
  // At 1503 the single 'a' takes that position itself, so the part must start later and lands on
  // 3502. The length is 3999 - 1503 + 1 = 2497.
  EXPECT_TRUE(matchstr(text.c_str(), pattern.c_str(), MATCH_ANCHOR_END, &start, &length));
  EXPECT_EQ(start, 1503);
  EXPECT_EQ(length, 2497);
  EXPECT_TRUE(matchstr(text.c_str(), pattern.c_str(), 0, &start, &length));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 2001);
  // The long part is nowhere: every attempt fails.
  const std::string plain(4000, 'a');
  // Each start finds its 'a' but no 'b' behind it. Searching afresh from each start would take
  // about 3 billion character comparisons, so this case also shows how costly repeated failures
  // are.
  EXPECT_FALSE(matchstr(plain.c_str(), pattern.c_str(), MATCH_ANCHOR_END, nullptr, nullptr));
  EXPECT_FALSE(matchstr(plain.c_str(), pattern.c_str(), 0, nullptr, nullptr));
}

TEST_F(TextMatch, MatchstrTracesWithDebug) {
  toolSettings.debug = 1;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(matchstr("xab", "a*b", 0, nullptr, nullptr));
  std::string out = testing::internal::GetCapturedStdout();
  // Position 0 demands that this line opens the output; the other two may stand anywhere. Wording
  // and spacing are compared literally.
  EXPECT_EQ(out.find("match: enter matchstr \"xab\" \"a*b\" flags 0\n"), 0u) << out;
  EXPECT_NE(out.find("match:   submatched \"b\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("match:  2) ifirst 1 ilast 2 bmatch 1 for hay \"xab\" pat \"a*b\"\n"),
            std::string::npos)
      << out;
}

TEST(TextTests, SubstringSearch) {
  struct Case { const char *text, *pattern; int caseFlag; bool found; int index; };
  const Case cases[] = {
      {"Hello World", "world", 0, true, 6}, {"Hello World", "world", 1, false, -1},
      {"Hello World", "World", 1, true, 6}, {"abc", "abcd", 0, false, -1},
      {"abc", "", 1, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern << " case " << c.caseFlag);
    // No row expects 99, so the check also proves that a miss writes -1. matchstr differs: it
    // leaves its outputs alone on a miss.
    int index = 99;
    EXPECT_EQ(findText(c.text, c.pattern, c.caseFlag, &index), c.found);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_TRUE(findText("abc", "b", 0));

  // Only the first 4086 characters of the text take part in the search without case.
  std::string longText = std::string(4083, '.') + "XYZ";
  int index = 0;
  EXPECT_TRUE(findTextNoCase(longText.c_str(), "xyz", &index));
  EXPECT_EQ(index, 4083);
  // The dots and XYZ fill exactly 4083 + 3 = 4086 characters. The W is number 4087, so a pattern
  // that needs it fails.
  EXPECT_FALSE(findTextNoCase((longText + "W").c_str(), "xyzw", &index));
  EXPECT_EQ(index, -1);
}

TEST(TextTests, WildSearchWithoutCase) {
  struct Case { const char *text, *pattern; bool found; int index; };
  const Case cases[] = {
      {"Hello World", "W?RLD", true, 6}, {"abc", "?", true, 0}, {"abc", "c?", false, -1},
      {"abc", "", false, -1},            {"", "?", false, -1},  {"aXbc", "x?c", true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern);
    int index = 99;
    EXPECT_EQ(findTextWildNoCase(c.text, c.pattern, &index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST(TextTests, PrefixSuffixAndComparisons) {
  EXPECT_TRUE(beginsWith("abc", "ab"));
  EXPECT_FALSE(beginsWith("abc", "AB"));
  EXPECT_TRUE(beginsWith("abc", ""));
  EXPECT_FALSE(beginsWith("a", "ab"));
  EXPECT_TRUE(beginsWithNoCase("abc", "AB"));
  EXPECT_FALSE(beginsWithNoCase("a", "AB"));
  EXPECT_TRUE(endsWith("abc", "bc"));
  EXPECT_FALSE(endsWith("c", "bc"));
  EXPECT_FALSE(endsWith("abc", "BC"));
  EXPECT_TRUE(equalsNoCase("MiXeD", "mixed"));
  EXPECT_FALSE(equalsNoCase("mixed", "mixe"));

  // noCase and leadingNoCase are exact differences of the first unequal folded characters: "ABc"
  // and "abd" give 'c' - 'd' in full, but 0 when only the leading 2 count.
  struct Case { const char *a, *b; int n; int noCase, leadingNoCase, leadingExact, leadingFolded; };
  const Case cases[] = {
      {"ab", "ab", 5, 0, 0, 0, 1},          // shorter than n: only the folded form says 1
      {"ABc", "abd", 2, 'c' - 'd', 0, 1, 0},
      {"abc", "ABD", 3, 'c' - 'd', 'c' - 'd', 1, 1},
      {"b", "a", 1, 1, 1, 1, 1},
      {"\xe4", "a", 1, -28 - 'a', -28 - 'a', 1, 1},  // bytes above 127 count as negative
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b << " n " << c.n);
    EXPECT_EQ(compareNoCase(c.a, c.b), c.noCase);
    EXPECT_EQ(compareLeadingNoCase(c.a, c.b, c.n), c.leadingNoCase);
    EXPECT_EQ(compareLeading(c.a, c.b, c.n, 1) != 0, c.leadingExact != 0);
    EXPECT_EQ(compareLeading(c.a, c.b, c.n, 0), c.leadingFolded);
  }
}

TEST(TextTests, HeaderLines) {
  struct Case { const char *text; bool snap; bool interleaved; };
  const Case cases[] = {
      {":snapfile zmt,1.0", true, false},
      {":cluster zmt,1.6.6,utf8", true, false},
      {" :cluster zmt,1.6.6", false, false},
      {":snapfile zmt", false, false},
      {":Snapfile zmt,", false, false},
      {"<interleaved-attributes-text version=\"1.0\" prefix=\"\">\n", false, true},
      {"<interleaved-attributes-text version=\"1.1\" prefix=\"\">", false, false},
      {"", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isSnapfileHeader(c.text), c.snap);
    EXPECT_EQ(isInterleavedAttributesHeader(c.text), c.interleaved);
  }
}

TEST(TextTests, NameTests) {
  EXPECT_TRUE(endsWithSlash("a\\", 0));
  EXPECT_FALSE(endsWithSlash("a/", 0));
  EXPECT_TRUE(endsWithSlash("a/", 1));
  EXPECT_FALSE(endsWithSlash("", 1));
  EXPECT_TRUE(endsWithColon("c:"));
  EXPECT_FALSE(endsWithColon("c:\\"));
  EXPECT_FALSE(endsWithColon(""));
  EXPECT_STREQ(skipDotBackslash(".\\a\\b"), "a\\b");
  EXPECT_STREQ(skipDotBackslash("..\\a"), "..\\a");
  EXPECT_TRUE(isStarChar('*'));
  EXPECT_TRUE(isStarMask("*"));
  EXPECT_FALSE(isStarMask("**"));
  EXPECT_FALSE(isStarMask(""));
  EXPECT_TRUE(isAllDigits("0123"));
  // True needs no digit at all, so a caller that wants a number must rule out empty text itself.
  EXPECT_TRUE(isAllDigits(""));
  EXPECT_FALSE(isAllDigits("12a"));
  EXPECT_EQ(skipBlanksIndex(" \t x"), 3);
  EXPECT_EQ(skipBlanksIndex("x"), 0);
  EXPECT_EQ(skipBlanksIndex(" \t "), -1);
  EXPECT_EQ(skipBlanksIndex(""), -1);
}

TEST(TextTests, HexConversion) {
  EXPECT_EQ(parseHexByte("ff"), 255);
  EXPECT_EQ(parseHexByte("A0x"), 160);
  EXPECT_EQ(parseHexByte("0"), -1);
  EXPECT_EQ(parseHexByte("g0"), -1);
  EXPECT_EQ(parseHexByte(""), -1);
  EXPECT_TRUE(isHexDigit('F'));
  EXPECT_FALSE(isHexDigit('g'));

  // The rows give 0 for success, 1 for a digit left without its pair, 2 for a character that is no
  // hex digit and 3 for whole pairs that do not add up to count. "a g" has an odd length too, yet
  // gives 2.
  struct Case { const char *text; int count; int result; };
  const Case cases[] = {
      {"0aFf", 2, 0}, {"abc", 2, 1}, {"abcdef", 2, 3}, {"ab", 2, 3},
      {"a g", 2, 2},  {"0g", 1, 2},  {"", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t out[4] = {1, 1, 1, 1};
    EXPECT_EQ(hexToBytes(c.text, out, c.count), c.result);
    EXPECT_EQ(out[2], 1) << "never writes beyond the count";
    if (c.result == 0 && c.count == 2) {
      EXPECT_EQ(out[0], 0x0a);
      EXPECT_EQ(out[1], 0xff);
    }
  }
}

TEST(TextTests, CaseFoldingAndAccentLetters) {
  EXPECT_EQ(caseFoldTable['A'], 'a');
  EXPECT_EQ(caseFoldTable['Z'], 'z');
  EXPECT_EQ(caseFoldTable['a'], 'a');
  EXPECT_EQ(caseFoldTable['@'], '@');
  EXPECT_EQ(caseFoldTable[192], 224);
  EXPECT_EQ(caseFoldTable[214], 246);
  EXPECT_EQ(caseFoldTable[215], 215);  // the multiplication sign has no lower case
  EXPECT_EQ(caseFoldTable[216], 248);
  EXPECT_EQ(caseFoldTable[222], 254);
  EXPECT_EQ(caseFoldTable[223], 223);

  char text[] = "AbC\xc4\xd7";
  foldText(caseFoldTable, text);
  EXPECT_STREQ(text, "abc\xe4\xd7");

  // This global is not part of toolSettings, so it is saved by hand. A failed EXPECT does not
  // leave the test, so the restoring line is still reached.
  uint8_t saved = accentThreshold;
  accentThreshold = 255;
  EXPECT_TRUE(isAlnumAccent('z'));
  EXPECT_TRUE(isAlnumAccent('7'));
  EXPECT_FALSE(isAlnumAccent('_'));
  EXPECT_FALSE(isAlnumAccent(0xe4));
  accentThreshold = 192;
  // Codes above the threshold and below 255 pass: 193 does, 192 itself and 255 do not.
  EXPECT_TRUE(isAlnumAccent(0xe4));
  EXPECT_FALSE(isAlnumAccent(192));
  EXPECT_TRUE(isAlnumAccent(193));
  EXPECT_FALSE(isAlnumAccent(255));
  accentThreshold = saved;
}

TEST(TextTests, ByteBlockSearch) {
  // The zero byte at offset 2 is ordinary data, which is why needle and block come with lengths.
  // "AB" stands at 5, \xc4 at 7 and x at 8.
  const char block[] = "ab\0cdAB\xc4x";
  const int64_t len = sizeof block - 1;
  EXPECT_EQ(findBytes("\0c", 2, block, len), block + 2);
  EXPECT_EQ(findBytes("AB", 2, block, len), block + 5);
  EXPECT_EQ(findBytes("x", 1, block, len), block + 8);
  EXPECT_EQ(findBytes("xy", 2, block, len), nullptr);  // would run past the block
  EXPECT_EQ(findBytes("b", 1, block, 1), nullptr);
  EXPECT_EQ(findBytesNoCase("B\xe4", 2, block, len), block + 6);
  EXPECT_EQ(findBytesNoCase("CD", 2, block, len), block + 3);
  EXPECT_EQ(findBytesNoCase("X", 1, block, len - 1), nullptr);
}

}  // namespace
