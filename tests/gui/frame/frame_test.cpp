// The master frame: weights into relative widths, the checked relative rectangle, area and space
// texts, and the frame window with its menu.
#include <windows.h>

#include "config/config_file.h"
#include "config/settings_store.h"
#include "text/neighbours.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;

namespace {

// Views in the table without windows: enough for the arithmetic of the tiling.
class TilingTest : public testing::Test {
 protected:
  // The frame is a global, so a fresh one drops the rectangle, flags and sizes that an earlier
  // test left in it.
  void SetUp() override {
    masterFrame = MasterFrame();
    clearMessageRing();
  }
  // Deletes only the first viewCount entries, so a test that lowers the count must restore it
  // before the end. With the count at 0 a second call finds nothing to delete, which lets a test
  // call this itself halfway through.
  void TearDown() override {
    for (int32_t i = 0; i < viewCount; ++i) {
      delete viewTable[i];
      viewTable[i] = nullptr;
    }
    viewCount = 0;
    leanMode = 0;
  }
  // Writes over the slots from 0 up without freeing what they hold, so the table must be empty
  // when this is called.
  void makeViews(int n) {
    for (int i = 0; i < n; ++i) {
      viewTable[i] = new TextView();
      viewTable[i]->index = i;
    }
    viewCount = n;
  }
};

TEST_F(TilingTest, WeightsGiveRelativeWidthsAndPositions) {
  makeViews(3);
  ASSERT_EQ(masterFrame.distributeViews(), 0);
  for (int i = 0; i < 3; ++i) {
    // Positions and widths are in units of 1/100000 of the frame. A third is cut to 33333, so the
    // views start at 0, 33333 and 66666.
    EXPECT_EQ(viewTable[i]->relRect[0], 33333 * i);
    EXPECT_EQ(viewTable[i]->relRect[2], 33333);
    EXPECT_EQ(viewTable[i]->relRect[3], 100000);
  }
  // A larger weight of view 2 moves the border to its left neighbour.
  viewTable[1]->weight = 1200;
  // The raised weight scales 33333 by 1200/1000 to 39999, and the left neighbour pays for it with
  // 800/1000, which gives 26666. The right neighbour keeps its width, and the second view starts
  // where the first one ends.
  masterFrame.distributeViews();
  EXPECT_EQ(viewTable[0]->relRect[2], 26666);
  EXPECT_EQ(viewTable[1]->relRect[2], 39999);
  EXPECT_EQ(viewTable[2]->relRect[2], 33333);
  EXPECT_EQ(viewTable[1]->relRect[0], 26666);
  // Lowered only to try the case without views; the count goes back to 3 below so that TearDown
  // still deletes them all.
  viewCount = 0;
  EXPECT_EQ(masterFrame.distributeViews(), 1);
  viewCount = 3;
}

TEST_F(TilingTest, MaximisedAndLeanViews) {
  makeViews(2);
  viewTable[1]->maximised = 1;
  masterFrame.distributeViews();
  EXPECT_EQ(viewTable[1]->relRect[0], 0);
  EXPECT_EQ(viewTable[1]->relRect[2], 100000);
  // Frees the two views before makeViews writes a new one into slot 0.
  TearDown();
  makeViews(1);
  leanMode = 1;
  masterFrame.hasFrameWindow = 0;
  masterFrame.distributeViews();
  // Without a frame window the lone lean view is centred: 30000 on the left, 40000 wide, which
  // leaves 30000 on the right.
  EXPECT_EQ(viewTable[0]->relRect[0], 30000);
  EXPECT_EQ(viewTable[0]->relRect[2], 40000);
  // In master mode a lone view fills the frame even in lean mode.
  masterFrame.hasFrameWindow = 1;
  masterFrame.distributeViews();
  EXPECT_EQ(viewTable[0]->relRect[2], 100000);
}

TEST_F(TilingTest, SetrelposRefusesOutOfRange) {
  makeViews(1);
  TextView *v = viewTable[0];
  // 60000 + 50000 passes the limit of 100000. The log shows thousands, so 60000 appears as 60.
  EXPECT_EQ(setrelpos(v, 60000, 0, 50000, 100000), 9);
  EXPECT_TRUE(logHas("setrelpos: wrong size x=60 y=0 w=50 h=100"));
  EXPECT_EQ(setrelpos(v, -1, 0, 10000, 100000), 9);
  // The refused -1 is logged as 0, because a division by 1000 cuts it to zero.
  EXPECT_TRUE(logHas("setrelpos: wrong position x=0 y=0 w=10 h=100"));
  EXPECT_EQ(setrelpos(v, 0, 0, 100001, 100000), 9);
  EXPECT_EQ(v->relRect[2], 0) << "nothing stored on an error";
  // Position and width may add up to exactly 100000.
  EXPECT_EQ(setrelpos(v, 50000, 0, 50000, 100000), 0);
  EXPECT_EQ(v->relRect[0], 50000);
}

TEST_F(TilingTest, PlacingSwapsAxesWhenStacked) {
  makeViews(2);
  masterFrame.hasFrameWindow = 0;
  masterFrame.x = 10;
  masterFrame.y = 20;
  masterFrame.width = 1000;
  masterFrame.height = 600;
  masterFrame.distributeViews();
  masterFrame.placeViews(0);
  // Half of the width of 1000 is 500, counted from the frame's x of 10.
  EXPECT_EQ(viewTable[1]->winX, 10 + 500);
  EXPECT_EQ(viewTable[1]->winWidth, 500);
  EXPECT_EQ(viewTable[1]->winHeight, 600);
  masterFrame.stacked = 1;
  // The relative rectangles are not computed again; the same values are read with the axes
  // swapped. The 50000 that was a horizontal start now gives 300 of the height of 600, counted
  // from y = 20, and each view gets the full width.
  masterFrame.placeViews(0);
  EXPECT_EQ(viewTable[1]->winX, 10);
  EXPECT_EQ(viewTable[1]->winY, 20 + 300);
  EXPECT_EQ(viewTable[1]->winWidth, 1000);
  EXPECT_EQ(viewTable[1]->winHeight, 300);
}

TEST_F(TilingTest, AreaAndSpaceTexts) {
  masterFrame.screenWidth = 1280;
  masterFrame.screenHeight = 1024;
  // The text is x:y:width:height with an optional fifth number, which is 20 when left out. A size
  // of 100 by 100 is raised to 450 by 200, and a position off the screen is pulled back until the
  // area fits: 1280 - 900 = 380 and 1024 - 700 = 324.
  struct Case {
    const char *text;
    int result, x, y, w, h, extra;
  } cases[] = {
      {"10:10:900:700", 0, 10, 10, 900, 700, 20},
      {"10:10:900:700:5", 0, 10, 10, 900, 700, 5},
      {"10:10:100:100", 0, 10, 10, 450, 200, 20},
      {"10:10:900", 9, 0, 0, 0, 0, 0},
      {"5000:5000:900:700", 0, 380, 324, 900, 700, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    masterFrame.x = masterFrame.y = masterFrame.width = masterFrame.height = 0;
    ASSERT_EQ(masterFrame.parseArea(c.text), c.result);
    if (c.result) continue;
    EXPECT_EQ(masterFrame.x, c.x);
    EXPECT_EQ(masterFrame.y, c.y);
    EXPECT_EQ(masterFrame.width, c.w);
    EXPECT_EQ(masterFrame.height, c.h);
    EXPECT_EQ(masterFrame.areaExtra, c.extra);
    EXPECT_EQ(masterFrame.halfWidth, c.w / 2);
  }
  // With the trace switch the size is taken as it is.
  traceMode = 1;
  masterFrame.parseArea("10:10:100:100");
  traceMode = 0;
  EXPECT_EQ(masterFrame.width, 100);

  // Spaces are measured from the real work area, so the expected values below are derived from it
  // instead of being fixed numbers.
  masterFrame.readWorkArea();
  RECT wa = masterFrame.workArea;
  masterFrame.screenWidth = wa.right - wa.left;
  masterFrame.screenHeight = wa.bottom - wa.top;
  // With two numbers the first holds for top and bottom and the second for left and right, so
  // 20:40 takes 40 off the height and 80 off the width.
  ASSERT_EQ(masterFrame.parseSpace("20:40"), 0);
  EXPECT_EQ(masterFrame.y, wa.top + 20);
  EXPECT_EQ(masterFrame.x, wa.left + 40);
  EXPECT_EQ(masterFrame.width, wa.right - wa.left - 80);
  EXPECT_EQ(masterFrame.height, wa.bottom - wa.top - 40);
  int32_t t, r, b, l;
  masterFrame.getSpace(&t, &r, &b, &l);
  EXPECT_EQ(t, 20);
  EXPECT_EQ(r, 40);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(l, 40);
  // Four numbers run top, right, bottom, left: the height loses 10 + 30 and the width 20 + 40.
  EXPECT_EQ(masterFrame.parseSpace("10:20:30:40"), 0);
  EXPECT_EQ(masterFrame.height, wa.bottom - wa.top - 40);
  EXPECT_EQ(masterFrame.width, wa.right - wa.left - 60);
  EXPECT_EQ(masterFrame.parseSpace("100000"), 9);
  EXPECT_EQ(masterFrame.parseSpace("600:600"), 9) << "too small a rectangle";
}

TEST_F(FrameTest, FirstViewCreatesTheFrameWithItsMenu) {
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  HWND frame = masterFrame.frameWindow;
  ASSERT_NE(frame, nullptr);
  char title[100];
  GetWindowTextA(frame, title, sizeof title);
  EXPECT_STREQ(title, "Brelvin View");
  EXPECT_EQ(GetParent(v->window), frame);
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(v->winWidth, client.right);
  // The height of a view does not go below 100, even when the client area is lower.
  EXPECT_EQ(v->winHeight, client.bottom < 100 ? 100 : client.bottom);

  HMENU menu = GetMenu(frame);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  const char *popups[] = {"&File", "&Search", "&View", "&Help"};
  for (int i = 0; i < 4; ++i) {
    char text[100];
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, popups[i]);
  }
  struct Item {
    UINT id;
    const char *text;
  } items[] = {
      {2007, "Close Window\tEscape"},
      {2008, "Exit Brelvin View\tShift+Escape"},
      {2088, "Search, copy, hilight ...\tleft click on a word"},
      {2079, "Create global dictionary"},
      {2102, "Reset Views, Expand Middle\tDouble click on blank space"},
      {2168, "Toggle TAB size 20/30/...\tCtrl+Shift+TAB"},
      {2055, "How to goto line\tCtrl+G"},
      {2253, "Toggle miles/km\tF9"},
  };
  for (const Item &it : items) {
    char text[200];
    // A lookup by command also searches the submenus, so the item's popup need not be known.
    ASSERT_GT(GetMenuStringA(menu, it.id, text, sizeof text, MF_BYCOMMAND), 0) << it.id;
    EXPECT_STREQ(text, it.text);
  }
  // Separators count as items too, so these totals change with every line added to a popup.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 27);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 2)), 30);
}

TEST_F(FrameTest, UpdateMenuGraysTheAssistItems) {
  EXPECT_EQ(masterFrame.updateMenu(), 2) << "no frame window, no menu";
  ASSERT_NE(addView(), nullptr);
  HMENU search = GetSubMenu(GetMenu(masterFrame.frameWindow), 1);
  int32_t assist = settingsStore.getFlag(SET_ASSIST);
  settingsStore.setFlag(SET_ASSIST, 0);
  EXPECT_EQ(masterFrame.updateMenu(), 0);
  EXPECT_TRUE(GetMenuState(search, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(search, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(search, 2, MF_BYPOSITION) & MF_GRAYED);
  settingsStore.setFlag(SET_ASSIST, 1);
  masterFrame.updateMenu();
  EXPECT_FALSE(GetMenuState(search, 0, MF_BYPOSITION) & MF_GRAYED);
  settingsStore.setFlag(SET_ASSIST, assist);
  // Only the flag is cleared while the window stays, which separates result 1 from the 2 given
  // without a window.
  masterFrame.hasFrameWindow = 0;
  EXPECT_EQ(masterFrame.updateMenu(), 1);
  masterFrame.hasFrameWindow = 1;
}

TEST_F(FrameTest, ViewsTileTheClientArea) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(addView(), nullptr);
  RECT client;
  GetClientRect(masterFrame.frameWindow, &client);
  for (int i = 0; i < 3; ++i) {
    RECT r;
    GetWindowRect(viewTable[i]->window, &r);
    // GetWindowRect answers in screen coordinates, while the tiling counts from the client area of
    // the frame.
    POINT p{r.left, r.top};
    ScreenToClient(masterFrame.frameWindow, &p);
    // With a client width of 900 the second view starts at 33333 * 900 / 100000, cut to 299.
    EXPECT_EQ(p.x, static_cast<LONG>(33333LL * i * client.right / 100000)) << i;
    EXPECT_EQ(viewTable[i]->index, i);
  }
  // A new view in front renumbers the others.
  TextView *front = masterFrame.insertView(0);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(viewTable[0], front);
  // The three older views each moved up one slot, so the last one must now carry index 3.
  EXPECT_EQ(viewTable[3]->index, 3);
}

TEST_F(FrameTest, FrameSizeBecomesTheConfiguredSpace) {
  ASSERT_NE(addView(), nullptr);
  HWND frame = masterFrame.frameWindow;
  SetWindowPos(frame, nullptr, 30, 40, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  // Windows sends this message when the user ends a drag, not after SetWindowPos, so the test
  // sends it to have the new rectangle taken over.
  SendMessageA(frame, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(masterFrame.x, 30);
  EXPECT_EQ(masterFrame.y, 40);
  EXPECT_EQ(masterFrame.width, 700);
  char expected[60];
  // The order is top, right, bottom, left; right and bottom are the gaps between the frame and the
  // edges of the work area.
  snprintf(expected, sizeof expected, "40:%ld:%ld:30",
           static_cast<long>(masterFrame.workArea.right - 30 - 700),
           static_cast<long>(masterFrame.workArea.bottom - 40 - 500));
  EXPECT_STREQ(configFile.spaceText, expected);
  EXPECT_TRUE(configFile.isTouched(CONF_SPACE));
  EXPECT_TRUE(configFile.isTouched(CONF_AREA));
}

TEST_F(FrameTest, CloseOfTheFrameEndsTheProgram) {
  ASSERT_NE(addView(), nullptr);
  // Empties the queue first, so that the result of the second drain comes from the close.
  viewtest::drainMessages();
  SendMessageA(masterFrame.frameWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(viewtest::drainMessages());
}

}  // namespace
