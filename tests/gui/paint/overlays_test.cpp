// What the paint draws over and beside the text: the bookmark bar, the event log, the load show,
// the info box, the menus, the tooltip, the line-and-column box, the loading box, the stop area
// and the shift icon; painted into real view windows and read back from the back buffer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/progress.h"
#include "base/user_break.h"
#include "gui/paint/overlays.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/paint/chrome_test_support.h"

using chrometest::ChromeTest;
using chrometest::sheetPlace;

extern int32_t bookFontMode;

namespace {

int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }

class OverlaysTest : public ChromeTest {
 protected:
  void SetUp() override {
    ChromeTest::SetUp();
    fakeNow = currentTick();
    tickHook = fakeClock;
  }
  void TearDown() override {
    tickHook = nullptr;
    reloadBusy = 0;
    loadBusyFlag = 0;
    userBreak = 0;
    eventLogMode = 0;
    eventLogVisible = 0;
    bookFontMode = 0;
    currentBookmark = -1;
    resetTransferStats();
    for (int i = 0; i < kBookmarkSlots; ++i) *bookmarkSlot(i) = ViewPosition();
    ChromeTest::TearDown();
    mainText.clear();
  }
  // Pixels of the colour inside the rectangle.
  static int count(TextView *v, RECT r, COLORREF colour) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, v->backBitmap);
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if ((GetPixel(dc, x, y) & 0xFFFFFF) == colour) ++n;
    SelectObject(dc, old);
    DeleteDC(dc);
    return n;
  }
  static ViewPosition *bookmark(int i, const char *label) {
    ViewPosition *b = bookmarkSlot(i);
    *b = ViewPosition();
    b->inUse = 1;
    snprintf(b->clipText, sizeof b->clipText, "%s", label);
    return b;
  }
  SIZE smallExtent(TextView *v, const char *text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, smallfont);
    SIZE s = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &s);
    SelectObject(dc, old);
    DeleteDC(dc);
    (void)v;
    return s;
  }
};

TEST_F(OverlaysTest, BookmarkColoursFollowTheirState) {
  // Two files, C:\a.txt and C:\b.txt; the view searches "apple" in "a.txt".
  mainText.clear();
  std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n:file:\nC:\\a.txt\nx\ny\n:file:\nC:\\b.txt\nz\n";
  mainText.addText(text.c_str());
  mainText.finish();
  TextView *v = blankView();
  ASSERT_TRUE(v);
  activeBookmarkSet = 1;
  ASSERT_TRUE(v->showsBookmarkBar());
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "apple");
  snprintf(v->pos.pathMask, sizeof v->pos.pathMask, "a.txt");
  v->prepareSearch(false);
  bookmark(0, "apple lost")->lost = 1;
  bookmark(1, "apple pie");
  bookmark(2, "pear");
  bookmark(3, "   ")->remarkOnly = 1;
  bookmark(4, "apple tart");
  snprintf(bookmark(5, "")->lineText, sizeof bookmarkSlot(5)->lineText, "an apple a day");
  bookmark(6, "in a")->spotLine = 3;
  bookmark(7, "in b")->spotLine = 7;
  struct Case {
    const char *name;
    int slot, current;
    COLORREF ink, paper;  // paper 0: no text at all
  } cases[] = {
      {"lost", 0, 0, 0x5050FF, 0xFFFFFF},
      {"current, matching", 1, 1, 0xFF0000, 0xFFF0E0},
      {"current", 2, 2, 0x906060, 0xFFF0E0},
      {"blank remark", 3, 3, 0, 0},
      {"find match", 4, 1, 0xFF0000, 0xEEEEEE},
      {"line text match", 5, 1, 0xFF0000, 0xEEEEEE},  // an empty label shows the line
      {"path match", 6, 1, 0xDD00DD, 0xF5F5F5},
      {"other", 7, 1, 0x000000, 0xFFFFFF},
      {"other, not current", 2, 1, 0x000000, 0xFFFFFF},
  };
  int32_t rowHeight = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    currentBookmark = c.current;
    paint(v);
    rowHeight = v->bookBarRowHeight;
    ASSERT_GT(rowHeight, 0);
    int32_t y = v->bookBarTop + c.slot * rowHeight;
    RECT row = {v->bookBarLeft, y, v->bookBarRight, y + rowHeight};
    if (c.paper == 0) {
      EXPECT_EQ(count(v, row, 0xFFFFFF), (row.right - row.left) * rowHeight);
      continue;
    }
    EXPECT_GT(count(v, row, c.ink), 0);
    EXPECT_GT(count(v, row, c.paper), 0);
  }
  // Fonts modes 1 and 3 grey the others.
  bookFontMode = 1;
  paint(v);
  int32_t y = v->bookBarTop + 7 * rowHeight;
  EXPECT_GT(count(v, RECT{v->bookBarLeft, y, v->bookBarRight, y + rowHeight}, 0x909090), 0);
  // The bar: 180 px wide in a view two thirds of the frame wide, 78 px from the right; the two
  // context sprites of every row share one rectangle.
  EXPECT_EQ(v->bookBarRight, v->clientWidth - 78);
  EXPECT_EQ(v->bookBarLeft, v->bookBarRight - 180);
  EXPECT_EQ(v->bookBarTop, 34);
  EXPECT_EQ(v->bookBarBottom, v->bookBarTop + 8 * rowHeight);
  const HitRect &masks = v->buttonRects[BTN_BOOKMARK_MASKS];
  EXPECT_EQ(masks.left, v->bookBarRight);
  EXPECT_EQ(masks.right, v->bookBarRight + 18);
  EXPECT_EQ(masks.bottom, v->bookBarTop + 7 * rowHeight + 11);
  // Bookmarks with a search context show it.
  POINT context = source(v, v->bookBarRight + 6, v->bookBarTop + 5);
  EXPECT_EQ(context.x, 328 + 2);
  bookmarkSlot(0)->pathMask[0] = 'x';
  paint(v);
  context = source(v, v->bookBarRight + 6, v->bookBarTop + 5);
  EXPECT_EQ(context.x, 299 + 2);
}

TEST_F(OverlaysTest, LabelsAreCutAndPadded) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  activeBookmarkSet = 1;
  // A narrower bar shows less of a label than a wide one; a label cut at 50 characters shows
  // no more than 50.
  bookBarWidthWide = 600;
  bookmark(0, std::string(50, 'W').c_str());
  bookmark(1, (std::string(50, 'W') + "WWWWWWWWWW").c_str());
  paint(v);
  bookBarWidthWide = 180;
  int32_t rowHeight = v->bookBarRowHeight;
  RECT first = {v->bookBarLeft, v->bookBarTop, v->bookBarRight, v->bookBarTop + rowHeight};
  RECT second = first;
  second.top += rowHeight;
  second.bottom += rowHeight;
  int inkFirst = count(v, first, 0), inkSecond = count(v, second, 0);
  EXPECT_GT(inkFirst, 0);
  EXPECT_EQ(inkFirst, inkSecond);
}

// A bookmark made without a label shows its line's text, as far as the bar is wide, so that such
// entries can be told apart; a label the user gave, and a remark without text, stay as they are.
TEST_F(OverlaysTest, ABookmarkWithoutLabelShowsItsLine) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  activeBookmarkSet = 1;
  currentBookmark = -1;
  bookBarWidthWide = 600;
  auto withLine = [](ViewPosition *b, const std::string &line) {
    snprintf(b->lineText, sizeof b->lineText, "%s", line.c_str());
    return b;
  };
  withLine(bookmark(0, ""), "\t  " + std::string(70, 'W') + "  ");
  bookmark(1, std::string(50, 'W').c_str());
  withLine(bookmark(2, "mine"), "the bookmarked line");
  bookmark(3, "mine");
  withLine(bookmark(4, ""), "a remark's line")->remarkOnly = 1;
  bookmark(5, "");
  paint(v);
  bookBarWidthWide = 180;
  int32_t h = v->bookBarRowHeight;
  ASSERT_GT(h, 0);
  auto row = [v, h](int i) {
    int32_t y = v->bookBarTop + i * h;
    return RECT{v->bookBarLeft, y, v->bookBarRight, y + h};
  };
  auto ink = [&](int i) { return count(v, row(i), 0x000000); };
  EXPECT_GT(ink(0), ink(1)) << "the line goes beyond the 50 characters of a label";
  EXPECT_EQ(ink(2), ink(3)) << "a given label stays";
  EXPECT_GT(ink(3), 0);
  const RECT r = row(4);
  EXPECT_EQ(count(v, r, 0xFFFFFF), (r.right - r.left) * h) << "a blank remark draws nothing";
  EXPECT_EQ(ink(5), 0) << "nothing to show";
  // In the narrow bar the line is cut at the bar's edge: the row still holds ink, and the two
  // sprites beside the bar are not overdrawn.
  paint(v);
  EXPECT_GT(ink(0), 0);
  POINT context = source(v, v->bookBarRight + 6, v->bookBarTop + 5);
  EXPECT_EQ(context.x, 328 + 2);
}

TEST_F(OverlaysTest, StackedViewsContinueTheList) {
  TextView *a = blankView();
  TextView *b = blankView();
  ASSERT_TRUE(a && b);
  masterFrame.stacked = 1;
  activeBookmarkSet = 1;
  for (int i = 0; i < 100; ++i) bookmark(i, ("mark " + std::to_string(i)).c_str());
  paint(a);
  int32_t shown = (a->bookBarBottom - a->bookBarTop) / a->bookBarRowHeight;
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 100);
  // The rows end above the status rows.
  EXPECT_LE(a->bookBarBottom - a->bookBarRowHeight,
            a->clientHeight - 3 * a->lineHeight - 28 - a->bookBarRowHeight);
  paint(b);
  EXPECT_EQ(b->bookBarFirst, shown);
  EXPECT_EQ((b->bookBarBottom - b->bookBarTop) / b->bookBarRowHeight,
            std::min<int32_t>(100 - shown, shown));
}

TEST_F(OverlaysTest, EventLogFadesInModeZeroOnly) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isTwoThirdsWide());
  clearMessageRing();
  logMessage("[error] x");
  int64_t tick = messageDeadlines[0];
  paint(v);
  const HitRect &button = v->buttonRects[BTN_EVENT_LOG];
  int32_t p = v->clientWidth - 40;
  EXPECT_EQ(button.left, p - 6);
  EXPECT_EQ(button.top, v->textTop + (v->rows - 3) * v->lineHeight);
  RECT row = {p - 300, button.top, p, button.top + 2 * v->smallLineHeight};
  struct Step {
    int32_t mode;
    uint8_t visible;
    int64_t age;
    bool shown;
  } steps[] = {
      {0, 0, 0, true},    {0, 0, 5999, true}, {0, 0, 6000, false},
      {2, 1, 6000, true}, {1, 1, 60000, true}, {2, 0, 6000, false},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << "mode " << s.mode << ", age " << s.age);
    eventLogMode = s.mode;
    eventLogVisible = s.visible;
    fakeNow = tick + s.age;
    paint(v);
    // Fresh it is pure red; the tag is gone and its blank stays in front of the x.
    int red = count(v, row, s.age == 0 || s.mode != 0 ? 0x0000FF : lightenColor(0x0000FF, 83));
    EXPECT_EQ(red > 0, s.shown);
  }
  eventLogMode = 0;
  fakeNow = tick;
  paint(v);
  int32_t leftmost = -1;
  for (int32_t x = row.left; x < row.right && leftmost < 0; ++x)
    if (count(v, RECT{x, row.top, x + 1, row.bottom}, 0x0000FF) > 0) leftmost = x;
  // The newest line ends before the log's button beside it.
  int32_t shown = smallExtent(v, " x").cx, blank = smallExtent(v, " ").cx;
  EXPECT_GE(leftmost, button.left - 3 - shown + blank);
  EXPECT_EQ(count(v, RECT{button.left - 3, row.top, button.left, row.bottom}, 0x0000FF), 0);
  // The button's sprite follows the mode (and a kept copy of the log).
  bool joined = hasJoinedLogText();
  EXPECT_EQ(source(v, button.left, button.top).x, joined ? 464 : 424);
  eventLogMode = 2;
  paint(v);
  EXPECT_EQ(source(v, button.left, button.top).x, joined ? 464 : 444);
}

struct DrawnLine {
  std::string text;
  int32_t left, top, right, bottom;
};
std::vector<DrawnLine> &drawnLines() {
  static std::vector<DrawnLine> lines;
  return lines;
}
void recordLine(const char *text, int32_t length, int32_t left, int32_t top, int32_t right,
                int32_t bottom) {
  drawnLines().push_back({std::string(text, static_cast<size_t>(length)), left, top, right, bottom});
}

// A log line that names a long path, wider than the log: the drawn part begins with the message
// and ends with the path's end, inside the log left of its button, in wide and narrow views and
// with the log in full width.
TEST_F(OverlaysTest, ALongLogLineShowsItsMessageAndThePathsEnd) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  logLineDrawHook = recordLine;
  std::string path = "Z:\\home\\me";
  while (path.size() < 100) path += "\\projects\\archive";
  path += "\\reports\\summary.txt";
  const std::string message = "warn : max line length 4096 reached, splitting. file " + path;
  ASSERT_LE(message.size(), 190u) << "the log keeps 190 characters";
  // A message of 300 characters keeps its last 190 in the log, its path's end among them.
  std::string longer = "damaged archive dropped from the load: " + std::string(140, 'x') + " ";
  longer += path.substr(path.size() - (300 - longer.size()));
  ASSERT_EQ(longer.size(), 300u);
  struct Case {
    int32_t width;
    uint8_t fullWidth;
  } cases[] = {{1240, 0}, {700, 0}, {450, 0}, {1240, 1}, {700, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.fullWidth ? " full width" : ""));
    SetWindowPos(masterFrame.frameWindow, nullptr, 0, 0, c.width, 600,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    viewtest::drainMessages();
    blankRows(v);
    ASSERT_TRUE(v->isTwoThirdsWide());
    eventLogFullWidth = c.fullWidth;
    clearMessageRing();
    logMessage("%s", longer.c_str());
    logMessage("%s", message.c_str());
    drawnLines().clear();
    paint(v);
    eventLogFullWidth = 0;
    ASSERT_EQ(drawnLines().size(), 2u);
    const HitRect &button = v->buttonRects[BTN_EVENT_LOG];
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const DrawnLine &d = drawnLines()[i];
      EXPECT_EQ(d.text.substr(d.text.size() - 12), "\\summary.txt") << d.text;
      if (i == 0) {
        EXPECT_EQ(d.text.rfind("warn : max line", 0), 0u) << d.text;
      }
      EXPECT_NE(d.text.find("..."), std::string::npos) << "cut: " << d.text;
      // Inside the log: from 10 px on, and the newest line left of the button.
      EXPECT_GE(d.left, 10);
      EXPECT_LE(d.right, i == 0 ? button.left - 3 : v->clientWidth - 40);
      EXPECT_LE(smallExtent(v, d.text.c_str()).cx, d.right - d.left) << d.text;
      if (!c.fullWidth) {
        EXPECT_LE(d.right - d.left, 400);
      }
    }
    // Drawn, not only told: ink in the row of the newest line, none right of its end.
    const DrawnLine &d = drawnLines()[0];
    EXPECT_GT(count(v, RECT{d.left, d.top, d.right, d.top + v->smallLineHeight}, 0x909090), 0);
    EXPECT_EQ(count(v, RECT{d.right, d.top, button.left, d.top + v->smallLineHeight}, 0x909090), 0);
  }
  logLineDrawHook = nullptr;
}

TEST(LoadShow, StrengthGrowsFromHalfASecondToThree) {
  struct Case {
    int64_t ms;
    bool full;
    double s;
  } cases[] = {{0, false, 0},      {499, false, 0},     {500, false, 0}, {1750, false, 0.175},
               {3000, false, 0.35}, {9000, false, 0.35}, {3000, true, 0.3}};
  for (const Case &c : cases) {
    double s = -1, b = -1;
    loadShowStrength(c.ms, c.full, &s, &b);
    EXPECT_NEAR(s, c.s, 1e-9) << c.ms;
    EXPECT_NEAR(b, 1 - c.s, 1e-9) << c.ms;
  }
}

TEST_F(OverlaysTest, LoadShowIsInvisibleAtFirst) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  loadShowBuffer.fill = 0;
  loadShowBuffer.skip = 0;
  loadShowBuffer.append(std::string(20000, 'M').c_str(), -1);
  reloadBusy = 2;
  loadStartTick = fakeNow;  // no stop area yet
  RECT rows = {0, (v->headerRowCount() + 2) * v->lineHeight, v->clientWidth / 2,
               v->clientHeight / 2};
  auto inked = [&]() {
    int n = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, v->backBitmap);
    for (int32_t y = rows.top; y < rows.bottom; y += 2)
      for (int32_t x = rows.left + 20; x < rows.right; x += 3) {
        COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        if (c != 0xFFFFFF && (c & 0xFF0000) == 0xFF0000 && (c & 0xFF) == ((c >> 8) & 0xFF)) ++n;
      }
    SelectObject(dc, old);
    DeleteDC(dc);
    return n;
  };
  loadShowBuffer.startTick = fakeNow - 400;
  paint(v);
  EXPECT_EQ(inked(), 0);
  loadShowBuffer.startTick = fakeNow - 3000;
  paint(v);
  EXPECT_GT(inked(), 0);
  loadShowBuffer.fill = 0;
}

TEST_F(OverlaysTest, InfoBoxLayout) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  const char *text = "Statistics\n\n1. first point\n   its second line\n- dash";
  SIZE x = smallExtent(v, "X"), lead = smallExtent(v, "1. "), dash = smallExtent(v, "- ");
  int32_t widest = 0;
  for (const char *line : {"Statistics", "1. first point", "- dash"}) {
    int32_t w = smallExtent(v, line).cx + 10;
    if (w > widest) widest = w;
  }
  int32_t hanging = smallExtent(v, "   its second line").cx + 10 + lead.cx;
  if (hanging > widest) widest = hanging;
  (void)dash;
  for (int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    snprintf(v->infoBoxText, sizeof v->infoBoxText, "%s", text);
    v->infoBoxKind = kind;
    paint(v);
    const HitRect &log = v->buttonRects[BTN_EVENT_LOG];
    ASSERT_GE(log.left, 0);
    int32_t ax = log.right - 7, ay = log.top - 2;
    int32_t step = x.cy + 2;
    int32_t height = (kind == 2 ? 0 : 2 * x.cy) + 5 * step;
    const HitRect &box = v->infoBoxRect;
    EXPECT_EQ(box.left, ax - widest - 10);
    EXPECT_EQ(box.right, ax);
    EXPECT_EQ(box.top, ay - height - 5);
    EXPECT_EQ(box.bottom, ay + 5);
    EXPECT_EQ(pixel(v, box.left, box.top + 5), 0u);
    EXPECT_EQ(pixel(v, box.left + 3, box.bottom - 3), 0xC8FFFFu);
    // The close sprite in the upper right corner, and its rectangle.
    EXPECT_EQ(v->infoBoxClose.left, box.right - 16);
    EXPECT_EQ(v->infoBoxClose.top, box.top + 4);
    POINT p = source(v, box.right - 14, box.top + 6);
    EXPECT_EQ(p.x, 488);
    EXPECT_EQ(p.y, 511);
  }
  v->infoBoxText[0] = 0;
  paint(v);
  EXPECT_EQ(v->infoBoxRect.left, -1);
  EXPECT_EQ(v->infoBoxClose.left, -1);
}

TEST_F(OverlaysTest, MenusOpenUnderTheirAnchors) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  HFONT savedMenuFont = menufont;
  if (!menufont) menufont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 600, 600);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Unplaced anchors open no menu; then the test places them.
  v->buttonRects[BTN_OPEN].left = -1;
  v->buttonRects[BTN_LOAD_CLIP].left = -1;
  v->openMenu = OpenMenu();
  v->clipUrlMenu = ClipUrlMenu();
  v->openMenu.open = 1;
  v->clipUrlMenu.open = 1;
  v->drawPopups(dc, v->textLeft);
  EXPECT_FALSE(v->openMenu.items[0].rect.present());
  EXPECT_FALSE(v->clipUrlMenu.items[0].rect.present());
  v->buttonRects[BTN_OPEN].set(200, 20, 40, 15);
  v->buttonRects[BTN_LOAD_CLIP].set(400, 60, 40, 15);
  v->drawPopups(dc, v->textLeft);
  const MenuRect &open = v->openMenu.items[0].rect;
  EXPECT_EQ(open.top, 35 + 4 + 6);
  EXPECT_EQ(v->openMenu.items[5].rect.left, 220 + 7);
  const MenuRect &clip = v->clipUrlMenu.items[1].rect;
  EXPECT_EQ(clip.top, 75 + 4 + 6);
  EXPECT_EQ(clip.left, 420 + 7);
  // Drawn: the light grey of the items.
  EXPECT_EQ(GetPixel(dc, open.left, open.top) & 0xFFFFFF, RGB(240, 240, 240));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  if (menufont != savedMenuFont) DeleteObject(menufont);
  menufont = savedMenuFont;
}

TEST_F(OverlaysTest, TooltipFlipsAwayFromTheEdges) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  SIZE tip = smallExtent(v, "a longer tooltip text");
  int32_t w = v->clientWidth, h = v->clientHeight;
  paint(v);
  w = v->clientWidth;
  h = v->clientHeight;
  struct Case {
    const char *name;
    const char *text;
    int32_t x, y;
    int32_t left, top, right, bottom;
  } cases[] = {
      {"middle", "a longer tooltip text", 300, 200, 250, 220, 250 + tip.cx + 2, 220 + tip.cy + 2},
      {"centred", "!a longer tooltip text", 300, 200, 300 - tip.cx / 2, 220, 300 - tip.cx / 2 + tip.cx + 2,
       220 + tip.cy + 2},
      {"lower right", "a longer tooltip text", w - 30, h - 30, w - 30 - tip.cx + 18, h - 30 - tip.cy - 12, w - 10,
       h - 40},
      {"left edge", "a longer tooltip text", 20, 200, v->textLeft, 220, v->textLeft + tip.cx + 2, 220 + tip.cy + 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    snprintf(v->tooltipText, sizeof v->tooltipText, "%s", c.text);
    v->tooltipExpiry = fakeNow + 1000;
    v->tooltipX = c.x;
    v->tooltipY = c.y;
    paint(v);
    EXPECT_EQ(v->tooltipRect.left, c.left);
    EXPECT_EQ(v->tooltipRect.top, c.top);
    EXPECT_EQ(v->tooltipRect.right, c.right);
    EXPECT_EQ(v->tooltipRect.bottom, c.bottom);
    EXPECT_EQ(pixel(v, c.left - 2, c.top + 1), 0xA0FFFFu);
    EXPECT_EQ(pixel(v, c.left - 4, c.top + 1), 0u);
  }
  // Past its expiry it is cleared and not drawn.
  fakeNow += 1001;
  paint(v);
  EXPECT_EQ(v->tooltipText[0], 0);
  EXPECT_EQ(v->tooltipExpiry, 0);
  EXPECT_EQ(v->tooltipRect.right, 0);
}

TEST(OverlayTexts, PositionAndLoadingBoxes) {
  char text[100];
  positionBoxText(text, sizeof text, false, 42, 7, 3);
  EXPECT_STREQ(text, "line 41  col 7");
  positionBoxText(text, sizeof text, true, 42, 7, 3);
  EXPECT_STREQ(text, "041 : 007 3");
  struct Case {
    int32_t files;
    const char *activity;
    int64_t elapsed, done, total;
    const char *want;
  } cases[] = {
      {1, "read tcp", 600, 2500000, 10000000, "loading ...\n|\nread tcp . 2 mb / 10 mb"},
      {3, "read", 0, 500, 0, "loading ...\n-\nread   500 bytes"},
      {4, "read", 1200, 1000000, 1000001, "loading ...\n\\\nread   1000000 bytes / 1 mb"},
      {2, "ftp", 1700, 0, 0, "loading ...\n/\nftp . 0 bytes"},
  };
  for (const Case &c : cases) {
    loadingBoxText(text, sizeof text, c.files, c.activity, c.elapsed, c.done, c.total);
    EXPECT_STREQ(text, c.want);
  }
  loadingBoxText(text, sizeof text, 0, std::string(200, 'a').c_str(), 0, 0, 0);
  EXPECT_EQ(strlen(text), 90u);
}

TEST_F(OverlaysTest, PositionAndLoadingBoxesAppearWhenDue) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  v->posBoxOn = 1;
  v->posBoxLine = 42;
  v->posBoxColumn = 7;
  v->posBoxValue = 0;
  v->mouseX = 100;
  v->mouseY = 100;
  paint(v);
  EXPECT_EQ(v->posBoxShown, 1);
  EXPECT_EQ(pixel(v, 120, 120), 0xA0FFFFu);
  // Too near the lower edge it is left out.
  v->posBoxShown = 0;
  v->mouseY = v->clientHeight - 30;
  paint(v);
  EXPECT_EQ(v->posBoxShown, 0);
  v->posBoxOn = 0;

  // The loading box, only while something is being read.
  resetTransferStats();
  loadBusyFlag = 1;
  paint(v);
  EXPECT_EQ(v->loadingRect.right, 0);
  transferStats.restart("read tcp");
  paint(v);
  const RECT &box = v->loadingRect;
  EXPECT_GE(box.right - box.left, 360);
  EXPECT_EQ(box.left, v->clientWidth / 2 - (box.right - box.left) / 2);
  EXPECT_EQ(box.top, v->clientHeight - (box.bottom - box.top) / 2 - 100);
  EXPECT_EQ(pixel(v, box.left - 2, box.top), 0xA0FFFFu);
}

TEST_F(OverlaysTest, StopAreaNeedsRoom) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  reloadBusy = 2;
  loadStartTick = fakeNow - 501;
  struct Case {
    int32_t width;
    bool shown;
  } cases[] = {{1000, true}, {400, true}, {160, true}, {120, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    resize(v, c.width);
    paint(v);
    int32_t w = v->clientWidth;
    int32_t strip = w * 2 / 3 > 452 ? 452 : w * 2 / 3;
    ASSERT_EQ(strip >= 100 && w - strip >= 30, c.shown) << "client width " << w;
    EXPECT_EQ(v->stopArea.left >= 0, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(v->stopArea.left, (w - strip) / 2 + v->textLeft);
    EXPECT_EQ(v->stopArea.top, v->clientHeight - 140);
    EXPECT_EQ(v->stopArea.right - v->stopArea.left, strip);
    EXPECT_GT(count(v, RECT{v->stopArea.left, v->stopArea.top + 45, v->stopArea.right,
                            v->stopArea.top + 80},
                    0x777777),
              0);
  }
  // Not within the first half second, nor once the user asked to stop.
  loadStartTick = fakeNow - 500;
  paint(v);
  EXPECT_EQ(v->stopArea.left, -1);
  loadStartTick = fakeNow - 5000;
  userBreak = 1;
  paint(v);
  EXPECT_EQ(v->stopArea.left, -1);
}

TEST_F(OverlaysTest, ShiftIconWhileShifted) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  paint(v);
  EXPECT_EQ(v->buttonRects[BTN_STOP_SHIFT].left, -1);
  v->pos.hOffset = 4;
  paint(v);
  const HitRect &icon = v->buttonRects[BTN_STOP_SHIFT];
  EXPECT_EQ(icon.left, v->clientWidth / 2 + v->textLeft - 22);
  EXPECT_EQ(icon.top, v->clientHeight / 4 + v->textTop - 25);
  POINT p = source(v, icon.left + 2, icon.top + 2);
  EXPECT_EQ(p.x, 24);
  EXPECT_EQ(p.y, 562);
}

// Every character 7 pixels wide, "..." 9.
std::string cutLine(const std::string &text, int32_t maxWidth, int32_t *width = nullptr) {
  std::vector<int32_t> extents(text.size());
  for (size_t i = 0; i < text.size(); ++i) extents[i] = static_cast<int32_t>(7 * (i + 1));
  char out[300];
  int32_t n = cutKeepingPathEnd(text.c_str(), static_cast<int32_t>(text.size()), extents.data(), 9,
                                maxWidth, out, sizeof out, width);
  return n > 0 ? std::string(out, static_cast<size_t>(n)) : std::string("<uncut>");
}

TEST(EventLogLine, ACutKeepsTheMessageStartAndThePathEnd) {
  const std::string path = "Z:\\home\\me\\docs\\projects\\old\\archive\\2019\\reports\\summary.txt";
  struct Case {
    const char *name;
    std::string text;
    int32_t width;
    std::string begins, ends;
  } cases[] = {
      // The message before the path stays whole, the path loses its start.
      {"short message", "warn: cannot read.24: " + path, 400, "warn: cannot read.24: ...",
       "\\reports\\summary.txt"},
      // A long message keeps its start, a forward-slash path its last half of the width.
      {"long message", "error: " + std::string(40, 'x') + " /var/log/some/deep/folder/name.log",
       300, "error: xxx", "xxx.../deep/folder/name.log"},
      // A name wider than the line: its end, and the message's first word still.
      {"long name", "note: C:\\" + std::string(80, 'n') + ".txt", 300, "note: ...nnn", "nnn.txt"},
      // Without a path nothing is cut here: the line keeps its start.
      {"no path", std::string(100, 'a') + " no path in it", 300, "<uncut>", "<uncut>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t width = 0;
    std::string cut = cutLine(c.text, c.width, &width);
    EXPECT_EQ(cut.rfind(c.begins, 0), 0u) << cut;
    ASSERT_GE(cut.size(), c.ends.size());
    EXPECT_EQ(cut.substr(cut.size() - c.ends.size()), c.ends) << cut;
    if (cut == "<uncut>") continue;
    EXPECT_EQ(width, 7 * static_cast<int32_t>(cut.size() - 3) + 9);
    EXPECT_LE(width, c.width);
    EXPECT_GT(width, c.width - 2 * 7) << "the room is used";
  }
}

}  // namespace
