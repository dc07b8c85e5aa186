// The paint helpers: named button sprites, hot-zone icons, colours, geometry, the scroll bar.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/config_file.h"
#include "config/settings_store.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "gui/paint/paint_helpers.h"
#include "render/position_sheet.h"
#include "gui/paint/view_menus.h"
#include "base/app_log.h"
#include "gui/frame/text_view.h"

namespace {

constexpr COLORREF kPaper = 0x123456;

bool logHas(const char *text) {
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

// The icon sheet replaced by one whose every opaque pixel tells its own place on the sheet, so a
// copied sprite shows where it came from.
class PaintHelpers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(settingsStore.allocate(), 0);
    ASSERT_EQ(settingsStore.init(), 0);
    clearMessageRing();
    ASSERT_EQ(rendertest::loadPositionSheet(), 0);
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 200, 200);
    old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(kPaper);
    RECT r = {0, 0, 200, 200};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    view.reset(new TextView());
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size);
  }
  // The sheet position a pixel was copied from; (-1, -1) for an untouched one.
  POINT source(int x, int y) {
    COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    if (c == kPaper) return POINT{-1, -1};
    return rendertest::sheetPlace(c);
  }

  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::unique_ptr<TextView> view;
};

TEST(ButtonSprites, NamesGiveSheetPositions) {
  struct Case {
    const char *name;
    int state;
    int rc;
    int32_t x, y;  // on the sheet, origin added
  } cases[] = {
      {"net1", 0, 0, 507, 263},     // fixed, whatever the origin
      {"net2", 1, 0, 507, 281},
      {"", 0, 0, 328, 427},         // the first empty entry: row 6, column 2
      {"case", 0, 0, 263, 245},
      {"case", 1, 0, 263, 263},     // pressed: 18 px lower
      {"clip", 0x100, 0, 463, 354}, // only the low byte presses
      {"lreload", 1, 0, 463, 408},
      {"sub1", 1, 0, 430, 409},     // rows 5 and 6 carry their state in the name
      {"hid1", 0, 0, 294, 427},
      {"bogus", 0, 9, 0, 0},
  };
  for (const Case &c : cases) {
    int32_t x = 0, y = 0;
    EXPECT_EQ(buttonSpriteOrigin(c.name, c.state, &x, &y), c.rc) << c.name;
    if (c.rc != 0) continue;
    EXPECT_EQ(x + spriteOrigin.x, c.x) << c.name;
    EXPECT_EQ(y + spriteOrigin.y, c.y) << c.name;
  }
}

TEST_F(PaintHelpers, ButtonsAreCopiedFromTheSheetAndPlaced) {
  HitRect rect;
  view->drawButton("case", 1, dc, 10, 20, &rect, 40);
  EXPECT_EQ(source(10, 20).x, 263);
  EXPECT_EQ(source(10, 20).y, 263);
  EXPECT_EQ(source(49, 34).x, 302);
  EXPECT_EQ(source(50, 20).x, -1);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(rect.bottom, 35);

  // A narrower button shows the middle of the sprite.
  view->drawButton("case", 0, dc, 10, 50, &rect, 30);
  EXPECT_EQ(source(10, 50).x, 268);
  EXPECT_EQ(source(39, 64).x, 297);
  EXPECT_EQ(source(40, 50).x, -1);
  EXPECT_EQ(rect.right, 40);

  // An unknown name draws nothing and leaves the rectangle alone.
  HitRect untouched;
  view->drawButton("bogus", 0, dc, 100, 100, &untouched, 40);
  EXPECT_TRUE(logHas("no button: bogus"));
  EXPECT_EQ(untouched.left, -1);
  EXPECT_EQ(source(100, 100).x, -1);
}

TEST_F(PaintHelpers, HotZoneIconsKeepTheirWidth) {
  PictureHotZone zone = {100, 200, 140, 240, 0, 0, "tip"};
  HitRect rect;
  int32_t height = zone.height() * 130 / 200;
  drawHotZoneIcon(dc, 5, 5, &zone, &rect, height);
  EXPECT_EQ(rect.right - rect.left, 40);
  EXPECT_EQ(rect.bottom - rect.top, height);
  EXPECT_EQ(source(5, 5).x, 100);
  EXPECT_EQ(source(44, 5).x, 139);
  EXPECT_EQ(source(45, 5).x, -1);
  EXPECT_GT(source(5, 5 + height - 1).y, 200 + height);  // stretched, not cut
  EXPECT_EQ(source(5, 5 + height).x, -1);
  // Height 0 keeps the zone's own height.
  drawHotZoneIcon(dc, 60, 60, &zone, &rect, 0);
  EXPECT_EQ(rect.bottom - rect.top, 40);
  EXPECT_EQ(source(60, 99).y, 239);
}

TEST(PaintColours, LightenMovesTowardWhite) {
  struct Case {
    COLORREF colour;
    int32_t percent;
    COLORREF expected;
  } cases[] = {
      {0x000000, 50, 0x7F7F7F},
      {0x102030, 0, 0x102030},
      {0x102030, 100, 0xFFFFFF},
      {0x0000FF, 50, 0x7F7FFF},
  };
  for (const Case &c : cases) EXPECT_EQ(lightenColor(c.colour, c.percent), c.expected) << c.percent;
}

TEST(PaintGeometry, RectanglesAndBlanks) {
  RECT model = {10, 20, 40, 25}, out = {};
  int32_t w = 0, h = 0;
  placeRectLike(&out, 5, 6, model, &w, &h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.top, 6);
  EXPECT_EQ(out.right, 35);
  EXPECT_EQ(out.bottom, 11);
  for (char c : {'\0', '\n', '\r', ' '}) EXPECT_TRUE(isBlankOrEnd(c)) << int(c);
  for (char c : {'\t', 'a', '.'}) EXPECT_FALSE(isBlankOrEnd(c)) << int(c);
}

TEST_F(PaintHelpers, ScrollBarPlacesItsRectangleAndThumb) {
  settingsStore.set(SET_SCROLLALL, 1);
  settingsStore.set(SET_ASSIST, 0);
  view->lineHeight = 16;
  view->clientWidth = 200;
  view->rows = 30;
  view->pos.topLine = 0;
  int32_t height = 190;
  view->drawScrollBar(dc, height);
  EXPECT_EQ(view->barLeft, 166);
  EXPECT_EQ(view->barRight, 192);
  EXPECT_EQ(view->barTop, 25 + 12);
  EXPECT_EQ(view->barBottom, height - 3 * 16 - 28 + 2);
  // A text shorter than the view: the thumb sits at the top.
  EXPECT_EQ(view->thumbRect.top, view->barTop);
  EXPECT_EQ(view->thumbRect.left, 166);
  EXPECT_EQ(view->thumbRect.bottom - view->thumbRect.top, 20);
  // The pieces come from the sheet, blended at half strength over what was there.
  EXPECT_NE(GetPixel(dc, 170, 30) & 0xFFFFFF, kPaper);

  // With the assistance bar the bar starts below its rows.
  settingsStore.set(SET_ASSIST, 1);
  view->drawScrollBar(dc, height);
  EXPECT_EQ(view->barTop, 2 * 16 + 25 + 12);
}

TEST_F(PaintHelpers, RoundedFrameMitresItsCorners) {
  struct Case {
    int x, y;
    int active;
    COLORREF expected;
  } cases[] = {
      {1, 0, 1, 0xAAAAAA},   // top edge
      {0, 1, 1, 0xCCCCCC},   // left edge: the corner splits along the diagonal
      {10, 2, 0, 0xAAAAAA},  // outer 3 px: the side's colour
      {10, 3, 1, 0xAAAAAA},  // inner 2 px: the same when active
      {10, 3, 0, 0xFFFFFF},  // ... white otherwise
      {30, 1, 1, 0xAAAAAA},  // between the corners
      {59, 30, 1, 0x666666},
      {30, 59, 1, 0x444444},
      {30, 30, 1, kPaper},   // inside stays
  };
  for (const Case &c : cases) {
    view->drawRoundedFrame(dc, 0, 0, 60, 60, 0xAAAAAA, 0xCCCCCC, 0x666666, 0x444444, c.active);
    EXPECT_EQ(GetPixel(dc, c.x, c.y) & 0xFFFFFF, c.expected) << c.x << "," << c.y;
  }
}

}  // namespace
