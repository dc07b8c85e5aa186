// Keys that act on several views, the masks and the how-to texts.
#include <cstring>

#include "keys_test_support.h"
#include "gui/marks/bookmarks.h"

using keystest::ALT;
using keystest::CTRL;
using keystest::KeysTest;
using keystest::NONE;
using keystest::SHIFT;

namespace {

TEST_F(KeysTest, FunctionKeysOfTheViewsAndTheFrame) {
  loadPlain(100);
  TextView *second = addView();
  ASSERT_NE(second, nullptr);
  key(VK_F1);
  EXPECT_TRUE(view->isMaximized());
  key(VK_F1);
  EXPECT_FALSE(view->isMaximized());
  uint8_t stacked = masterFrame.stacked;
  key(VK_F2);
  EXPECT_NE(masterFrame.stacked, stacked);
  key(VK_F2);
  EXPECT_EQ(masterFrame.stacked, stacked);
  // Starting at 1 puts the wrap from 2 to 0 inside the three presses, which end where they began.
  view->pos.focusMode = 1;
  for (int32_t expected : {2, 0, 1}) {
    key(VK_F2, SHIFT);
    EXPECT_EQ(view->pos.focusMode, expected);
  }
}

TEST_F(KeysTest, ControlLeftAndRightRotateTheContents) {
  loadPlain(100);
  TextView *second = addView();
  ASSERT_NE(second, nullptr);
  second->attachStore(text.get());
  // The rotation goes through the spare view that the start-up makes.
  TextView *savedScratch = scratchView;
  scratchView = new TextView();
  view->pos.topLine = 11;
  second->pos.topLine = 22;
  // With two views a turn either way is a swap, so LEFT undoes what RIGHT did.
  key(VK_RIGHT, CTRL);
  EXPECT_EQ(view->pos.topLine, 22u);
  EXPECT_EQ(second->pos.topLine, 11u);
  key(VK_LEFT, CTRL);
  EXPECT_EQ(view->pos.topLine, 11u);
  EXPECT_EQ(second->pos.topLine, 22u);
  // The test made this spare view itself, so it must delete it before the saved pointer goes back.
  delete scratchView;
  scratchView = savedScratch;
}

TEST_F(KeysTest, ControlQSwitchesTheBookmarkDisplay) {
  loadPlain(20);
  uint8_t hidden = bookmarksHidden;
  key('Q', CTRL);
  EXPECT_NE(bookmarksHidden, hidden);
  // The flag is global, so the second press also restores it for later tests.
  key('Q', CTRL);
  EXPECT_EQ(bookmarksHidden, hidden);
}

TEST_F(KeysTest, UnknownCommandsReachTheHowToTexts) {
  loadPlain(20);
  view->infoBoxText[0] = 0;
  // 2055 has a how-to text, which fills the box. 2999 has none, so the command returns 0 and the
  // emptied box stays empty.
  EXPECT_EQ(view->onCommand(2055, 0, 0), 1);
  EXPECT_NE(view->infoBoxText[0], 0);
  view->infoBoxText[0] = 0;
  EXPECT_EQ(view->onCommand(2999, 0, 0), 0);
  EXPECT_EQ(view->infoBoxText[0], 0);
}

}  // namespace
