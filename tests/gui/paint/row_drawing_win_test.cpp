// The row drawer on a memory bitmap: colours by attribute code, transparency, masks, cursor and
// underline marks, and the display-cache path.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "config/config_file.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "gui/paint/row_drawing.h"
#include "base/app_log.h"
#include "gui/frame/text_view.h"

namespace {

// What lies under a row before it is drawn: a transparent cell keeps it.
constexpr COLORREF kPaper = 0x123456;
constexpr COLORREF kWhite = 0xFFFFFF;

bool logHas(const char *text) {
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

class RowDrawing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(settingsStore.allocate(), 0);
    ASSERT_EQ(settingsStore.init(), 0);
    clearMessageRing();
    // Without smoothing, every glyph pixel has exactly the text colour.
    font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       "Courier New");
    ASSERT_NE(font, nullptr);
    dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    oldFont = SelectObject(dc, font);
    GetTextMetricsA(dc, &metrics);
    view.reset(new TextView());
    view->charWidth = metrics.tmAveCharWidth;
    view->lineHeight = metrics.tmHeight;
    view->titleText[0] = 0;
    cw = view->charWidth;
    lh = view->lineHeight;
    ASSERT_GT(cw, 0);
    width = 805 * cw;
    bitmap = CreateCompatibleBitmap(screenDc(), width, lh);
    ASSERT_NE(bitmap, nullptr);
    oldBitmap = SelectObject(dc, bitmap);
    paper();
  }
  void TearDown() override {
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    configFile.extraHighlightSingleHit = 1;
    configFile.backgroundName = nullptr;
  }
  static HDC screenDc() {
    static HDC screen = GetDC(nullptr);
    return screen;
  }
  void paper() {
    HBRUSH brush = CreateSolidBrush(kPaper);
    RECT r = {0, 0, width, lh};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  // Draws a row the way the view holds it: text and attributes in their 802-byte slots.
  int draw(const std::string &text, const std::string &attrs, int kind = 2, int32_t columns = -1,
           int32_t *limit = nullptr) {
    memset(textSlot, 0, sizeof textSlot);
    memset(attrSlot, 0, sizeof attrSlot);
    memcpy(textSlot, text.data(), text.size() < 801 ? text.size() : 801);
    memcpy(attrSlot, attrs.data(), attrs.size() < 801 ? attrs.size() : 801);
    if (columns < 0) columns = static_cast<int32_t>(text.size());
    int32_t none = -1;
    return view->drawRowDirect(dc, 0, 0, columns, limit ? limit : &none, textSlot, attrSlot, kind);
  }
  COLORREF pixel(int32_t x, int32_t y) {
    GdiFlush();
    return GetPixel(dc, x, y) & 0xFFFFFF;
  }
  // How many pixels of a cell (rows top..bottom-1) have the colour.
  int count(int32_t column, COLORREF colour, int32_t top = 0, int32_t bottom = -1) {
    if (bottom < 0) bottom = lh;
    int n = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = column * cw; x < (column + 1) * cw; ++x)
        if (pixel(x, y) == colour) ++n;
    return n;
  }
  int cellPixels(int32_t top = 0, int32_t bottom = -1) { return ((bottom < 0 ? lh : bottom) - top) * cw; }

  HFONT font = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldFont = nullptr, oldBitmap = nullptr;
  TEXTMETRICA metrics = {};
  std::unique_ptr<TextView> view;
  int32_t cw = 0, lh = 0, width = 0;
  char textSlot[kRowSlot] = {};
  char attrSlot[kRowSlot] = {};
};

// A glyph cell holds only text and background pixels, some of each kind of text; the blank
// after it holds only background (opaque, since its neighbour had a coloured background or
// since a lone blank takes the default mode).
TEST_F(RowDrawing, AttributeCodesGiveTheirColours) {
  configFile.colors[5] = 0x336699;
  struct Case {
    unsigned char code;
    int kind;
    const char *title;
    int32_t hits;
    uint8_t extra;
    COLORREF text, back;
  } cases[] = {
      {'x', 2, "", 0, 1, 0x0000AA, 0xA0FFFF},
      {'x', 2, "", 1, 1, 0x000090, 0x90E0FF},  // a single hit stands out
      {'x', 2, "", 1, 0, 0x0000AA, 0xA0FFFF},
      {'x', 2, "", 2, 1, 0x0000AA, 0xA0FFFF},
      {16, 2, "", 0, 1, 0xFFFFFF, 0x0000FF},
      {'b', 2, "", 0, 1, 0x336699, kWhite},
      {'1', 2, "", 0, 1, 0x00AA00, kWhite},
      {':', 2, "", 0, 1, 0x000000, 0xFFFF00},
      {9, 2, "", 0, 1, 0xCCCCCC, kWhite},
      {'~', 2, "", 0, 1, 0x000000, kWhite},  // not in the tables: black on white
      {'x', 3, "", 0, 1, 0x0000AA, kWhite},  // status rows have no background colours
      {'1', 1, "bview", 0, 1, 0xBB0000, kPaper},  // a titled first row: one colour, transparent
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " kind " << c.kind << " hits "
                                    << c.hits << " extra " << int(c.extra));
    view->pos.hitCount = c.hits;
    configFile.extraHighlightSingleHit = c.extra;
    snprintf(view->titleText, sizeof view->titleText, "%s", c.title);
    view->findMaskColumns[0] = 0;
    view->findMaskColumns[1] = 10;
    paper();
    std::string attrs(3, static_cast<char>(c.code));
    ASSERT_EQ(draw("M M", attrs, c.kind), 0);
    int text = count(0, c.text), back = count(0, c.back);
    EXPECT_GT(text, 0);
    EXPECT_GT(back, 0);
    EXPECT_EQ(text + back, cellPixels());
    EXPECT_EQ(count(1, c.back), cellPixels());
  }
}

TEST_F(RowDrawing, LongBlankStretchesAreTransparent) {
  struct Case {
    const char *text;
    int32_t column;
    bool transparent;
  } cases[] = {
      {"a   b", 1, true},   // a blank followed by two blanks starts the stretch
      {"a   b", 3, true},   // ... which lasts until the next non-blank
      {"a  b", 1, false},   // two blanks only: opaque
      {"a  b", 2, false},
      {"  a", 0, true},     // leading blanks
      {"  a", 1, true},
      {"a", 1, true},       // past the end: nothing drawn
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" column " << c.column);
    paper();
    ASSERT_EQ(draw(c.text, std::string(strlen(c.text), ' ')), 0);
    EXPECT_EQ(count(c.column, c.transparent ? kPaper : kWhite), cellPixels());
  }
  // After a coloured cell a blank is opaque, even with its own white background.
  paper();
  draw("a   b", "x   ");
  EXPECT_EQ(count(1, kWhite), cellPixels());
}

TEST_F(RowDrawing, RowLengthAndLimits) {
  // 800 columns in runs of at most 798: every cell is drawn, and the drawn width comes back.
  int32_t limit = -1;
  ASSERT_EQ(draw(std::string(800, 'x'), std::string(800, 'x'), 2, 800, &limit), 0);
  for (int32_t column : {0, 797, 798, 799}) {
    EXPECT_GT(count(column, 0x0000AA), 0) << column;
    EXPECT_GT(count(column, 0xA0FFFF), 0) << column;
  }
  EXPECT_EQ(limit, 800 * cw);

  // 801 columns are refused and nothing is drawn.
  paper();
  limit = -1;
  EXPECT_EQ(draw(std::string(801, 'x'), std::string(801, 'x'), 2, 801, &limit), 9);
  EXPECT_TRUE(logHas("int. #2191101"));
  EXPECT_EQ(count(0, kPaper), cellPixels());
  EXPECT_EQ(limit, -1);

  // A right limit: the cell that starts at it is drawn, the next is not.
  paper();
  limit = 2 * cw;
  draw("abcdef", "xxxxxx", 2, 6, &limit);
  EXPECT_GT(count(2, 0xA0FFFF), 0);
  EXPECT_EQ(count(3, kPaper), cellPixels());
  EXPECT_EQ(limit, 3 * cw);
}

// setRowText ends a shorter row without clearing what an older row left behind it.
TEST_F(RowDrawing, ShorterRowShowsNoOldTail) {
  view->setRowText(5, "abcdefgh", 0, 0);
  view->setRowText(5, "ab", 0, 0);
  view->setRowAttrs(5, "xxxxxxxx", 0);
  int32_t limit = -1;
  view->drawRowDirect(dc, 0, 0, 8, &limit, view->rowText[5], view->rowAttrs[5], 2);
  EXPECT_GT(count(1, 0x0000AA), 0);
  for (int32_t column = 2; column < 8; ++column) EXPECT_EQ(count(column, kPaper), cellPixels()) << column;
  EXPECT_EQ(limit, 2 * cw);
}

TEST_F(RowDrawing, StatusRowsMaskCellsOutsideTheirRange) {
  view->findMaskColumns[0] = 2;
  view->findMaskColumns[1] = 4;
  view->pathMaskColumns[0] = 0;
  view->pathMaskColumns[1] = 1;
  draw("eabcde", "e     ", 3);
  EXPECT_EQ(count(0, 0x0090FF), 0);  // a masked cursor erases nothing
  for (int32_t column : {1, 4, 5}) {
    EXPECT_EQ(count(column, kWhite), 0) << column;
    EXPECT_GT(count(column, 0x000000), 0) << column;
  }
  for (int32_t column : {2, 3}) EXPECT_GT(count(column, kWhite), 0) << column;
  // The second status row has its own range.
  paper();
  draw("ab", "  ", 4);
  EXPECT_GT(count(0, kWhite), 0);
  EXPECT_EQ(count(1, kWhite), 0);
}

TEST_F(RowDrawing, NegativeLineSpacingOverlapsRows) {
  ASSERT_EQ(settingsStore.set(SET_MAINFONT_SPACING, -3), 0);
  view->lineHeight = metrics.tmHeight - 3;
  lh = view->lineHeight;
  int32_t overlap = 3;
  draw("M M", "xxx");
  // The overlapping top keeps what lies under it; below it the background is filled.
  EXPECT_EQ(count(0, 0xA0FFFF, 0, overlap), 0);
  EXPECT_EQ(count(1, kPaper, 0, overlap), cellPixels(0, overlap));
  EXPECT_EQ(count(1, 0xA0FFFF, overlap, lh), cellPixels(overlap, lh));
  EXPECT_GT(count(0, 0x0000AA), 0);
  // Plain text goes transparent.
  paper();
  draw("M M", "   ");
  EXPECT_EQ(count(0, kWhite), 0);
  EXPECT_EQ(count(1, kPaper), cellPixels());
  // A background picture keeps plain text opaque.
  static char name[] = "back.jpg";
  configFile.backgroundName = name;
  paper();
  draw("M M", "   ");
  EXPECT_GT(count(0, kWhite), 0);
  settingsStore.set(SET_MAINFONT_SPACING, 0);
}

TEST_F(RowDrawing, CursorUnderlineAndRuleMarks) {
  // The find-mask cursor: an underline, or a bar in insert mode, both 2 px.
  draw(" ", "e");
  EXPECT_EQ(count(0, 0x0090FF, lh - 2, lh), cellPixels(lh - 2, lh));
  EXPECT_EQ(count(0, kWhite, 0, lh - 2), cellPixels(0, lh - 2));
  paper();
  view->maskInsertMode = 1;
  draw(" ", "e");
  for (int32_t y = 0; y < lh; ++y) {
    EXPECT_EQ(pixel(0, y), 0x0090FFu) << y;
    EXPECT_EQ(pixel(1, y), 0x0090FFu) << y;
  }
  EXPECT_EQ(pixel(2, lh - 3), kWhite);
  EXPECT_EQ(pixel(2, lh - 1), kPaper);
  view->maskInsertMode = 0;

  // Links are underlined in blue at the bottom line.
  for (char code : {'l', 'L'}) {
    paper();
    draw("ab", std::string(2, code));
    for (int32_t x = 0; x < 2 * cw; ++x) EXPECT_EQ(pixel(x, lh - 1), 0xFF0000u) << code << x;
  }

  // A header run left of the top-row right limit gets a grey rule up to it.
  paper();
  view->topRowRight = 10 * cw;
  draw("ab", "HH");
  for (int32_t x = 0; x < 10 * cw; ++x) EXPECT_EQ(pixel(x, lh - 1), 0xBBBBBBu) << x;
  EXPECT_EQ(pixel(10 * cw + 1, lh - 1), kPaper);
}

// The display-cache path: a row drawn once into its band is copied from there while its text,
// attributes and width stay the same.
TEST_F(RowDrawing, CachedRowsAreDrawnOnceAndCopied) {
  HDC cacheDc = CreateCompatibleDC(nullptr);
  HBITMAP cacheBitmap = CreateCompatibleBitmap(screenDc(), width, 20 * lh);
  HGDIOBJ old = SelectObject(cacheDc, cacheBitmap);
  view->cacheBitmapHeight = 20 * lh;
  view->clientWidth = width;
  settingsStore.set(SET_DISPLAYCACHE, 1);
  ASSERT_NE(view->drawCache, nullptr);
  view->drawCache->invalidate();
  char text[kRowSlot] = "abc", attrs[kRowSlot] = "xxx";
  int64_t hits = drawCacheHits, misses = drawCacheMisses;

  ASSERT_EQ(view->drawRow(dc, cacheDc, font, 7, 0, 0, 0, lh, 3, -1, text, attrs, 0, 2), 0);
  EXPECT_EQ(drawCacheMisses, misses + 1);
  EXPECT_GT(count(1, 0x0000AA), 0);
  EXPECT_EQ(count(3, kPaper), cellPixels());  // only the drawn width is copied
  paper();
  ASSERT_EQ(view->drawRow(dc, cacheDc, font, 7, 0, 0, 0, lh, 3, -1, text, attrs, 0, 2), 0);
  EXPECT_EQ(drawCacheHits, hits + 1);
  EXPECT_GT(count(1, 0x0000AA), 0);
  EXPECT_GT(count(1, 0xA0FFFF), 0);
  // A right limit cuts the copy.
  paper();
  view->drawRow(dc, cacheDc, font, 7, 0, 0, 0, lh, 3, cw, text, attrs, 0, 2);
  EXPECT_EQ(drawCacheHits, hits + 2);
  EXPECT_EQ(count(1, kPaper), cellPixels());
  // Changed attributes are drawn again.
  attrs[1] = ' ';
  paper();
  view->drawRow(dc, cacheDc, font, 7, 0, 0, 0, lh, 3, -1, text, attrs, 0, 2);
  EXPECT_EQ(drawCacheMisses, misses + 2);
  EXPECT_EQ(count(1, 0xA0FFFF), 0);
  // The bypass flag draws directly and counts nothing.
  view->drawRow(dc, cacheDc, font, 7, 0, 0, 0, lh, 3, -1, text, attrs, 1, 2);
  EXPECT_EQ(drawCacheHits + drawCacheMisses, hits + misses + 4);

  // A bitmap too low for the cache hands out no slot.
  view->cacheBitmapHeight = 2 * lh;
  EXPECT_EQ(view->drawRow(dc, cacheDc, font, 8, 0, 0, 0, lh, 3, -1, text, attrs, 0, 2), 9);
  EXPECT_TRUE(logHas("int. #21111101"));

  settingsStore.set(SET_DISPLAYCACHE, 0);
  SelectObject(cacheDc, old);
  DeleteObject(cacheBitmap);
  DeleteDC(cacheDc);
}

}  // namespace
