/*
 * Checks how edits to a view's find and path masks, by key or by setter, lead to a delayed search
 * on timer 1. An edit changes the mask in v->pos and can arm the timer, with a delay that depends
 * on the mask's length and the keystrokes of the last second in keyRing. Time is a fake clock that
 * the tests advance, and the timer's work runs where a test calls onTimer. Timer calls are
 * recorded, so a test that expects no arming clears them first; armedPeriod would otherwise report
 * an earlier one.
 */
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "search_view_support.h"

namespace {

using searchtest::File;
using searchtest::SearchViewTest;
using searchtest::fakeNow;

class SearchTypingTest : public SearchViewTest {};

TEST_F(SearchTypingTest, TypedKeysEditTheMasksAndArmTheSearch) {
  TextView *v = open({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  type(v, "ab");
  EXPECT_STREQ(v->pos.findMask, "ab");
  EXPECT_EQ(v->pos.findCursor, 2);
  // Two keys within a second: 60 % of 800.
  EXPECT_EQ(armedPeriod(1), 480);
  EXPECT_EQ(v->searchTimerArmed, 1);
  EXPECT_EQ(v->searchState, 1);
  EXPECT_STREQ(v->titleText, "ab") << "the title is the mask";

  struct Case {
    const char *what;
    int32_t cursor;  // where the cursor stands before the key
    int32_t key;
    uint8_t shift;
    const char *before, *after;
    bool armed;
  } cases[] = {
      {"backspace", 2, 8, 0, "abc", "ac", true},
      {"backspace at the start", 0, 8, 0, "abc", "abc", false},
      {"delete", 0, 1046, 0, "abc", "bc", true},
      {"delete at the end", 3, 1046, 0, "abc", "abc", false},
      {"insert", 1, 'x', 0, "abc", "axbc", true},
      {"enter", 1, 13, 0, "abc", "abc", false},
      {"escape", 1, 27, 0, "abc", "abc", false},
      {"shift+backspace", 2, 8, 1, "abc", "", true},
  };
  for (const Case &c : cases) {
    // The mask is written straight into the buffer, past the setter, so that any arming seen
    // afterwards comes from the key alone.
    snprintf(v->pos.findMask, sizeof v->pos.findMask, "%s", c.before);
    v->pos.findCursor = c.cursor;
    shiftDown = c.shift;
    timerCalls().clear();
    v->typeSearchKey(c.key);
    shiftDown = 0;
    EXPECT_STREQ(v->pos.findMask, c.after) << c.what;
    // armedPeriod is negative when nothing was armed, so the sign tells the two outcomes apart.
    EXPECT_EQ(armedPeriod(1) >= 0, c.armed) << c.what;
  }

  // The typed limits: 304 characters of find mask, 300 of path mask.
  v->setFindMask("", 1);
  for (int i = 0; i < 304; i++) v->typeSearchKey('f');
  timerCalls().clear();
  v->typeSearchKey('g');
  EXPECT_EQ(strlen(v->pos.findMask), 304u);
  EXPECT_EQ(armedPeriod(1), -1) << "the ignored character arms nothing";
  // Keys now go to the path mask: of 301 presses 300 stay, and the later shift+backspace empties
  // this mask.
  v->pos.pathFocus = 1;
  for (int i = 0; i < 301; i++) v->typeSearchKey('p');
  EXPECT_EQ(strlen(v->pos.pathMask), 300u);
  EXPECT_EQ(v->pos.selectedFiles, -1);
  shiftDown = 1;
  v->typeSearchKey(8);
  shiftDown = 0;
  EXPECT_STREQ(v->pos.pathMask, "");
}

TEST_F(SearchTypingTest, AGreyedMaskUnlocksOrIsReplaced) {
  TextView *v = open({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  v->setFindMask("old", 1);
  v->findMaskResetPending = 1;
  timerCalls().clear();
  v->typeSearchKey(8);
  EXPECT_STREQ(v->pos.findMask, "old") << "backspace only unlocks";
  EXPECT_EQ(v->findMaskResetPending, 0);
  EXPECT_EQ(armedPeriod(1), -1);
  // Set again because the backspace above has already cleared the flag.
  v->findMaskResetPending = 1;
  v->typeSearchKey('n');
  EXPECT_STREQ(v->pos.findMask, "n") << "a letter replaces the greyed mask";
  EXPECT_GE(armedPeriod(1), 10);
}

TEST_F(SearchTypingTest, SettersKeepTheirLimitsAndSkipTheIntro) {
  TextView *v = open({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  std::string longMask(400, 'm');
  EXPECT_EQ(v->setFindMask(longMask.c_str(), 0), 0);
  // An overlong text is cut and still reported as success. The setters stop one character short of
  // the typed limits, at 303 against 304 here and 299 against 300 for the path mask.
  EXPECT_EQ(strlen(v->pos.findMask), 303u);
  EXPECT_EQ(v->pos.findCursor, 303);
  EXPECT_EQ(armedPeriod(1), 10) << "no keystroke in the last second";
  EXPECT_EQ(v->setPathMask(longMask.c_str(), 1), 0);
  EXPECT_EQ(strlen(v->pos.pathMask), 299u);
  // This mask waits in pendingFindMask; the run of timer 1 moves it into the find mask and empties
  // the pending one.
  v->setPendingFindMask("later", 250);
  EXPECT_EQ(armedPeriod(1), 250);
  v->onTimer(1);
  EXPECT_STREQ(v->pos.findMask, "later");
  EXPECT_STREQ(v->pendingFindMask, "");

  // A view that holds only the built-in intro takes no mask.
  mainText.clear();
  ASSERT_EQ(mainText.finish(), 0);
  ASSERT_TRUE(v->hasOnlyIntro());
  // Even emptying the mask has no effect on such a view: the last check still finds "later".
  v->setFindMask("", 1);
  EXPECT_NE(v->setFindMask("intro", 0), 0);
  EXPECT_NE(v->setPathMask("intro", 0), 0);
  v->typeSearchKey('x');
  EXPECT_STREQ(v->pos.findMask, "later");
}

TEST_F(SearchTypingTest, TheDelayFollowsTheTypingRate) {
  TextView *v = open({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  // At a maximum of 800 one key gives the whole delay, two keys 60 % and three 40 %. Length then
  // scales it: 90 % at three characters, 70 % at four, 50 % at five. A maximum of 1200 scales
  // less: one key at length five gives 960, or 80 %. The result does not drop below 10.
  struct Case {
    int32_t maximum;
    int keys;        // keys within the last second, 100 ms apart
    bool insert;     // the newest of them is INSERT
    int maskLength;
    int32_t delay;
  } cases[] = {
      {800, 5, false, 5, 200},  // fast typing: 25 %, no length scaling below 50 %
      {800, 7, false, 2, 200},
      {800, 1, false, 2, 800},  {800, 1, false, 3, 720}, {800, 1, false, 4, 560},
      {800, 1, false, 5, 400},  {800, 2, false, 2, 480}, {800, 3, false, 2, 320},
      {800, 0, false, 3, 10},   // a re-arm without typing
      {800, 5, true, 4, 560},   // INSERT: the whole delay, scaled by the length
      {1200, 1, false, 5, 960}, {1200, 2, false, 3, 972}, {1200, 5, false, 4, 672},
      {10, 1, false, 1, 10},    {5, 1, false, 1, 10},
  };
  for (const Case &c : cases) {
    searchDelayMax = c.maximum;
    for (KeyStroke &k : v->keyRing) k = KeyStroke();
    // A key older than a second does not count.
    fakeNow() += 5000;
    // This key is at least 1500 ms old when the delay is read. Were it counted, the row with one
    // key and length two would give 480 instead of 800.
    v->noteKeystroke('o');
    fakeNow() += 1500;
    for (int i = 0; i < c.keys; i++) {
      // With INSERT as the newest of five keys the 25 % rate is dropped: 800 at length four gives
      // 70 %, 560, not 200.
      v->noteKeystroke(c.insert && i == c.keys - 1 ? 45 : 'k');
      fakeNow() += 100;
    }
    std::string mask(static_cast<size_t>(c.maskLength), 'w');
    snprintf(v->pos.findMask, sizeof v->pos.findMask, "%s", mask.c_str());
    EXPECT_EQ(v->searchDelay(), c.delay)
        << c.maximum << " ms, " << c.keys << " keys, length " << c.maskLength;
  }
  // The loop leaves the last row's 5 in this global, so it is put back to zero.
  searchDelayMax = 0;
  EXPECT_EQ(configFile.searchDelay, 800) << "the configured maximum when none is set";
}

}  // namespace
