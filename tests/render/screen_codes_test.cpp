// The composition's code helpers: colour names, operator codes, distances, speed, help targets.
#include "render/screen_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Capitalised and lower-case names are separate entries, Red 16 and red 22. A name without an
// exact match, such as RED or Pink, gives 0.
TEST(ScreenCodes, HighlightColourNamesAreCaseSensitive) {
  const struct {
    const char *name;
    int code;
  } cases[] = {{"Red", 16},   {"Green", 17}, {"Blue", 18},    {"Yellow", 19}, {"Cyan", 20},
               {"Magenta", 21}, {"red", 22},   {"green", 23},   {"blue", 24},   {"yellow", 25},
               {"cyan", 26},    {"magenta", 27}, {"orange", 60}, {"RED", 0},     {"Pink", 0},
               {"any", 0},      {"", 0}};
  for (const auto &c : cases) EXPECT_EQ(highlightColorCode(c.name), c.code) << c.name;
}

TEST(ScreenCodes, FillAttrsStaysInsideTheRow) {
  char attrs[801];
  memset(attrs, '.', 800);
  attrs[800] = 0;
  // A run that does not fit is dropped whole, not cut: -1 starts before the row, 798 + 3 = 801
  // passes its 800 cells, and a negative count writes nothing.
  fillAttrs(attrs, -1, 'x', 3);
  fillAttrs(attrs, 798, 'x', 3);
  fillAttrs(attrs, 5, 'x', -1);
  EXPECT_EQ(std::string(attrs).find('x'), std::string::npos);
  // 797 + 3 = 800 is the last run that fits, and the terminator at 800 stays.
  fillAttrs(attrs, 797, 'x', 3);
  EXPECT_EQ(std::string(attrs + 796), ".xxx");
}

// The codes line up with the mask cell by cell: 1 covers an operator with the blanks that bound
// it, g an escape. In "a AND b" cells 1 to 5 get 1. With a backslash before AND, the backslash and
// the blank before it get g and the word stays unmarked. COL operators are marked without the
// blank after them, and NOTE is not taken for NOT.
TEST(ScreenCodes, OperatorsOfAMask) {
  const struct {
    const char *mask;
    const char *codes;
  } cases[] = {
      {"a AND b", " 11111 "},
      {"a \\AND b", " gg     "},
      {"x**y", " g  "},
      {"COL2END x", "1111111  "},
      {"COL12 x", "11111  "},
      {"COLX x", "      "},
      {"NOT a", "1111 "},
      {"\\NOT a", "g     "},
      {"LSTART a", "1111111 "},
      {"a*b", " 1 "},
      {"a OR b AND c", " 1111 11111 "},
      {"a AND NOT b", " 111111111 "},
      {"NOTE a", "      "},
  };
  for (const auto &c : cases) {
    char attrs[801];
    memset(attrs, ' ', 800);
    attrs[800] = 0;
    markOperatorCodes(c.mask, attrs, static_cast<int32_t>(strlen(c.mask)));
    EXPECT_EQ(std::string(attrs, strlen(c.mask)), c.codes) << c.mask;
  }
  char attrs[801];
  memset(attrs, ' ', 800);
  attrs[800] = 0;
  // Four characters reach as far as "a AN", so no operator is complete.
  markOperatorCodes("a AND b", attrs, 4);
  EXPECT_EQ(std::string(attrs, 7), "       ") << "only the handed length takes part";
}

TEST(ScreenCodes, MaskHasOperators) {
  for (const char *yes : {"NOT x", "WORD x", "a OR b", "a*", "a LEND b"})
    EXPECT_TRUE(maskHasOperators(yes)) << yes;
  // An operator word needs its blanks: "a AND" lacks the one behind, and ANDROID and NOTE are
  // longer words. A column operator in the middle does not count either.
  for (const char *no : {"plain", "NOTE x", "ANDROID", "a AND", "x COL3 y"}) EXPECT_FALSE(maskHasOperators(no)) << no;
}

// The result points behind the number and the anchor word, and anchor tells which word it was: 1
// START, 2 END, 3 FULL, 0 none. At most ten digits are taken, so an eleventh stays in the rest;
// END is accepted without digits.
TEST(ScreenCodes, ColumnSuffix) {
  const struct {
    const char *text;
    int anchor;
    const char *rest;
  } cases[] = {{"12START x", 1, " x"}, {"2END x", 2, " x"}, {"4FULL", 3, ""},
               {"3 x", 0, " x"},       {"12345678901 x", 0, "1 x"}, {"END", 2, ""}};
  for (const auto &c : cases) {
    // Starting at -1 shows that anchor is written even when the answer is 0.
    int anchor = -1;
    EXPECT_STREQ(parseColumnSuffix(c.text, &anchor), c.rest) << c.text;
    EXPECT_EQ(anchor, c.anchor) << c.text;
  }
}

TEST(ScreenCodes, AppendFormatKeepsTenCharactersFree) {
  char buffer[20] = "abc";
  // 20 - 10 leaves room for ten characters; three are in use, so seven digits fit.
  appendFormat(buffer, sizeof buffer, "%s", "0123456789");
  EXPECT_STREQ(buffer, "abc0123456") << "cut at size - 10";
  appendFormat(buffer, sizeof buffer, "%s", "more");
  EXPECT_STREQ(buffer, "abc0123456") << "a full buffer takes nothing";
  char small[20] = "ab";
  appendFormat(small, sizeof small, " %d", 7);
  EXPECT_STREQ(small, "ab 7");
}

TEST(ScreenCodes, DistanceOfLines) {
  const struct {
    int64_t lines;
    bool wide, miles;
    const char *text;
  } cases[] = {{50, true, false, " 50 lines, 0 m"},
               {2756000, true, false, " 2756000 lines, 10.0 km"},
               {2756000, true, true, " 2756000 lines, 6.2 miles"},
               {50, false, false, " 50 lines"},
               {5000000000LL, true, false, " 5000000000 lines, 18142.9 km"}};
  for (const auto &c : cases) {
    char out[120];
    // The figures fit about 275.6 lines to the metre: 2756000 lines make 10 km, and 50 lines make
    // 0.18 m, shown as 0. Without wide the distance is left out. The last case needs 64 bits for
    // its line count.
    formatLineDistance(out, sizeof out, c.lines, c.wide, c.miles);
    EXPECT_STREQ(out, c.text) << c.lines;
  }
}

TEST(ScreenCodes, MachNeedsMoreThan1000LinesAnd30Ms) {
  char out[40];
  // At that line height a million lines are about 3629 m; in half a second that is some 7257 m/s,
  // or 21 times the speed of sound. Below mach 1 a decimal is shown.
  EXPECT_TRUE(formatMach(out, sizeof out, 1000000, 500));
  EXPECT_STREQ(out, ", mach 21");
  EXPECT_FALSE(formatMach(out, sizeof out, 1000000, 29));
  // A refused call still empties the buffer, so the mach 21 from before is gone.
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(formatMach(out, sizeof out, 1000, 500));
  EXPECT_TRUE(formatMach(out, sizeof out, 100000, 1000));
  EXPECT_STREQ(out, ", mach 1");
  EXPECT_TRUE(formatMach(out, sizeof out, 10000, 1000));
  EXPECT_STREQ(out, ", mach 0.1");
}

// The part before the first star must open the line. Later parts need not come in the pattern's
// order: "a*c*b" matches "a b c". Brackets are plain characters here.
TEST(ScreenCodes, HelpTargetPattern) {
  const struct {
    const char *line, *pattern;
    bool match;
  } cases[] = {{"Chapter 5: Filtered Views", "Chapter*Filtered Views", true},
               {"Chapter 5: Other Views", "Chapter*Filtered Views", false},
               {"The Chapter on Filtered Views", "Chapter*Filtered Views", false},
               {"Filtered Views Chapter", "Chapter*Filtered Views", false},
               {"[keys] all of them", "[keys]*", true},
               {"Chapter", "Chapter", true},
               {"a b c", "a*c*b", true}};
  for (const auto &c : cases) EXPECT_EQ(matchHelpTarget(c.line, c.pattern), c.match) << c.line;
}
