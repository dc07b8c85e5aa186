// Surf scrolling in a view window: the left button dragged over blank text.
#include <windowsx.h>

#include <vector>

#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/search/search_view_support.h"

namespace {

using searchtest::fakeNow;

int heldMods = 0;
SHORT shiftState(int key) { return key == VK_SHIFT && heldMods ? static_cast<SHORT>(0x8000) : 0; }

class SurfTest : public searchtest::SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    keyStateHook = shiftState;
    heldMods = 0;
    leftButtonDown = rightButtonDown = 0;
    lastMenuSelectTick = 0;
    v = open({{"long.txt", searchtest::lines(2000, "surfed line")}});
    ASSERT_NE(v, nullptr);
    v->setActive(1);
    v->pos.topLine = 100;
    // As if a menu choice were still on its way: no pointer warps, which would reach the
    // window tests running beside this one. The warp has a test of its own.
    lastMenuSelectTick = fakeNow() + 1000000000;
    x = v->textLeft + 40 * v->charWidth;
    y = v->textTop + 10 * v->lineHeight;
  }
  void TearDown() override {
    keyStateHook = nullptr;
    cursorPosHook = nullptr;
    heldMods = 0;
    lastMenuSelectTick = 0;
    SearchViewTest::TearDown();
  }
  void send(UINT msg, WPARAM wp, int32_t px, int32_t py) {
    SendMessageA(v->window, msg, wp, MAKELPARAM(px, py));
  }
  // The mouse comes to the point, presses, and drags on by dy in steps 20 ms apart.
  void drag(int steps, int32_t dy) {
    send(WM_MOUSEMOVE, 0, x, y);
    send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    for (int i = 0; i < steps; ++i) {
      fakeNow() += 20;
      send(WM_MOUSEMOVE, MK_LBUTTON, v->mouseX, v->mouseY + dy);
    }
  }
  POINT screenPoint(int32_t px, int32_t py) {
    POINT p{px, py};
    ClientToScreen(v->window, &p);
    return p;
  }

  TextView *v = nullptr;
  int32_t x = 0, y = 0;
};

TEST_F(SurfTest, DragDownScrollsFasterTheLongerItGoes) {
  drag(1, 10);
  EXPECT_EQ(v->pos.topLine, 101u);
  EXPECT_EQ(v->surf.state, SurfEngine::VERTICAL);
  drag(40, 10);
  uint32_t after40 = v->pos.topLine;
  // 41 steps: one line each until the speed reaches 1 (step 32), two lines each from then on.
  EXPECT_GT(after40, 101u + 40u);
  send(WM_LBUTTONUP, 0, v->mouseX, v->mouseY);
  EXPECT_EQ(v->surf.state, SurfEngine::IDLE);
  // A new drag starts slowly again.
  drag(1, 10);
  EXPECT_EQ(v->pos.topLine, after40 + 1);
}

// Where the program put the pointer, for the test that checks it: the real pointer is the
// display's, and other test programs move it too.
std::vector<POINT> &pointerMoves() {
  static std::vector<POINT> moves;
  return moves;
}
void recordPointer(int px, int py) { pointerMoves().push_back(POINT{px, py}); }

TEST_F(SurfTest, ThePointerIsPutBackAfterEveryStep) {
  cursorPosHook = recordPointer;
  pointerMoves().clear();
  lastMenuSelectTick = 0;
  send(WM_MOUSEMOVE, 0, x, y);
  send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  fakeNow() += 20;
  send(WM_MOUSEMOVE, MK_LBUTTON, x, y + 12);
  ASSERT_EQ(pointerMoves().size(), 1u);
  POINT want = screenPoint(x, y);
  EXPECT_EQ(pointerMoves()[0].x, want.x);
  EXPECT_EQ(pointerMoves()[0].y, want.y);
  EXPECT_EQ(v->mouseX, x);
  EXPECT_EQ(v->mouseY, y);
  // The flight consumed the press: the release is no click.
  EXPECT_EQ(v->pressTick, -1);
  // Right after a menu selection the pointer stays where it is.
  pointerMoves().clear();
  lastMenuSelectTick = fakeNow();
  fakeNow() += 20;
  send(WM_MOUSEMOVE, MK_LBUTTON, x, y + 12);
  EXPECT_TRUE(pointerMoves().empty());
  EXPECT_EQ(v->mouseY, y + 12);
  cursorPosHook = nullptr;
}

TEST_F(SurfTest, ShiftScrollsThePartnerByTheSameLines) {
  TextView *partner = addView();
  ASSERT_NE(partner, nullptr);
  partner->pos.topLine = 500;
  v->setActive(1);
  heldMods = 1;
  drag(40, 10);
  heldMods = 0;
  EXPECT_GT(v->pos.topLine, 140u);
  EXPECT_EQ(partner->pos.topLine, 500u + (v->pos.topLine - 100u));
}

TEST_F(SurfTest, OnlyTheActiveViewSurfs) {
  v->setActive(0);
  drag(5, 10);
  EXPECT_EQ(v->pos.topLine, 100u);
}

}  // namespace
