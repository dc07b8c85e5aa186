// The view's menus in a memory device context, the hot-zone table, popup icons, hit rectangles
// and the spot line's block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "gui/paint/view_menus.h"
#include "text/char_classes.h"
#include "base/app_log.h"
#include "text/text_store.h"
#include "text/text_test_support.h"
#include "gui/frame/text_view.h"

namespace {

using texttest::logged;

// Checks the menus by laying them out at a fixed anchor and comparing rectangles, hits and drawn
// pixels, then the hot zones, popup icons, hit rectangles and spot block. Menu sizes depend on the
// font, so expected values are derived from text measured in the same device context. For the open
// and clip menus, layout sets the rectangles, the open flag decides whether itemAt finds anything,
// and a hit can close the menu. Their item numbers start at 1 with 0 for none, while the edit mode
// menu counts from 0 and gives -1 for none.
constexpr int kSize = 500;

class ViewMenus : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, since the memory context alone would give a
    // monochrome one and the grey boxes could not be checked.
    bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
    old = SelectObject(dc, bitmap);
    RECT r = {0, 0, kSize, kSize};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    small = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    large = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  }
  void TearDown() override {
    // The bitmap has to be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(small);
    DeleteObject(large);
  }
  // Measures a line of text in the given font, with a floor of 10 px, and selects the previous
  // font again so that later drawing is not affected.
  int32_t textHeight(HFONT font) {
    HGDIOBJ was = SelectObject(dc, font);
    SIZE s;
    GetTextExtentPoint32A(dc, "load folder", 11, &s);
    SelectObject(dc, was);
    return s.cy > 10 ? s.cy : 10;
  }
  bool dark(int32_t x, int32_t y) {
    COLORREF c = GetPixel(dc, x, y);
    // Each channel must be below 128, so the 240 grey of a menu box counts as light. Outside the
    // bitmap GetPixel gives CLR_INVALID, whose channels are 255, which is light too.
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
  }
  // The first column from left to right with a dark pixel between the two rows, -1 for none.
  int32_t firstDarkColumn(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    for (int32_t x = left; x < right; ++x)
      for (int32_t y = top; y < bottom; ++y)
        if (dark(x, y)) return x;
    return -1;
  }
  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  HFONT small = nullptr, large = nullptr;
};

TEST_F(ViewMenus, OpenMenuLeavesOutTheUrlItems) {
  OpenMenu menu;
  menu.layout(250, 40, false, dc, small);
  const int32_t H = textHeight(small) + 6;
  // Slot 0 stays unused so that the index equals the item number, one more than the place in
  // items.
  const MenuRect *r[12];
  for (int i = 1; i <= 11; ++i) r[i] = &menu.items[i - 1].rect;
  // Short texts are narrower than 100 px: every column item is 100 + 6 + 4 wide.
  EXPECT_EQ(r[1]->left, 250 - 100 - 13);
  // The left column runs from 137 to 247 and the right one starts at 257, which leaves 10 px
  // around the anchor at 250.
  EXPECT_EQ(r[1]->right - r[1]->left, 110);
  EXPECT_EQ(r[1]->top, 46);
  EXPECT_EQ(r[1]->bottom - r[1]->top, H + 4);
  EXPECT_EQ(r[6]->left, 257);
  EXPECT_EQ(r[6]->right - r[6]->left, 110);
  EXPECT_EQ(r[6]->top, r[1]->top);
  for (int i : {3, 8}) EXPECT_FALSE(r[i]->present()) << i;
  for (int i : {2, 4, 5, 7, 9, 10}) {
    // Items 1 to 5 share the left column's edges and 6 to 10 those of the right column.
    EXPECT_EQ(r[i]->left, r[i < 6 ? 1 : 6]->left) << i;
    EXPECT_EQ(r[i]->right, r[i < 6 ? 1 : 6]->right) << i;
    EXPECT_EQ(r[i]->bottom - r[i]->top, H) << i;
  }
  EXPECT_EQ(r[2]->top, r[1]->bottom + 6);
  // Item 3 is absent and takes no room, so item 4 follows item 2 after the usual 6 px.
  EXPECT_EQ(r[4]->top, r[2]->bottom + 6);
  EXPECT_EQ(r[9]->top, r[7]->bottom + 6);
  EXPECT_EQ(r[9]->top, r[4]->top);
  EXPECT_EQ(r[11]->left, r[1]->left);
  // The last item spans both columns, here from 137 to 367.
  EXPECT_EQ(r[11]->right, r[6]->right);
  EXPECT_EQ(r[11]->top, r[5]->bottom + 6);
  EXPECT_EQ(r[11]->bottom - r[11]->top, H);
  EXPECT_STREQ(menu.items[0].text, "load folder");
  EXPECT_STREQ(menu.items[10].text, "filters and options");
}

TEST_F(ViewMenus, LongTextsWidenBothColumns) {
  OpenMenu menu;
  menu.layout(250, 40, true, dc, large);
  EXPECT_STREQ(menu.items[10].text, "configure loading filters and options");
  HGDIOBJ was = SelectObject(dc, large);
  int32_t widest = 0;
  // Only the ten column items are measured. The last item has the width of both columns and does
  // not widen them.
  for (int i = 0; i < 10; ++i) {
    SIZE s;
    GetTextExtentPoint32A(dc, menu.items[i].text, static_cast<int>(strlen(menu.items[i].text)), &s);
    widest = s.cx > widest ? s.cx : widest;
  }
  SelectObject(dc, was);
  // At 100 px or less the minimum width would apply, and the checks below would not show that the
  // text sets the width.
  ASSERT_GT(widest, 100);
  EXPECT_EQ(menu.items[0].rect.left, 250 - widest - 13);
  EXPECT_EQ(menu.items[0].rect.right - menu.items[0].rect.left, widest + 10);
  EXPECT_EQ(menu.items[5].rect.right - menu.items[5].rect.left, widest + 10);
}

TEST_F(ViewMenus, OpenMenuHitsIncludeEdgesAndNeverTheMissingItems) {
  OpenMenu menu;
  menu.layout(250, 40, false, dc, small);
  const MenuRect &four = menu.items[3].rect;
  EXPECT_EQ(menu.itemAt(four.left, four.top, false), 0);  // closed
  menu.open = 1;
  // The corners are tried exactly and one pixel outside. The point (0, 0) must miss although an
  // absent item could have an all-zero rectangle whose edges would include it.
  struct Case {
    int32_t x, y;
    int item;
  } cases[] = {
      {four.left, four.top, 4},      {four.right, four.bottom, 4}, {four.left - 1, four.top, 0},
      {four.right + 1, four.top, 0}, {four.left, four.top - 1, 0}, {0, 0, 0},  // an empty item
      {menu.items[10].rect.right, menu.items[10].rect.bottom, 11},
      {menu.items[5].rect.left, menu.items[5].rect.top, 6},
  };
  for (const Case &c : cases) EXPECT_EQ(menu.itemAt(c.x, c.y, false), c.item) << c.x << "," << c.y;
  // The lookups above passed false as the last argument, so even their hits left the menu open.
  // With true, a hit closes it.
  EXPECT_TRUE(menu.open);
  EXPECT_EQ(menu.itemAt(four.left - 1, four.top, true), 0);
  EXPECT_TRUE(menu.open);  // a miss keeps it open
  EXPECT_EQ(menu.itemAt(four.left, four.top, true), 4);
  EXPECT_FALSE(menu.open);
}

TEST_F(ViewMenus, MenusCloseOnlyWhenTheMouseIsWellAway) {
  OpenMenu open;
  open.layout(250, 40, false, dc, small);
  ClipUrlMenu clip;
  clip.layout(250, 40, dc, small);
  // The three rectangles give a menu's outline: the first item its left edge, the right one its
  // right edge and the last one its bottom. The flag pointer lets one loop open and inspect either
  // menu.
  struct Box {
    const char *name;
    MenuRect first, right, last;
    std::function<bool(int32_t, int32_t)> leave;
    uint8_t *flag;
  } boxes[] = {
      {"open", open.items[0].rect, open.items[5].rect, open.items[10].rect,
       [&](int32_t x, int32_t y) { return open.closeIfLeft(x, y, 30); }, &open.open},
      {"clip", clip.items[0].rect, clip.items[1].rect, clip.items[3].rect,
       [&](int32_t x, int32_t y) { return clip.closeIfLeft(x, y, 30); }, &clip.open},
  };
  for (Box &b : boxes) {
    // Both middle values lie within the menu, so each case leaves it in one direction only.
    int32_t midY = b.first.top + 2, midX = b.first.right;
    // Left, right and bottom allow 10 px: 10 away stays open and 11 closes. The top is the value
    // 30 passed to closeIfLeft and has no allowance, so 29 already closes.
    struct Case {
      int32_t x, y;
      bool closes;
    } cases[] = {
        {b.first.left - 10, midY, false}, {b.first.left - 11, midY, true},
        {b.right.right + 10, midY, false}, {b.right.right + 11, midY, true},
        {midX, 30, false},                 {midX, 29, true},
        {midX, b.last.bottom + 10, false}, {midX, b.last.bottom + 11, true},
    };
    for (const Case &c : cases) {
      *b.flag = 1;
      EXPECT_EQ(b.leave(c.x, c.y), c.closes) << b.name << " " << c.x << "," << c.y;
      EXPECT_EQ(*b.flag, c.closes ? 0 : 1) << b.name;
    }
    *b.flag = 0;
    // A closed menu reports false even far outside, so a caller sees the closing only once.
    EXPECT_FALSE(b.leave(b.first.left - 100, midY)) << b.name;  // already closed
  }
}

TEST_F(ViewMenus, ClipUrlMenuHasTwoRows) {
  ClipUrlMenu menu;
  menu.layout(250, 40, dc, small);
  const MenuRect &one = menu.items[0].rect, &two = menu.items[1].rect, &three = menu.items[2].rect,
                 &four = menu.items[3].rect;
  // All four items share this width. With the minimum of 100 the first column would run from 137
  // to 247, 10 px before the second at 257.
  const int32_t w = one.right - one.left - 10;  // its widest text
  EXPECT_GE(w, 100);
  EXPECT_EQ(one.left, 250 - w - 13);
  EXPECT_EQ(two.left, 257);
  EXPECT_EQ(two.right - two.left, w + 10);
  EXPECT_EQ(two.top, one.top);
  EXPECT_EQ(two.bottom, one.bottom);
  for (const MenuRect *below : {&three, &four}) {
    EXPECT_EQ(below->top, one.bottom + 6);
    EXPECT_EQ(below->bottom - below->top, textHeight(small) + 6);
  }
  EXPECT_EQ(three.left, one.left);
  EXPECT_EQ(three.right, one.right);
  EXPECT_EQ(four.left, two.left);
  EXPECT_EQ(four.right, two.right);
  EXPECT_STREQ(menu.items[3].text, "stop asking");
  menu.open = 1;
  EXPECT_EQ(menu.itemAt(four.right, four.bottom, true), 4);
  EXPECT_FALSE(menu.open);
}

TEST_F(ViewMenus, DrawnItemsAreGreyBoxesWithTheirText) {
  OpenMenu menu;
  menu.layout(250, 40, false, dc, small);
  menu.open = 1;
  menu.draw(dc, small, false);
  const MenuRect &one = menu.items[0].rect;
  EXPECT_EQ(GetPixel(dc, one.left - 4, one.top - 3), RGB(0, 0, 0));
  // The black frame ends 3 px right of the item; the pixel after it must still be the white
  // background.
  EXPECT_EQ(GetPixel(dc, one.right + 3, one.bottom), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, one.right + 4, one.bottom), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, one.left - 2, one.top - 1), RGB(240, 240, 240));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));  // nothing for the empty items
  // Narrow layout: column texts start 6 px in, the last item is centred.
  int32_t x = firstDarkColumn(one.left, one.right, one.top + 1, one.bottom - 1);
  EXPECT_GE(x, one.left + 6);
  EXPECT_LE(x, one.left + 8);
  const MenuRect &last = menu.items[10].rect;
  // The last item spans two columns, so its centred text begins well to the right, unlike the
  // column texts that start near the edge.
  EXPECT_GT(firstDarkColumn(last.left, last.right, last.top + 1, last.bottom - 1), last.left + 40);

  RECT all = {0, 0, kSize, kSize};
  // The first drawing is wiped because its text near the left edge would be found before the text
  // now drawn further in.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  menu.draw(dc, small, true);
  EXPECT_GT(firstDarkColumn(one.left, one.right, one.top + 1, one.bottom - 1), one.left + 15);
}

TEST(EditModeMenu, MarksFollowTheReleaseState) {
  EditModeMenu menu;
  // Starts at 7 to show that a click on a closed menu still overwrites the output with 0.
  int32_t out = 7;
  EXPECT_EQ(menu.click(15, 15, &out), -1);  // closed
  EXPECT_EQ(out, 0);
  EXPECT_EQ(menu.itemAt(15, 15), -1);
  // The values are left, right, top and bottom. Item 2 gets rows 50 to 60, so (20, 60) is its last
  // corner, and item 5 gets rows 110 to 120.
  for (int i = 0; i < 9; ++i) menu.setItemRect(i, MenuRect{10, 20, 10 + i * 20, 20 + i * 20});
  menu.setItemRect(9, MenuRect{0, 500, 0, 500});  // no tenth item
  // Setting the rectangles has opened the menu; nothing else did.
  EXPECT_TRUE(menu.open);
  EXPECT_EQ(menu.itemAt(20, 60), 2);
  EXPECT_EQ(menu.itemAt(21, 60), -1);
  EXPECT_STREQ(menu.items[8].text, "continue recent edit");

  EXPECT_EQ(menu.click(15, 55, &out), 2);
  EXPECT_EQ(menu.click(15, 115, &out), 5);
  EXPECT_EQ(menu.isPressed(2), 0);  // pressing moves the mark
  EXPECT_EQ(menu.isPressed(5), 1);
  EXPECT_EQ(menu.click(300, 300, &out), -1);
  EXPECT_EQ(menu.isPressed(5), 0);  // and a miss clears it

  // Two presses leave the mark on item 5 alone, ready for the release below.
  menu.click(15, 55, &out);
  menu.click(15, 115, &out);
  // In this state a click removes the mark of the item it hits instead of setting one, and a miss
  // leaves all marks as they are.
  menu.releaseState = 1;
  EXPECT_EQ(menu.click(15, 115, &out), 5);
  EXPECT_EQ(menu.isPressed(5), 0);
  EXPECT_EQ(menu.isPressed(2), 0);
  menu.pressed[3] = 1;
  EXPECT_EQ(menu.click(300, 300, &out), -1);
  EXPECT_EQ(menu.isPressed(3), 1);  // releasing keeps the other marks
  // Numbers outside the nine items count as not pressed.
  EXPECT_EQ(menu.isPressed(9), 0);
  EXPECT_EQ(menu.isPressed(-1), 0);

  // This clears the release state and the marks but leaves the menu open; the rectangles are
  // removed separately by clearRects.
  menu.reset();
  EXPECT_EQ(menu.releaseState, 0);
  EXPECT_EQ(menu.isPressed(3), 0);
  EXPECT_TRUE(menu.open);
  menu.clearRects();
  EXPECT_EQ(menu.itemAt(10, 20), -1);
}

TEST(HotZones, TheTableCoversIdsZeroTo58) {
  clearMessageRing();
  for (int32_t id = 0; id < 59; ++id) {
    const PictureHotZone *zone = findHotZone(id);
    ASSERT_NE(zone, nullptr) << id;
    EXPECT_GT(zone->width(), 0) << id;
    EXPECT_GT(zone->height(), 0) << id;
    EXPECT_LE(zone->x2, 800) << id;
    EXPECT_LE(zone->y2, 800) << id;
    EXPECT_NE(zone->tooltip[0], '\0') << id;
  }
  EXPECT_FALSE(logged("wrong resid"));
  // The first numbers past either end give null and leave a log line.
  for (int32_t id : {59, -1}) {
    EXPECT_EQ(findHotZone(id), nullptr);
    EXPECT_TRUE(logged("wrong resid " + std::to_string(id))) << id;
  }
  EXPECT_EQ(findHotZone(54)->width(), 705);
  EXPECT_STREQ(findHotZone(54)->tooltip, "dashboard");
  EXPECT_STREQ(findHotZone(28)->tooltip, "Next search result (F3)");
  // An end below the start is the size itself.
  PictureHotZone odd = {30, 40, 12, 9, 0, 0, ""};
  // The ends 12 and 9 lie below the starts 30 and 40. Subtracting would give -18 and -31, so the
  // ends are taken as width and height.
  EXPECT_EQ(odd.width(), 12);
  EXPECT_EQ(odd.height(), 9);
}

TEST(PopupIcons, TakeTheirSizeFromTheHotZone) {
  PopupIcon icon(10, 20, 27);
  EXPECT_EQ(icon.width, 25);
  EXPECT_EQ(icon.height, 21);
  // The right edge is 10 + 25 and the bottom 20 + 21. Both edges count as inside, so x = 35 hits
  // and 36 misses.
  EXPECT_EQ(icon.right(), 35);
  EXPECT_EQ(icon.bottom(), 41);
  EXPECT_EQ(icon.state, 0);
  struct Case {
    int32_t x, y;
    bool inside;
  } cases[] = {{35, 41, true}, {36, 41, false}, {10, 20, true}, {9, 20, false}, {35, 42, false}};
  for (const Case &c : cases) EXPECT_EQ(icon.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  icon.word1 = 5;
  icon.clear();
  // Looking at the raw bytes covers every field at once, including the place and size the
  // constructor filled in.
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&icon);
  for (size_t i = 0; i < sizeof icon; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(HitRects, EdgesAreInside) {
  HitRect r;
  r.left = 10;
  r.right = 20;
  r.top = 30;
  r.bottom = 40;
  // With both edges inside, 10 to 20 covers 11 columns; 20 hits and 21 misses.
  struct Case {
    int32_t x, y;
    bool inside;
  } cases[] = {{10, 30, true}, {20, 40, true}, {9, 30, false},
               {21, 35, false}, {15, 29, false}, {15, 41, false}};
  for (const Case &c : cases) EXPECT_EQ(inHitRect(c.x, c.y, r), c.inside) << c.x << "," << c.y;
}

TEST(SpotBlock, LooksUpTheSpotLineUnlessCached) {
  codePageClasses.init(1252);
  clearMessageRing();
  auto store = std::make_unique<TextStore>();
  ASSERT_EQ(store->addText(":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n"
                           ":file:\na.txt\none\ntwo\n\n"
                           ":file:\nb.txt\nthree\n\n"),
            0);
  ASSERT_EQ(store->finish(), 0);
  TextBlock *b = store->blockAt(store->blockCount() - 1);
  ASSERT_STREQ(b->fileName(), "b.txt");
  auto pos = std::make_unique<ViewPosition>();
  pos->spotLine = b->firstLine;
  EXPECT_EQ(pos->spotBlock(*store, true), b);
  pos->spotLine = 0;
  EXPECT_EQ(pos->spotBlock(*store, true), b);  // cached
  EXPECT_NE(pos->spotBlock(*store, false), b);
  EXPECT_FALSE(logged("missing text struct"));

  pos->spotLine = 100000;
  const TextBlock *none = pos->spotBlock(*store, false);
  // Even a line past the end yields a block and not null; the failure shows only in the log.
  EXPECT_NE(none, nullptr);
  EXPECT_TRUE(logged("fatal: missing text struct for line 100000"));
}

}  // namespace
