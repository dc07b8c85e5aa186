// The search switches: the find mask's auto reset, grey marking, the clipboard word group, line
// match and Easy Settings.
#include <string>

#include "base/text_match.h"
#include "config/config_file.h"
#include "search/char_classes.h"
#include "search/search_toggles.h"
#include "view/clip_test_support.h"

using cliptest::ClipViewTest;

namespace {

// The switches under test are globals that outlive the views, so SetUp saves them and TearDown
// puts them back. lineMatchMode is not saved; it goes back to 0.
class SwitchesTest : public ClipViewTest {
 protected:
  void SetUp() override {
    ClipViewTest::SetUp();
    savedOn = findMaskResetOn;
    savedDelay = findMaskResetDelay;
    savedUserKeys = configFile.userKeys;
    savedThreshold = accentThreshold;
    accentThreshold = 192;
    separatorCharTable.fill();
    wordCharTable.fill();
  }
  void TearDown() override {
    findMaskResetOn = savedOn;
    findMaskResetDelay = savedDelay;
    configFile.userKeys = savedUserKeys;
    lineMatchMode = 0;
    accentThreshold = savedThreshold;
    ClipViewTest::TearDown();
  }
  uint8_t savedOn = 0, savedUserKeys = 1, savedThreshold = 255;
  int32_t savedDelay = 2000;
};

TEST_F(SwitchesTest, TheResetCycleStepsThroughItsDelays) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  timerHook = viewtest::recordTimer;
  findMaskResetOn = 0;
  findMaskResetDelay = 0;
  // Argument 0 steps through 1, 2, 3, 5 and 8 seconds and then off. The seventh entry repeats the
  // first to show that the cycle wraps from off to one second.
  const char *shown[] = {"1 seconds auto reset of findmask", "2 seconds auto reset of findmask",
                         "3 seconds auto reset of findmask", "5 seconds auto reset of findmask",
                         "8 seconds auto reset of findmask", "auto reset of findmask is off.",
                         "1 seconds auto reset of findmask"};
  const uint8_t on[] = {1, 1, 1, 1, 1, 0, 1};
  for (int i = 0; i < 7; i++) {
    viewtest::timerCalls().clear();
    v->cycleFindMaskReset(0);
    EXPECT_STREQ(v->statusTextOf(), shown[i]) << i;
    EXPECT_EQ(findMaskResetOn, on[i]) << i;
    ASSERT_FALSE(viewtest::timerCalls().empty());
    EXPECT_EQ(viewtest::timerCalls()[0].id, 14u);
    EXPECT_EQ(viewtest::timerCalls()[0].period, -1);
  }
}

TEST_F(SwitchesTest, TheToggleKeepsTheDelayAndOffClearsEveryMark) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}}, 2);
  ASSERT_NE(v, nullptr);
  findMaskResetOn = 0;
  findMaskResetDelay = 0;
  // Argument 1 switches on or off instead of stepping. With no delay stored it begins at 3
  // seconds; the later step with 0 raises that to 5 seconds, stored as 5000, and switching off and
  // on again comes back to 5.
  v->cycleFindMaskReset(1);
  EXPECT_STREQ(v->statusTextOf(), "3 seconds auto reset of findmask");
  // The call succeeds only when it sets a new mark: the second call returns false because the view
  // is already pending, and the one after switching off returns false because the reset is off.
  EXPECT_TRUE(viewTable[1]->markFindMaskReset());
  EXPECT_EQ(viewTable[1]->findMaskResetPending, 1);
  EXPECT_FALSE(viewTable[1]->markFindMaskReset());
  v->cycleFindMaskReset(0);
  EXPECT_EQ(findMaskResetDelay, 5000);
  v->cycleFindMaskReset(1);
  EXPECT_STREQ(v->statusTextOf(), "auto reset of findmask is off.");
  EXPECT_EQ(viewTable[1]->findMaskResetPending, 0);
  EXPECT_FALSE(viewTable[1]->markFindMaskReset());
  v->cycleFindMaskReset(1);
  EXPECT_STREQ(v->statusTextOf(), "5 seconds auto reset of findmask");
}

TEST_F(SwitchesTest, GreyMarkingFlips) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  v->markExcluded = 0;
  v->toggleGrayExcluded();
  EXPECT_EQ(v->markExcluded, 1);
  EXPECT_STREQ(v->statusTextOf(), "marking excluded files in gray");
  v->toggleGrayExcluded();
  EXPECT_EQ(v->markExcluded, 0);
  EXPECT_STREQ(v->statusTextOf(), "normal color for excluded files");
}

// The codes the group gives a line: 'g' found, 'r' missing, '.' untouched.
std::string wordMarks(TextView *v, const char *line) {
  char attrs[100];
  // The cells are prefilled so that those markClipWords leaves alone stay visible. The line must
  // not be longer than 100 characters, because as many cells as it has are copied from attrs.
  memset(attrs, '.', sizeof attrs);
  v->markClipWords(line, attrs, sizeof attrs);
  std::string out(attrs, strlen(line));
  for (char &c : out) c = c == 0x1C ? 'g' : c == 0x1D ? 'r' : c;
  return out;
}

TEST_F(SwitchesTest, TheWordGroupColoursWordsByTheLastCopy) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(wordMarks(v, "alpha"), ".....");
  // Nothing copied yet, here or elsewhere: the switch stays off without a word.
  cliptest::emptyClipboard();
  v->statusText[0] = '\0';
  v->toggleClipWordGroup();
  EXPECT_FALSE(v->clipWordGroup);
  EXPECT_STREQ(v->statusTextOf(), "");
  cliptest::keepOwnCopy("alpha beta");
  v->toggleClipWordGroup();
  ASSERT_TRUE(v->clipWordGroup);
  EXPECT_STREQ(v->statusTextOf(), "Clipboard word group match on.");
  // Only whole words count, and case does not: "alphabet" in cells 6 to 13 is missing although it
  // starts with the copied "alpha", while "ALPHA" in cells 15 to 19 is found. The blanks keep
  // their '.'.
  EXPECT_EQ(wordMarks(v, "alpha alphabet ALPHA"), "ggggg.rrrrrrrr.ggggg");
  v->toggleClipWordGroup();
  EXPECT_FALSE(v->clipWordGroup);
  EXPECT_STREQ(v->statusTextOf(), "Clipboard word group match off.");
  EXPECT_EQ(wordMarks(v, "alpha"), ".....");
}

TEST_F(SwitchesTest, AMegabyteIsTheLargestWordGroup) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  // The limit is 1,000,000 characters, not 1,048,576, and is inclusive: this text is accepted and
  // the same text with one more character is refused.
  std::string text(1000000, 'a');
  cliptest::keepOwnCopy(text.c_str());
  v->toggleClipWordGroup();
  EXPECT_TRUE(v->clipWordGroup);
  v->toggleClipWordGroup();
  cliptest::keepOwnCopy((text + "b").c_str());
  v->toggleClipWordGroup();
  EXPECT_FALSE(v->clipWordGroup);
  EXPECT_STREQ(v->statusTextOf(), "Clipboard text too large. Select less than 1 MB.");
}

TEST_F(SwitchesTest, LineMatchPairsAViewWithItsRightNeighbour) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}}, 3);
  ASSERT_NE(v, nullptr);
  // The last of three views has no right neighbour, so the pair falls back to views 0 and 1. View
  // 1, toggled later, pairs with view 2.
  viewTable[2]->toggleLineMatch();
  EXPECT_EQ(lineMatchMode, 1);
  EXPECT_EQ(lineMatchViews[0], 0);
  EXPECT_EQ(lineMatchViews[1], 1);
  EXPECT_STREQ(viewTable[2]->statusTextOf(), "Line Match On. Press SHIFT to surf both views.");
  viewTable[2]->toggleLineMatch();
  EXPECT_EQ(lineMatchMode, 0);
  EXPECT_STREQ(viewTable[2]->statusTextOf(), "Line Match Off.");
  viewTable[1]->toggleLineMatch();
  EXPECT_EQ(lineMatchViews[0], 1);
  EXPECT_EQ(lineMatchViews[1], 2);
}

TEST_F(SwitchesTest, LineMatchNeedsTwoViews) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  // The mode is forced on with one view: the first toggle still switches it off, and the second
  // must not switch it on again.
  lineMatchMode = 1;
  v->toggleLineMatch();
  EXPECT_EQ(lineMatchMode, 0);
  v->toggleLineMatch();
  EXPECT_EQ(lineMatchMode, 0);
}

TEST_F(SwitchesTest, EasySettingsTwiceRestoresOneClickSearch) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}}, 2);
  ASSERT_NE(v, nullptr);
  v->oneClickSearch = 1;
  viewTable[1]->oneClickSearch = 0;
  v->autoFilter = 1;
  configFile.userKeys = 1;
  v->toggleEasySettings();
  EXPECT_EQ(v->oneClickSearch, 0);
  EXPECT_EQ(viewTable[1]->oneClickSearch, 0);
  EXPECT_EQ(configFile.userKeys, 0);
  EXPECT_EQ(v->autoFilter, 0);
  // The second toggle sets oneClickSearch to 1 in both views, including the second one, which
  // began at 0; userKeys and autoFilter return to 1.
  v->toggleEasySettings();
  EXPECT_EQ(v->oneClickSearch, 1);
  EXPECT_EQ(viewTable[1]->oneClickSearch, 1);
  EXPECT_EQ(configFile.userKeys, 1);
  EXPECT_EQ(v->autoFilter, 1);
}

}  // namespace
