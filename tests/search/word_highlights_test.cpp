#include "search/word_highlights.h"

#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"

namespace {

TEST(HighlightEntry, WordPartComparesExactlyOrIgnoringCase) {
  struct Case {
    const char *entry, *word;
    bool exact, ignoringCase;
  } cases[] = {
      {"red Alpha", "alpha", false, true},
      {"any alpha", "alpha", true, true},
      {"green\t  alpha beta", "alpha beta", false, false},
      {"blue   alpha", "alpha", true, true},
      {"any alphabet", "alpha", false, false},
      {"nocolour", "", true, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(highlightEntryMatches(c.entry, c.word, true), c.exact) << c.entry;
    EXPECT_EQ(highlightEntryMatches(c.entry, c.word, false), c.ignoringCase) << c.entry;
  }
  EXPECT_STREQ(highlightEntryWord("any   two words"), "two words");
}

TEST(HitWord, TakesTheWordAroundTheHitWithinItsLimits) {
  LogCapture log;
  struct Case {
    const char *line;
    int32_t offset, length;
    int result;
    const char *word;
  } cases[] = {
      {"see the_word_here now", 8, 4, 0, "the_word_here"},
      {"a cat.", 2, 1, 4, ""},
      {"a ca4t.", 3, 1, 0, "ca4t"},
      {"alpha", 0, 5, 0, "alpha"},
      {"short", 9, 1, 9, ""},
  };
  for (const Case &c : cases) {
    char word[100];
    EXPECT_EQ(hitWordAt(c.line, c.offset, c.length, word, sizeof word), c.result) << c.line;
    EXPECT_STREQ(word, c.word) << c.line;
  }
  EXPECT_NE(log.joined().find("int. #123290653"), std::string::npos);
  const std::string w90(90, 'w'), w91(91, 'w');
  char word[100];
  EXPECT_EQ(hitWordAt(w90.c_str(), 5, 1, word, sizeof word), 0);
  EXPECT_EQ(hitWordAt(w91.c_str(), 5, 1, word, sizeof word), 3);
}

TEST(TargetView, ByTheDistanceOfTheDrag) {
  struct Case {
    int32_t self, count, dx, target;
  } cases[] = {
      {0, 2, 300, 1},   // two views: always the other one
      {1, 2, -300, 0},  // ... the first after the last
      {0, 4, 60, 2},    // four views, 60 px right: the second to the right
      {0, 4, 9, 1},     // within the dead zone: the right neighbour
      {0, 4, -10, 1},
      {3, 4, 5, 0},     // the right neighbour of the last is the first
      {0, 4, -25, 3},   // one to the left wraps to the last
      {1, 4, -50, 3},   // two to the left over the first
      {0, 4, 15, 1},    // past the dead zone but under 25 px: still one step
      {0, 3, 75, 1},    // three steps among two others never stop on the view itself
      {0, 0, 0, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(pickTargetIndex(c.self, c.count, 100, 100 + c.dx), c.target)
        << c.self << "/" << c.count << " " << c.dx;
}

TEST(TabStrip, VisualIndexSkipsHiddenTabs) {
  LogCapture log;
  struct Case {
    int32_t dx, dy;
    uint16_t mask;
    int32_t set;
  } cases[] = {
      {0, 0, 0x1ff, 1},  {21, 5, 0x1ff, 1}, {22, 5, 0x1ff, 2}, {190, 12, 0x1ff, 9},
      {5, 13, 0x1ff, 0}, {-1, 0, 0x1ff, 0}, {213, 0, 0x1ff, 0},
      // Sets 1 and 3 shown: the second tab is set 3.
      {0, 0, 0x005, 1},  {30, 0, 0x005, 3}, {50, 0, 0x005, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(tabStripSet(c.dx, c.dy, c.mask, true), c.set) << c.dx << " " << c.mask;
  EXPECT_NE(log.joined().find("beyond rightmost"), std::string::npos);
}

TEST(OverviewStrip, TopLineFromTheClick) {
  struct Case {
    int32_t y, top, bottom;
    int64_t lines;
    int32_t rows;
    int64_t expected;
  } cases[] = {
      {110, 100, 515, 1000, 40, 0},     // top + 10: the first line
      {515, 100, 515, 1000, 40, 982},   // the bottom
      {600, 100, 515, 1000, 40, 970},   // beyond the count: the last page
      {310, 100, 515, 1000, 40, 485},   // the middle
      {120, 100, 115, 1000, 40, 970},   // a 15-pixel strip divides by at least 1
      {105, 100, 105, 1000, 40, -5 * 970},
      {200, 100, 515, 10, 40, 0},       // fewer lines than rows
  };
  for (const Case &c : cases)
    EXPECT_EQ(overviewTopLine(c.y, c.top, c.bottom, c.lines, c.rows), c.expected) << c.y;
}

}  // namespace
