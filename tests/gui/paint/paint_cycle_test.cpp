// The view paint on the test display: its bitmaps and their failures, the bands under the rows,
// the row limits and the help-picture slices, read back from the view's back buffer.
#include <memory>
#include <vector>

#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "render/pictures.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/overlays.h"
#include "gui/paint/view_paint.h"
#include "gui/paint/buttons.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;

extern int32_t activeBookmarkSet;
extern uint8_t bookmarksHidden;

namespace {

int32_t deskWidth = 1000, deskHeight = 900;
void fixedDesktop(int32_t *w, int32_t *h) {
  *w = deskWidth;
  *h = deskHeight;
}
HBITMAP noBitmap(HDC, int32_t, int32_t) { return nullptr; }

class PaintTest : public FrameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(settingsStore.allocate(), 0);
    ASSERT_EQ(settingsStore.init(), 0);
    settingsStore.set(SET_ASSIST, 0);
    // A fixed-pitch main font without smoothing: cells are character-wide and glyph pixels
    // have exactly the text colour.
    savedMainFont = mainfont;
    mainfont = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                           "Courier New");
    FrameTest::SetUp();
    if (!iconSheet.hdc) {
      ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
    }
    deskWidth = 1000;
    deskHeight = 900;
    desktopSizeHook = fixedDesktop;
  }
  void TearDown() override {
    desktopSizeHook = nullptr;
    cacheBitmapHook = nullptr;
    activeBookmarkSet = -1;
    FrameTest::TearDown();
    DeleteObject(mainfont);
    mainfont = savedMainFont;
  }
  HFONT savedMainFont = nullptr;
  TextView *paintedView() {
    TextView *v = addView();
    if (!v) return nullptr;
    for (int32_t r = 0; r < kScreenRows; ++r) {
      v->setRowText(r, "", 0, 0);
      v->setRowAttrs(r, "", 0);
    }
    return v;
  }
  static int paint(TextView *v) { return v->paint(v->window, v->textLeft, v->textTop); }
  static COLORREF pixel(TextView *v, int32_t x, int32_t y) { return viewtest::backPixel(v, x, y); }
  // Pixels of a colour in text cell (column, row) of the back buffer.
  static int cellCount(TextView *v, int32_t column, int32_t row, COLORREF colour) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, v->backBitmap);
    int n = 0;
    int32_t x = v->textLeft + column * v->charWidth, y = v->textTop + row * v->lineHeight;
    for (int32_t j = y; j < y + v->lineHeight; ++j)
      for (int32_t i = x; i < x + v->charWidth; ++i)
        if ((GetPixel(dc, i, j) & 0xFFFFFF) == colour) ++n;
    SelectObject(dc, old);
    DeleteDC(dc);
    return n;
  }
};

TEST_F(PaintTest, HiddenViewOnlyValidates) {
  TextView *a = paintedView();
  TextView *b = paintedView();
  ASSERT_TRUE(a && b);
  b->maximised = 1;
  ASSERT_TRUE(a->isHiddenByMaximize());
  a->releasePaintObjects();
  a->charWidth = 0;
  InvalidateRect(a->window, nullptr, FALSE);
  EXPECT_EQ(paint(a), 0);
  EXPECT_EQ(a->backBitmap, nullptr);
  EXPECT_EQ(a->charWidth, 0);
  EXPECT_FALSE(GetUpdateRect(a->window, nullptr, FALSE));
}

TEST_F(PaintTest, FirstPaintMeasuresTheFonts) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  int32_t cw = v->charWidth, lh = v->lineHeight;
  ASSERT_GT(cw, 0);
  v->charWidth = 0;
  v->lineHeight = 0;
  EXPECT_EQ(paint(v), 0);
  EXPECT_EQ(v->charWidth, cw);
  EXPECT_EQ(v->lineHeight, lh);
}

TEST_F(PaintTest, BitmapsFollowTheDesktop) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  for (int cache : {1, 0}) {
    SCOPED_TRACE(cache);
    settingsStore.set(SET_DISPLAYCACHE, cache);
    v->releasePaintObjects();
    EXPECT_EQ(paint(v), 0);
    ASSERT_NE(v->backBitmap, nullptr);
    EXPECT_EQ(v->backBitmapWidth, 1000);
    EXPECT_EQ(v->backBitmapHeight, 900);
    BITMAP info = {};
    GetObjectA(v->backBitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1000);
    EXPECT_EQ(info.bmHeight, 900);
    if (cache) {
      ASSERT_NE(v->cacheBitmap, nullptr);
      GetObjectA(v->cacheBitmap, sizeof info, &info);
      EXPECT_EQ(info.bmWidth, 1000);
      EXPECT_EQ(info.bmHeight, 1700);
    } else {
      EXPECT_EQ(v->cacheBitmap, nullptr);
    }
  }

  // A larger desktop re-creates both and empties the display cache; a smaller one keeps them.
  settingsStore.set(SET_DISPLAYCACHE, 1);
  paint(v);
  ASSERT_NE(v->drawCache, nullptr);
  v->drawCache->slot(0).valid = 1;
  deskWidth = 1200;
  paint(v);
  EXPECT_EQ(v->backBitmapWidth, 1200);
  EXPECT_EQ(v->cacheBitmapWidth, 1200);
  EXPECT_EQ(v->cacheBitmapHeight, 1700);
  EXPECT_EQ(v->drawCache->slot(0).valid, 0);
  HBITMAP back = v->backBitmap, cached = v->cacheBitmap;
  v->drawCache->slot(0).valid = 1;
  deskWidth = 800;
  deskHeight = 600;
  paint(v);
  EXPECT_EQ(v->backBitmap, back);
  EXPECT_EQ(v->cacheBitmap, cached);
  EXPECT_EQ(v->backBitmapWidth, 1200);
  EXPECT_EQ(v->drawCache->slot(0).valid, 1);
}

TEST_F(PaintTest, FailuresAreLoggedAndPaintingGoesOn) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  // The display cache cannot be made: it is switched off, the paint goes on.
  settingsStore.set(SET_DISPLAYCACHE, 1);
  cacheBitmapHook = noBitmap;
  v->releasePaintObjects();
  clearMessageRing();
  EXPECT_EQ(paint(v), 0);
  EXPECT_TRUE(logHas("cannot create display cache (1000,1700)"));
  EXPECT_EQ(settingsStore.get(SET_DISPLAYCACHE), 0);
  EXPECT_NE(v->backBitmap, nullptr);
  cacheBitmapHook = nullptr;

  // No back buffer for a desktop of that size.
  deskWidth = deskHeight = 70000;
  clearMessageRing();
  EXPECT_EQ(paint(v), 9);
  EXPECT_TRUE(logHas("CreateBM failed (2)"));
  EXPECT_EQ(v->backBitmap, nullptr);
  deskWidth = 1000;
  deskHeight = 900;

  // Without the icon sheet nothing is drawn.
  iconSheet.release();
  clearMessageRing();
  EXPECT_EQ(paint(v), 9);
  EXPECT_TRUE(logHas("device context failure, no drawing"));
  EXPECT_EQ(v->backBitmap, nullptr);
  ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
  EXPECT_EQ(paint(v), 0);
}

TEST_F(PaintTest, HitRectanglesAreResetByEveryPaint) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  for (HitRect &r : v->buttonRects) r.set(5, 5, 10, 10);
  for (HitRect &r : v->hitRects2) r.set(5, 5, 10, 10);
  v->infoBoxRect.set(5, 5, 10, 10);
  v->thumbRect.set(5, 5, 10, 10);
  paint(v);
  // What this paint drew is placed anew, the rest is unplaced: nothing keeps the old place.
  for (const HitRect &r : v->buttonRects)
    EXPECT_FALSE(r.left == 5 && r.top == 5 && r.right == 15 && r.bottom == 15);
  for (const HitRect &r : v->hitRects2)
    EXPECT_FALSE(r.left == 5 && r.top == 5 && r.right == 15 && r.bottom == 15);
  EXPECT_EQ(v->infoBoxRect.left, -1);
  // A button without a click action is drawn by no one.
  EXPECT_EQ(v->buttonRects[BTN_ADDRESS].left, -1);
  // The scroll bar placed its thumb again.
  ASSERT_TRUE(v->hasScrollBar());
  EXPECT_EQ(v->thumbRect.left, v->barLeft);
}

TEST_F(PaintTest, BandsUnderTheRows) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  int32_t x0 = v->textLeft, y0 = v->textTop, lh = v->lineHeight, cw = v->charWidth;
  v->pos.topLine = 10;
  v->positionHighlightLine = 13;
  v->resultFocusLine = 15;
  v->setRowText(3, "abc", 0, 0);
  v->setRowText(5, "abc", 0, 0);
  paint(v);
  // Inside the 6-px window frame.
  EXPECT_EQ(pixel(v, 8, y0 + 1), 0xFFFAFAu);
  EXPECT_EQ(pixel(v, 8, y0 + lh - 2), 0xFFF0F0u);
  EXPECT_EQ(pixel(v, 8, y0 + (v->rows - 2) * lh), 0xFFCACAu);
  int32_t right = x0 + 5 * cw;  // right of the rows' text
  EXPECT_EQ(pixel(v, right, y0 + 3 * lh + lh / 2), 0xBBFFFFu);
  EXPECT_EQ(pixel(v, 8, y0 + 3 * lh), 0xBBFFFFu);
  EXPECT_EQ(pixel(v, right, y0 + 5 * lh + lh / 2), 0x50FFFFu);
  EXPECT_EQ(pixel(v, right, y0 + 4 * lh + lh / 2), 0xFFFFFFu);

  // Lines above the top line and on the status rows get no band.
  v->positionHighlightLine = 9;
  v->resultFocusLine = 10 + v->rows - 2;
  paint(v);
  for (int32_t row : {0, 3, v->rows - 2}) {
    COLORREF c = pixel(v, right, y0 + row * lh + lh / 2);
    EXPECT_NE(c, 0xBBFFFFu) << row;
    EXPECT_NE(c, 0x50FFFFu) << row;
  }

  // With the assistance bar the tinted top band is its business.
  // Its lines lie where the bar ends.
  settingsStore.set(SET_ASSIST, 1);
  paint(v);
  EXPECT_EQ(pixel(v, 8, y0 + (lh < 22 ? 28 : 20)), 0xFFFDFDu);
}

// Rows beside the scroll bar end before it, in a view two thirds of the frame wide and in a
// half-wide one (scroll bars in all views): no text under the bar, the cell before it drawn.
TEST_F(PaintTest, RowsStopAtTheScrollBar) {
  settingsStore.set(SET_SCROLLALL, 1);
  deskWidth = 2000;  // the back buffer holds the whole of the wide view
  TextView *one = paintedView();
  ASSERT_TRUE(one);
  for (int views : {1, 2}) {
    SCOPED_TRACE(views);
    TextView *v = views == 1 ? one : paintedView();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->isTwoThirdsWide(), views == 1);
    ASSERT_TRUE(v->hasScrollBar());
    paint(v);
    int32_t k = (v->barLeft - v->textLeft) / v->charWidth;
    ASSERT_GE(k, 5);
    // The last cell drawn: the one before the bar, or the row's own last one before that.
    int32_t ordinary = (v->clientWidth - v->textLeft - (views == 1 ? 24 : 8)) / v->charWidth;
    int32_t last = (k < ordinary ? k : ordinary) - 1;
    std::string full(300, 'a');
    for (int32_t row : {3, v->rows - 4}) {
      v->setRowText(row, full.c_str(), 0, 0);
      v->setRowAttrs(row, std::string(300, 'x').c_str(), 0);
    }
    paint(v);
    for (int32_t row : {3, v->rows - 4}) {
      SCOPED_TRACE(row);
      int32_t y = v->textTop + row * v->lineHeight;
      ASSERT_LT(y, v->barBottom + 18) << "beside the bar";
      EXPECT_GT(cellCount(v, last, row, 0xA0FFFF), 0);
      int under = 0;
      for (int32_t x = v->barLeft; x < v->barLeft + 26; ++x)
        for (int32_t j = y; j < y + v->lineHeight; ++j)
          under += pixel(v, x, j) == 0xA0FFFF;
      EXPECT_EQ(under, 0) << "text under the scroll bar";
    }
  }
}

TEST_F(PaintTest, BookmarkClipModes) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  activeBookmarkSet = 1;
  bookmarksHidden = 0;
  ASSERT_TRUE(v->showsBookmarkBar());
  int32_t x0 = v->textLeft, y0 = v->textTop, lh = v->lineHeight, cw = v->charWidth;
  std::string xs(300, 'x');
  for (int32_t row : {3, 12}) {
    v->setRowText(row, xs.c_str(), 0, 0);
    v->setRowAttrs(row, xs.c_str(), 0);
  }
  std::string trailing = std::string(20, 'x') + std::string(60, ' ');
  v->setRowText(5, trailing.c_str(), 0, 0);
  v->setRowAttrs(5, std::string(trailing.size(), 'x').c_str(), 0);
  struct Case {
    uint8_t mode;
    bool under;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  // A bar that begins at column 40 and has rows down to row 8 or 9.
  paint(v);
  bookBarWidthWide = v->clientWidth - 78 - (x0 + 40 * cw);
  int32_t marks = (y0 + 8 * lh - v->bookBarTop + v->bookLineHeight - 1) / v->bookLineHeight;
  for (int32_t i = 0; i < marks; ++i) bookmarkSlot(i)->inUse = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.mode));
    v->bookmarkTextMode = c.mode;
    paint(v);
    ASSERT_EQ(v->bookBarLeft, x0 + 40 * cw);
    ASSERT_GT(v->bookBarBottom, y0 + 5 * lh + lh);
    ASSERT_LE(v->bookBarBottom, y0 + 12 * lh);
    EXPECT_GT(cellCount(v, 39, 3, 0xA0FFFF), 0);
    EXPECT_EQ(cellCount(v, 40, 3, 0xA0FFFF) > 0, c.under);
    EXPECT_GT(cellCount(v, 40, 12, 0xA0FFFF), 0);  // below the bar
    // Trailing blanks beside the bar go, all but one.
    EXPECT_GT(cellCount(v, 37, 5, 0xA0FFFF), 0);
    EXPECT_EQ(cellCount(v, 38, 5, 0xA0FFFF), 0);
  }
  bookBarWidthWide = 180;
  for (int32_t i = 0; i < marks; ++i) *bookmarkSlot(i) = ViewPosition();
}

TEST_F(PaintTest, HelpPicturesAreDrawnSliceBySlice) {
  TextView *v = paintedView();
  ASSERT_TRUE(v);
  createPictureBitmap();
  ASSERT_NE(pictureBitmap.bitmap, nullptr);
  int32_t y0 = v->textTop, lh = v->lineHeight;
  // 30 pixels wide (rows of 90 bytes, not a multiple of 4); every pixel row has its own blue.
  int32_t w = 30, h = 2 * lh + lh / 2;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(100 + y);
      p[1] = 0x80;
      p[2] = 0x40;
    }
  PictureRow rows[2] = {{nullptr, 0, "test", pixels.data(), w, h}, {}};
  PictureTable saved = pictureTable;
  pictureTable = PictureTable{rows, 1};
  v->pictureCount = 1;
  int32_t top = y0 + 2 * lh;
  v->placedPictures[0] = {0, 300, top, 300 + w, top + h};
  paint(v);
  for (int32_t y : {0, 1, lh, 2 * lh - 1}) {
    for (int32_t x : {300, 300 + w - 1}) {
      COLORREF c = pixel(v, x, top + y);
      EXPECT_EQ(c, RGB(0x40, 0x80, 100 + y)) << x << "," << y;
    }
  }
  // The last, partial slice is not drawn.
  EXPECT_EQ(pixel(v, 300, top + 2 * lh), 0xFFFFFFu);
  EXPECT_EQ(pixel(v, 300 + w, top), 0xFFFFFFu);
  pictureTable = saved;
  v->pictureCount = 0;
  freePictureBitmap();
}

}  // namespace
