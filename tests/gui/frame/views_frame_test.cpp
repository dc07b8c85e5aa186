// Tiling several views: weights and borders, maximising one, switching the frame mode.
#include "views_fixture.h"

using viewstest::ViewsTest;
using viewtest::logHas;

namespace {

// Lays two or three views side by side in one frame and checks the numbers that place them.
// relRect holds a view's left edge and width as parts of 100000, and weight decides that width: it
// starts at 1000 and moves by 200 a step, one view gaining what its neighbour loses. Hence the
// tests watch both sides of a border. Maximising, the frame mode and the tiling direction all work
// on the same view objects, so shares, windows and widths are checked again after the way back.
class TilingViewsTest : public ViewsTest {};

// changeWeight returns 0 when the border moved and 1 when the step was refused. Its sign picks the
// neighbour that pays: -1 the left one, 1 the right one.
TEST_F(TilingViewsTest, WeightStepsAndTheirLimits) {
  addViews(3);
  EXPECT_EQ(view(0)->changeWeight(-1), 1) << "the first view has no left neighbour";
  EXPECT_EQ(view(2)->changeWeight(1), 1) << "the last view has no right neighbour";
  // Each step takes 200 from view 0: after step 3 view 1 has 1600 and view 0 has 400 left.
  for (int step = 1; step <= 5; ++step) {
    EXPECT_EQ(view(1)->changeWeight(-1), 0) << step;
    EXPECT_EQ(view(1)->weight, 1000 + 200 * step);
  }
  EXPECT_TRUE(logHas("[note] 1: inc own weight"));
  EXPECT_EQ(view(1)->changeWeight(-1), 1) << "the sixth step is refused at 2000";
  EXPECT_EQ(view(1)->weight, 2000);
  EXPECT_EQ(view(0)->relRect[2], 0) << "view 1 took all of its left neighbour's share";
}

TEST_F(TilingViewsTest, NoStepMakesANeighbourNegative) {
  addViews(3);
  // Four steps to the right take 800 from view 1, so 1000 becomes 200. The limits differ by
  // direction: this one stops with 200 left in the neighbour, while the step to the left below may
  // use up that last 200.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(view(0)->changeWeight(1), 0);
  EXPECT_EQ(view(1)->weight, 200);
  EXPECT_EQ(view(0)->changeWeight(1), 1) << "200 is the least weight";
  EXPECT_EQ(view(2)->changeWeight(-1), 0) << "view 1 shrinks to nothing";
  EXPECT_EQ(view(1)->relRect[2], 0);
  // The earlier steps may have logged setrelpos. With the log empty, its absence below shows that
  // the refused step placed nothing.
  clearMessageRing();
  EXPECT_EQ(view(2)->changeWeight(-1), 1) << "one more would make view 1 negative";
  EXPECT_EQ(view(2)->weight, 1200);
  EXPECT_FALSE(logHas("setrelpos"));
  // The weights are now 1800, 0 and 1200. The row must still join without a gap at the empty view
  // 1 and must not run past the frame's right edge.
  int64_t right = view(2)->relRect[0] + view(2)->relRect[2];
  EXPECT_LE(right, 100000);
  EXPECT_EQ(view(2)->relRect[0], view(1)->relRect[0] + view(1)->relRect[2]);
}

TEST_F(TilingViewsTest, BorderClicksResize) {
  settingsStore.setFlag(SET_ONECLICKRESIZE, 1);
  addViews(2);
  TextView *v = view(1);
  int32_t cols = v->columns, rows = v->rows;
  int32_t y = v->textTop + v->lineHeight * 2;
  // The result is 1 for a resize, 0 for a click that is not used as one, and 9 for a row beyond
  // the view.
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, rows + 11, 0, cols), 9) << "far below";
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, 2, 0, cols), 1);
  EXPECT_EQ(v->weight, 1200) << "the first columns move the left border";
  // Button up counts as well as button down. View 0 grows by 200 here, which brings view 1 from
  // 1200 back to 1000.
  EXPECT_EQ(view(0)->onBorderClick(WM_LBUTTONUP, 5, y, 2, view(0)->columns - 1,
                                   view(0)->columns),
            1);
  EXPECT_EQ(v->weight, 1000) << "the last columns move the right border";
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, 2, cols / 2, cols), 0);
  settingsStore.setFlag(SET_ONECLICKRESIZE, 0);
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, 2, 0, cols), 0);
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, rows - 1, 0, cols), 1)
      << "the mask lines always resize";
  masterFrame.stacked = 1;
  EXPECT_EQ(v->onBorderClick(WM_LBUTTONDOWN, 5, y, rows - 1, 0, cols), 0);
  masterFrame.stacked = 0;
}

TEST_F(TilingViewsTest, MaximisingHidesTheOthers) {
  addViews(3);
  view(1)->toggleMaximize(0);
  EXPECT_EQ(view(1)->relRect[2], 100000);
  EXPECT_TRUE(view(0)->hidden);
  EXPECT_TRUE(view(2)->hidden);
  EXPECT_FALSE(IsWindowVisible(view(0)->window));
  EXPECT_TRUE(IsWindowVisible(view(1)->window));
  // The call goes to a hidden view, yet it undoes the maximising of view 1 and all three get their
  // third back.
  view(0)->raiseViews(1);
  EXPECT_FALSE(view(1)->maximised) << "raising restores a maximised view";
  EXPECT_FALSE(view(0)->hidden);
  EXPECT_TRUE(IsWindowVisible(view(2)->window));
  EXPECT_EQ(view(1)->relRect[2], 33333);
}

TEST_F(TilingViewsTest, FrameModeSwitchAndBack) {
  addViews(2);
  configFile.clip.autoAppend = 1;
  ASSERT_EQ(setClipViewer(), 0);
  // Cleared so that the touched mark found below can only come from the switch.
  configFile.clearTouched();
  masterFrame.setFrameMode(0);
  EXPECT_FALSE(masterFrame.isMasterMode());
  EXPECT_EQ(masterFrame.frameWindow, nullptr);
  for (int i = 0; i < 2; ++i) {
    HWND w = view(i)->window;
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(GetParent(w), nullptr);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_CAPTION) << "isolated views have borders";
  }
  EXPECT_EQ(view(0)->innerWidth, view(0)->winWidth - 20);
  EXPECT_TRUE(configFile.isTouched(CONF_FRAMEMODE));
  EXPECT_EQ(clipViewerWindow, view(0)->window) << "the new first window is the viewer";
  EXPECT_EQ(configFile.clip.autoAppend, 1) << "the automation stays on";
  EXPECT_FALSE(logHas("clipboard automation deactivated"));

  // The same call with 0 leads back: the argument does not name the mode to enter, the call flips
  // the current one.
  masterFrame.setFrameMode(0);
  EXPECT_TRUE(masterFrame.isMasterMode());
  ASSERT_NE(masterFrame.frameWindow, nullptr);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetParent(view(i)->window), masterFrame.frameWindow);
  EXPECT_EQ(view(0)->innerWidth, view(0)->winWidth);
  EXPECT_EQ(clipViewerWindow, view(0)->window);
  EXPECT_EQ(configFile.clip.autoAppend, 1);
}

TEST_F(TilingViewsTest, TilingDirectionFlips) {
  addViews(2);
  int32_t width = view(0)->winWidth;
  masterFrame.toggleTiling();
  EXPECT_EQ(masterFrame.stacked, 1);
  EXPECT_GT(view(0)->winWidth, width) << "stacked views are as wide as the frame";
  EXPECT_EQ(view(1)->winX, view(0)->winX);
  masterFrame.toggleTiling();
  EXPECT_EQ(masterFrame.stacked, 0);
  EXPECT_EQ(view(0)->winWidth, width);
  EXPECT_TRUE(TextView::isTwoOrThreeViews());
}

}  // namespace
