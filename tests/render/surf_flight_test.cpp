#include "render/surf_flight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A view of 37 rows (page 33) over the given number of lines.
SurfViewState viewOf(int64_t lines, int64_t top = 0) {
  SurfViewState v;
  v.clientHeight = 600;
  v.textTop = 8;
  v.lineHeight = 16;
  v.nonTextRows = 3;
  v.lineCount = lines;
  v.topLine = top;
  return v;
}
constexpr int64_t kPage = (600 - 8) / 16 - 3 - 1;

class Surf : public testing::Test {
 protected:
  void SetUp() override { engine.reset(); }
  // One move by dy (and dx) from the last point, 50 ms after the last one.
  int move(SurfViewState &v, int32_t dx, int32_t dy, bool horizontal = false, int32_t sensitivity = 3) {
    now += 50;
    int32_t px = x, py = y;
    x += dx;
    y += dy;
    return engine.fly(v, x, y, px, py, now, horizontal, sensitivity, &warp);
  }
  SurfEngine engine;
  int32_t x = 400, y = 300;
  int64_t now = 100000;
  bool warp = false;
};

TEST_F(Surf, SpeedGrowsWithEveryStepUpToAPage) {
  SurfViewState v = viewOf(1000000, 0);
  int64_t expectedTop = 0;
  for (int n = 1; n <= 60; ++n) {
    double before = engine.vSpeed;
    ASSERT_EQ(move(v, 0, 2), 2);
    expectedTop += static_cast<int64_t>(before + 1);
    EXPECT_NEAR(engine.vSpeed, 0.02 * n + 0.0005 * n * (n - 1), 1e-9) << n;
  }
  EXPECT_EQ(v.topLine, expectedTop);
  EXPECT_TRUE(warp);
  // The first steps move one line each; long drags reach a page a step and stay there.
  for (int n = 0; n < 400; ++n) move(v, 0, 2);
  EXPECT_EQ(engine.vSpeed, static_cast<double>(kPage));
  int64_t top = v.topLine;
  move(v, 0, 2);
  EXPECT_EQ(v.topLine - top, kPage + 1);
  // Turning round starts again from one line.
  top = v.topLine;
  EXPECT_EQ(move(v, 0, -2), 2);
  EXPECT_EQ(v.topLine, top - 1);
  EXPECT_NEAR(engine.vSpeed, 0.02, 1e-9);
}

TEST_F(Surf, StopsAtBothEndsOfTheText) {
  // Up at the top: nothing.
  SurfViewState v = viewOf(500, 0);
  EXPECT_EQ(move(v, 0, -2), 0);
  EXPECT_EQ(v.topLine, 0);
  // Down to the end: the last lines and the non-text rows fill the page.
  for (int n = 0; n < 200; ++n) move(v, 0, 5);
  EXPECT_EQ(v.topLine, 500 + 3 - kPage);
  EXPECT_EQ(move(v, 0, 5), 0);
  // A short text never moves below 0.
  SurfViewState shortText = viewOf(10, 0);
  engine.reset();
  for (int n = 0; n < 5; ++n) EXPECT_EQ(move(shortText, 0, 5), 0);
  EXPECT_EQ(shortText.topLine, 0);
  // Up from near the top lands on 0.
  SurfViewState nearTop = viewOf(500, 3);
  engine.reset();
  for (int n = 0; n < 100; ++n) move(nearTop, 0, -5);
  for (int n = 0; n < 10; ++n) move(nearTop, 0, -5);
  EXPECT_EQ(nearTop.topLine, 0);
}

TEST_F(Surf, OnePixelEchoesWithin40MsAreIgnored) {
  SurfViewState v = viewOf(1000, 100);
  ASSERT_EQ(move(v, 0, 1), 2);
  int64_t top = v.topLine;
  // The echo back 10 ms later.
  now += 10 - 50;
  EXPECT_EQ(move(v, 0, -1), 0);
  EXPECT_EQ(v.topLine, top);
  EXPECT_EQ(engine.lastMoveTick, 0);
  // The same after 40 ms is a move.
  now += 40 - 50;
  EXPECT_EQ(move(v, 0, -1), 2);
  // A 1-pixel move the same way is no echo.
  now += 10 - 50;
  EXPECT_EQ(move(v, 0, -1), 2);
}

TEST_F(Surf, SensitivityDecidesTheAxis) {
  // Vertical: 3 px down after the first move opens the decision.
  SurfViewState v = viewOf(1000, 100);
  move(v, 0, 2, true);
  EXPECT_EQ(engine.state, SurfEngine::DECIDING);
  EXPECT_EQ(move(v, 0, 2, true), 0);
  EXPECT_EQ(engine.state, SurfEngine::DECIDING);
  EXPECT_EQ(move(v, 0, 1, true), 2);
  EXPECT_EQ(engine.state, SurfEngine::VERTICAL);
  // Horizontal: 3 px sideways and 2 down.
  SurfViewState h = viewOf(1000, 100);
  engine.reset();
  move(h, 1, 0, true);
  EXPECT_EQ(move(h, 3, 2, true), 2);
  EXPECT_EQ(engine.state, SurfEngine::HORIZONTAL);
  EXPECT_EQ(h.topLine, 100);
  EXPECT_EQ(h.shift, 1);
  // Without horizontal surf any vertical move flies vertically; sideways moves do nothing.
  SurfViewState plain = viewOf(1000, 100);
  engine.reset();
  EXPECT_EQ(move(plain, 5, 0), 0);
  EXPECT_EQ(move(plain, 3, 2), 2);
  EXPECT_EQ(engine.state, SurfEngine::VERTICAL);
}

TEST_F(Surf, HorizontalShiftStopsAt4096AndLeftEdgeEndsTheFlight) {
  SurfViewState v = viewOf(1000, 0);
  move(v, 2, 0, true);
  move(v, 3, 0, true);
  ASSERT_EQ(engine.state, SurfEngine::HORIZONTAL);
  int32_t lastStep = 0;
  for (int n = 0; n < 2000; ++n) {
    int32_t before = v.shift;
    move(v, 2, 0, true);
    if (v.shift != before) lastStep = v.shift - before;
  }
  EXPECT_GE(v.shift, 4096);
  EXPECT_LE(v.shift, 4096 + lastStep);
  EXPECT_EQ(move(v, 2, 0, true), 0);
  // Back to the left edge: shift 0, and the engine is idle again.
  for (int n = 0; n < 2000 && engine.state == SurfEngine::HORIZONTAL; ++n) move(v, -2, 0, true);
  EXPECT_EQ(v.shift, 0);
  EXPECT_EQ(engine.state, SurfEngine::IDLE);
}

TEST_F(Surf, PartnerLinesAndThePendingPress) {
  SurfViewState v = viewOf(100000, 1000);
  v.shiftHeld = 1;
  v.pressX = x;
  v.pressY = y;
  v.pressTick = now;
  v.pendingClick = 1;
  for (int n = 0; n < 30; ++n) {
    int64_t top = v.topLine;
    move(v, 0, 1);
    EXPECT_EQ(v.partnerLines, v.topLine - top);
  }
  EXPECT_EQ(v.pressTick, -1);
  EXPECT_EQ(v.pendingClick, -1);
  // Within 4 px and 500 ms of the press it still counts.
  SurfViewState near = viewOf(1000, 10);
  engine.reset();
  near.pressX = x;
  near.pressY = y;
  near.pressTick = now;
  near.pendingClick = 1;
  move(near, 0, 2);
  move(near, 0, 2);
  EXPECT_EQ(near.pressTick, now - 100);
  move(near, 0, 2);
  EXPECT_EQ(near.pressTick, -1);
}

}  // namespace
