// The view chrome painted into real view windows: the frame, the window buttons, the
// assistance bar, the bottom bar with its icon group and the status icons. Placed hit
// rectangles and the sheet places of the copied pixels are the oracle.
#include <string>

#include "gui/search/search_toggles.h"
#include "gui/paint/chrome_test_support.h"

using chrometest::ChromeTest;

namespace {

constexpr int kAbsent = 1;  // an offset no button has: not drawn

void keepViews(int count) {
  while (viewCount > count) {
    delete viewTable[viewCount - 1];
    viewTable[--viewCount] = nullptr;
  }
}

TEST_F(ChromeTest, WindowButtonsFollowTheViewsAndTheFrameMode) {
  // Offsets from the close button's x; below 450 px (assistance off) every step is 5 px shorter.
  struct Case {
    const char *name;
    int views;
    bool stacked, master;
    int32_t width;  // 0: as tiled
    int32_t minimise, full, tiling, newView, frame, cycle;
  } cases[] = {
      {"one view", 1, false, true, 0, kAbsent, -26, kAbsent, -52, -78, kAbsent},
      {"two side by side", 2, false, true, 0, kAbsent, -26, -52, -78, -104, -127},
      {"three stacked", 3, true, true, 0, kAbsent, -26, -52, kAbsent, -78, -101},
      {"not master", 1, false, false, 0, -30, -56, kAbsent, -82, -108, kAbsent},
      {"crowded", 1, false, true, 420, kAbsent, -21, kAbsent, -42, -63, kAbsent},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    while (viewCount < c.views) ASSERT_TRUE(blankView());
    keepViews(c.views);
    masterFrame.stacked = c.stacked;
    TextView *v = viewTable[0];
    // Wide enough not to crowd, not two thirds of the frame.
    resize(v, c.width ? c.width : 700);
    masterFrame.hasFrameWindow = c.master ? 1 : 0;
    paint(v);
    masterFrame.hasFrameWindow = 1;
    const HitRect *b = v->buttonRects;
    int32_t w = v->clientWidth;
    int32_t x = v->isTwoThirdsWide() ? w - 39 : w - 25;
    EXPECT_EQ(b[BTN_CLOSE].left, x);
    EXPECT_EQ(b[BTN_CLOSE].top, 7);
    const std::pair<int, int32_t> placed[] = {{BTN_MINIMIZE, c.minimise}, {BTN_FULL_SIZE, c.full},
                                              {BTN_TILING, c.tiling},     {BTN_NEW_VIEW, c.newView},
                                              {BTN_FRAME_MODE, c.frame},  {BTN_CYCLE, c.cycle}};
    for (const auto &p : placed) {
      if (p.second == kAbsent)
        EXPECT_EQ(b[p.first].left, -1) << "slot " << p.first;
      else
        EXPECT_EQ(b[p.first].left, x + p.second) << "slot " << p.first;
    }
    if (c.cycle != kAbsent) {
      EXPECT_EQ(b[BTN_CYCLE].right - b[BTN_CYCLE].left, 23);
    }
    EXPECT_EQ(b[BTN_FRAME_MODE].bottom - b[BTN_FRAME_MODE].top, 17);
  }
}

// A wide view without the assistance bar: help and assist buttons, then the small filter,
// forward and back icons, each 5 px left of the one before; the first row ends before them.
TEST_F(ChromeTest, HelpAndAssistButtonsLeadTheFirstRow) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isWideLayout());
  paint(v);
  const HitRect *b = v->buttonRects;
  EXPECT_EQ(b[BTN_HELP].left, b[BTN_FRAME_MODE].left - 48);
  EXPECT_EQ(b[BTN_HELP].right - b[BTN_HELP].left, 40);
  EXPECT_EQ(b[BTN_ASSIST].left, b[BTN_HELP].left - 44);
  EXPECT_EQ(b[BTN_BAR_FILTER].right, b[BTN_ASSIST].left - 5);
  EXPECT_EQ(b[BTN_BAR_FILTER].top, 8);
  EXPECT_EQ(b[BTN_BAR_FILTER].bottom - b[BTN_BAR_FILTER].top,
            findHotZone(v->filterIconZone)->height() * 130 / 200);
  EXPECT_EQ(b[BTN_FORWARD].right, b[BTN_BAR_FILTER].left - 5);
  EXPECT_EQ(b[BTN_BACK].right, b[BTN_FORWARD].left - 5);
  // The first row ends left of every button in it.
  EXPECT_LE(v->topRowRight, b[BTN_BACK].left - 5);
  ASSERT_GE(b[BTN_OPEN].left, 0);
  EXPECT_LT(v->topRowRight, b[BTN_OPEN].left);
  EXPECT_EQ(b[BTN_BAR_NEXT].left, -1);  // the result icons belong to the assistance bar
}

TEST_F(ChromeTest, AssistanceBarIconsHaveNoGapsInNarrowViews) {
  settingsStore.set(SET_ASSIST, 1);
  TextView *v = blankView();
  ASSERT_TRUE(v);
  v->multiFile = 1;
  for (int32_t width : {300, 600}) {
    SCOPED_TRACE(width);
    resize(v, width);
    paint(v);
    int32_t gap = v->clientWidth < 330 ? 0 : 5;
    ASSERT_EQ(gap, width == 300 ? 0 : 5);
    const HitRect *b = v->buttonRects;
    int32_t iconHeight = v->lineHeight < 22 ? 25 : 18;
    EXPECT_EQ(b[BTN_BACK].left, v->textLeft);
    EXPECT_EQ(b[BTN_BACK].top, v->textTop);
    EXPECT_EQ(b[BTN_BACK].bottom - b[BTN_BACK].top, iconHeight);
    EXPECT_EQ(b[BTN_FORWARD].left, b[BTN_BACK].right + gap + 2);
    EXPECT_EQ(b[BTN_BAR_FILTER].left, b[BTN_FORWARD].right + gap + 1);
    EXPECT_EQ(b[BTN_BAR_NEXT].left, b[BTN_BAR_FILTER].right + gap);
    EXPECT_EQ(b[BTN_BAR_PREV].left, b[BTN_BAR_NEXT].right);
    EXPECT_EQ(b[BTN_BAR_FILE_LIST].left, b[BTN_BAR_PREV].right + 2 * gap + 2);
    // The bar's two lines under its tint.
    int32_t barHeight = v->lineHeight < 22 ? 28 : 20;
    int32_t x = b[BTN_BAR_FILE_LIST].right + 3;
    EXPECT_EQ(pixel(v, x, v->textTop + 1), 0xFFFAFAu);
    EXPECT_EQ(pixel(v, x, v->textTop + barHeight - 1), 0xFFF0F0u);
    EXPECT_EQ(pixel(v, x, v->textTop + barHeight), 0xFFFDFDu);
  }
}

TEST_F(ChromeTest, BottomBarByTheRoomBesideTheFindMask) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  struct Case {
    int32_t freeWidth;
    const char *bar;  // "none", "compact", "full"
  } cases[] = {{109, "none"}, {110, "compact"}, {349, "compact"}, {350, "full"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.freeWidth);
    v->maskFreeFind = c.freeWidth;
    paint(v);
    const HitRect *b = v->buttonRects;
    int32_t w = v->clientWidth;
    int32_t y = v->textTop + (v->rows - 2) * v->lineHeight + 4;
    std::string bar = c.bar;
    if (bar == "none") {
      EXPECT_EQ(b[BTN_CASE].left, -1);
      EXPECT_EQ(b[BTN_CLEAR_FIND].left, -1);
      // The icon group starts at x 0 and would lie left of the client area: it is not drawn,
      // and the lines' limit lies left of the view.
      EXPECT_EQ(b[BTN_FILTER].left, -1);
      EXPECT_EQ(b[BTN_DIGITS].left, -1);
      EXPECT_LT(v->buttonBarLeft, 0);
      continue;
    } else if (bar == "compact") {
      EXPECT_EQ(b[BTN_CASE].left, w - 41);
      EXPECT_EQ(b[BTN_CASE].top, y);
      EXPECT_EQ(b[BTN_CASE].right - b[BTN_CASE].left, 33);
      EXPECT_EQ(b[BTN_ONE_CLICK].left, w - 76);
      EXPECT_EQ(b[BTN_CLEAR_FIND].left, -1);
      EXPECT_EQ(b[BTN_FILTER].left, w - 76 - 5 - 35 - 5);
    } else {
      // From the right, 44 px apart; the word-sequence place is not kept yet.
      EXPECT_EQ(b[BTN_NOSEQ].left, -1);
      EXPECT_EQ(b[BTN_SHIGH].left, -1);
      EXPECT_EQ(b[BTN_CLEAR_FIND].left, w - 10 - 88);
      EXPECT_EQ(b[BTN_CLEAR_FIND].top, y);
      EXPECT_EQ(b[BTN_CASE].left, w - 10 - 220);
      EXPECT_EQ(b[BTN_ONE_CLICK].left, w - 10 - 264);
      EXPECT_EQ(b[BTN_CLEAR_PATH].left, w - 32 - 88);
      EXPECT_EQ(b[BTN_CLEAR_PATH].top, y + 16);
      EXPECT_EQ(b[BTN_USER_KEYS].left, w - 32 - 220);
      EXPECT_EQ(b[BTN_DICTIONARY].left, w - 32 - 241);
      EXPECT_EQ(b[BTN_DICTIONARY].bottom - b[BTN_DICTIONARY].top, 18);
      EXPECT_EQ(b[BTN_FILTER].left, w - 10 - 264 - 11 - 35 - 5);
      EXPECT_EQ(b[BTN_FILTER].top, y + 1 + 3 - 1);
    }
    // The digit field, or the buttons left of it, is the bar's left edge.
    int32_t left = b[BTN_DIGITS].left;
    for (int slot : {BTN_FIND_DIALOG, BTN_COPY_HINT, BTN_BOOKMARK_HINT})
      if (v->buttonRect(slot).left >= 0 && v->buttonRect(slot).left < left)
        left = v->buttonRect(slot).left;
    EXPECT_EQ(v->buttonBarLeft, left);
  }
}

TEST_F(ChromeTest, OperatorButtonsKeepTheirPlacesOnceSeen) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  v->maskFreeFind = 500;
  int32_t w = 0;
  struct Step {
    const char *mask;
    bool noseq, noops;
    int32_t clearFind, clearPath;  // offsets from the right start of their row
  } steps[] = {
      {"abc", false, false, -88, -88},
      {"a*b", true, true, -132, -132},
      {"abc", false, false, -132, -132},  // the places stay for the rest of the run
      {"a AND b", true, true, -132, -132},
      {"a OR b", false, true, -132, -132},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.mask);
    snprintf(v->pos.findMask, sizeof v->pos.findMask, "%s", s.mask);
    paint(v);
    w = v->clientWidth;
    const HitRect *b = v->buttonRects;
    EXPECT_EQ(b[BTN_NOSEQ].left >= 0, s.noseq);
    if (s.noseq) {
      EXPECT_EQ(b[BTN_NOSEQ].left, w - 54);
    }
    EXPECT_EQ(b[BTN_NOOPS].left >= 0, s.noops);
    if (s.noops) {
      EXPECT_EQ(b[BTN_NOOPS].left, w - 76);
    }
    EXPECT_EQ(b[BTN_CLEAR_FIND].left, w - 10 + s.clearFind);
    EXPECT_EQ(b[BTN_CLEAR_PATH].left, w - 32 + s.clearPath);
  }
  EXPECT_EQ(operatorsSeen, 1);
}

TEST_F(ChromeTest, ResultButtonsStayWhileASearchIsDue) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  v->maskFreeFind = 500;
  struct Step {
    uint32_t hits;
    uint8_t searchState;
    bool shown;
  } steps[] = {{0, 0, false}, {4, 0, true}, {0, 1, true}, {0, 2, true}, {0, 0, false}};
  for (const Step &s : steps) {
    v->pos.hitCount = s.hits;
    v->searchState = s.searchState;
    paint(v);
    EXPECT_EQ(v->buttonRects[BTN_SHIGH].left >= 0, s.shown) << s.hits << " " << int(s.searchState);
    EXPECT_EQ(v->buttonRects[BTN_RFOCUS].left >= 0, s.shown) << s.hits << " " << int(s.searchState);
  }
  v->searchState = 0;
}

TEST_F(ChromeTest, DigitFieldShowsTwoDashesCentred) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  v->maskFreeFind = 500;
  paint(v);
  const HitRect &filter = v->buttonRects[BTN_FILTER], &digits = v->buttonRects[BTN_DIGITS];
  // 14 px left of the result icons' place, then (27 - 2 x 9) / 2 for the centring.
  int32_t last = filter.left - 57 - 14 - 4;
  int32_t y = digits.top + 5;
  for (int32_t x : {last, last - 9}) {
    POINT p = source(v, x, y);
    EXPECT_EQ(p.x, 339) << x;
    EXPECT_EQ(p.y, 172) << x;
    EXPECT_EQ(source(v, x + 7, y + 13).x, 346) << x;
  }
  EXPECT_EQ(digits.left, last - 18);
  EXPECT_EQ(digits.right - digits.left, 30);
  EXPECT_EQ(digits.bottom - digits.top, 24);
}

// Every button drawn from a sprite shows that sprite's pixels at its rectangle's corner.
TEST_F(ChromeTest, ButtonsShowTheirSprites) {
  TextView *a = blankView();
  TextView *v = blankView();
  ASSERT_TRUE(a && v);
  v->maskFreeFind = 500;
  v->multiFile = 1;
  v->pos.hitCount = 2;
  v->pos.caseSensitive = 1;
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "x*");
  settingsStore.set(SET_GLOBALDICT, 1);
  settingsStore.set(SET_AUTOSUGGEST, 1);
  snprintf(v->monitorPath, sizeof v->monitorPath, "C:\\watched.txt");
  struct Sprite {
    int slot;
    POINT at;
  };
  // Two views side by side, not in master mode.
  masterFrame.hasFrameWindow = 0;
  paint(v);
  masterFrame.hasFrameWindow = 1;
  ASSERT_FALSE(v->isWideLayout());
  const Sprite side[] = {
      {BTN_CLOSE, {486, 509}},
      {BTN_MINIMIZE, {459, 509}},
      {BTN_FULL_SIZE, {433, 509}},
      {BTN_TILING, {404, 509}},
      {BTN_NEW_VIEW, {332, 509}},
      {BTN_FRAME_MODE, {305, 509}},
      {BTN_CYCLE, {252, 509}},
      {BTN_HELP, buttonPlace("help", 0)},
      {BTN_NOSEQ, buttonPlace("noseq", 0)},
      {BTN_SHIGH, buttonPlace("shigh", 0)},
      {BTN_CLEAR_FIND, buttonPlace("clear", 0)},
      {BTN_SHOWTAB, buttonPlace("showtab", 0)},
      {BTN_RESET, buttonPlace("reset", findMaskResetOn && findMaskResetDelay != 0)},
      {BTN_CASE, buttonPlace("case", 1)},
      {BTN_ONE_CLICK, buttonPlace("1click", 0)},
      {BTN_NOOPS, buttonPlace("noops", 0)},
      {BTN_RFOCUS, buttonPlace("rfocus", 0)},
      {BTN_CLEAR_PATH, buttonPlace("clear", 0)},
      {BTN_PATH_UP, buttonPlace("pathup", 0)},
      {BTN_LOCAL, buttonPlace("local", 0)},
      {BTN_USER_KEYS, buttonPlace("ukeys", 1)},
      {BTN_FILE_LIST, {146, 559}},
      {BTN_FILTER, {145, 428 + (v->autoFilter ? 64 : 0)}},
      {BTN_NEXT, {100, 760}},
      {BTN_PREV, {140, 760}},
      {BTN_STOP_MONITOR, {660, 205}},
  };
  for (const Sprite &s : side) expectSprite(v, s.slot, s.at.x, s.at.y);
  int32_t column = v->hasScrollBar() ? v->barLeft - 3 : v->clientWidth - 15;
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].left, column - 80 + 20);
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].top, 38 + 4);
  EXPECT_EQ(v->monitorIconShown, 1);
  EXPECT_EQ(v->buttonRects[BTN_ASSIST].left, -1);
  EXPECT_EQ(v->buttonRects[BTN_DICTIONARY].left, -1);

  // Stacked: the wide layout with the assistance button and the dictionary.
  masterFrame.stacked = 1;
  paint(v);
  const Sprite stacked[] = {
      {BTN_FULL_SIZE, {355, 509}}, {BTN_TILING, {378, 509}},
      {BTN_CYCLE, {278, 509}},     {BTN_ASSIST, buttonPlace("assist", 0)},
      {BTN_DICTIONARY, {612, 305}},
  };
  for (const Sprite &s : stacked) expectSprite(v, s.slot, s.at.x, s.at.y);

  // The compact bar's own sprites.
  v->maskFreeFind = 200;
  v->oneClickSearch = 1;
  paint(v);
  expectSprite(v, BTN_CASE, 253, 636);
  expectSprite(v, BTN_ONE_CLICK, 211, 636);
  expectSprite(v, BTN_NOSEQ, 379, 612);
  EXPECT_EQ(v->buttonRects[BTN_NOSEQ].left, v->clientWidth - 57);
}

TEST_F(ChromeTest, ActiveViewsShowTheInnerFrame) {
  TextView *a = blankView();
  TextView *v = blankView();
  ASSERT_TRUE(a && v);
  struct Case {
    const char *name;
    uint8_t active;
    int32_t findView, dropView;
    bool inner;
  } cases[] = {
      {"plain", 0, -1, -1, false},
      {"active", 1, -1, -1, true},
      {"find dialog's view", 0, 1, -1, true},
      {"drop target", 0, -1, 1, true},
      {"another view's dialog", 0, 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    v->active = c.active;
    findDialogView = c.findView;
    bookmarkDropView = c.dropView;
    paint(v);
    int32_t low = c.inner ? 221 : 200, high = c.inner ? 579 : 600;
    int32_t w = v->clientWidth, h = v->clientHeight;
    struct Probe {
      int32_t x, y, sx, sy;
    } probes[] = {
        {0, 0, low, low},                    // corners
        {w - 1, h - 1, high - 1, high - 1},
        {10, 2, low + 14, low + 2},          // top edge tile
        {3, 20, low + 3, low + 24},          // left edge tile
        {w - 2, 30, high - 2, low + 34},     // right edge tile
        {40, h - 1, low + 44, high - 1},     // bottom edge tile
    };
    for (const Probe &p : probes) {
      POINT s = source(v, p.x, p.y);
      EXPECT_EQ(s.x, p.sx) << p.x << "," << p.y;
      EXPECT_EQ(s.y, p.sy) << p.x << "," << p.y;
    }
  }
}

TEST_F(ChromeTest, StatusIconsMakeRoomForTheBookmarkBar) {
  TextView *v = blankView();
  ASSERT_TRUE(v);
  // No bookmark rows, whatever a test before this one in the process left.
  clearBookmarkSlots();
  activeBookmarkSet = -1;
  snprintf(v->monitorPath, sizeof v->monitorPath, "C:\\watched.txt");
  paint(v);
  int32_t x = v->barLeft - 3 - 80 + 20;
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].left, x);
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].top, 42);
  // A bar without rows moves the icons down 20 px.
  activeBookmarkSet = 1;
  ASSERT_TRUE(v->showsBookmarkBar());
  paint(v);
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].top, 62);
  v->monitorPath[0] = 0;
  paint(v);
  EXPECT_EQ(v->buttonRects[BTN_STOP_MONITOR].left, -1);
  EXPECT_EQ(v->monitorIconShown, 0);
  activeBookmarkSet = -1;
}

}  // namespace
