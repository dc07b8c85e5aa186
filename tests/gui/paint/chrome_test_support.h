#pragma once
// Views painted with an icon sheet whose every pixel tells its own place on the sheet: a pixel
// of the back buffer shows which sprite was copied there. The real sheet comes back afterwards.
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/chrome.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "gui/paint/paint_helpers.h"
#include "render/position_sheet.h"
#include "gui/paint/view_paint.h"
#include "gui/search/find_dialog.h"
#include "gui/paint/buttons.h"
#include "gui/frame/view_test_support.h"

namespace chrometest {

using rendertest::sheetPlace;

class ChromeTest : public viewtest::FrameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(settingsStore.allocate(), 0);
    ASSERT_EQ(settingsStore.init(), 0);
    settingsStore.set(SET_ASSIST, 0);
    // A fixed-pitch font without smoothing: glyph pixels have exactly the text colour.
    savedMainFont = mainfont;
    savedSmallFont = smallfont;
    mainfont = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                           "Courier New");
    smallfont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                            "Courier New");
    FrameTest::SetUp();
    ASSERT_EQ(rendertest::loadPositionSheet(), 0);
    operatorsSeen = 0;
    findDialogView = -1;
    bookmarkDropView = -1;
    activeBookmarkSet = -1;
    bookmarksHidden = 0;
  }
  void TearDown() override {
    activeBookmarkSet = -1;
    operatorsSeen = 0;
    findDialogView = -1;
    bookmarkDropView = -1;
    masterFrame.stacked = 0;
    FrameTest::TearDown();
    ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
    DeleteObject(mainfont);
    DeleteObject(smallfont);
    mainfont = savedMainFont;
    smallfont = savedSmallFont;
  }
  // A view with empty rows: nothing of the text covers the chrome.
  TextView *blankView() {
    TextView *v = addView();
    if (v) blankRows(v);
    return v;
  }
  static void blankRows(TextView *v) {
    for (int32_t r = 0; r < kScreenRows; ++r) {
      v->setRowText(r, "", 0, 0);
      v->setRowAttrs(r, "", 0);
    }
  }
  // Moving a window refills its rows; they are blanked again.
  static void resize(TextView *v, int32_t width) {
    v->moveWindow(v->winX, v->winY, width, v->winHeight);
    blankRows(v);
  }
  static int paint(TextView *v) { return v->paint(v->window, v->textLeft, v->textTop); }
  static COLORREF pixel(TextView *v, int32_t x, int32_t y) { return viewtest::backPixel(v, x, y); }
  static POINT source(TextView *v, int32_t x, int32_t y) { return sheetPlace(pixel(v, x, y)); }
  // The sprite at (sx, sy) on the sheet lies at the rectangle's top-left corner.
  static void expectSprite(TextView *v, int slot, int32_t sx, int32_t sy) {
    const HitRect &r = v->buttonRects[slot];
    ASSERT_GE(r.left, 0) << "slot " << slot << " not placed";
    POINT p = source(v, r.left + 2, r.top + 2);
    EXPECT_EQ(p.x, sx + 2) << "slot " << slot;
    EXPECT_EQ(p.y, sy + 2) << "slot " << slot;
  }
  // The sheet place of a named button.
  static POINT buttonPlace(const char *name, int state) {
    int32_t x = 0, y = 0;
    buttonSpriteOrigin(name, state, &x, &y);
    return POINT{x + spriteOrigin.x, y + spriteOrigin.y};
  }
  HFONT savedMainFont = nullptr, savedSmallFont = nullptr;
};

}  // namespace chrometest
