// Rows, columns and focus rows from the window size; layout questions; the line source.
#include "text/text_store.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;

namespace {

// A plain TEST without a window, so no font is measured and the sizes are filled in by hand before
// recalcRowsColumns. In the first case 418 / 16 would be 26 rows, but some height is kept back and
// 25 remain, with the middle at 25 / 2 = 12. In the second, 20000 / 16 = 1250 is cut to 591, and
// the focus rows stop at the last row, 590.
TEST(ViewGeometry, RowsAndFocusRowsFromTheInnerHeight) {
  struct Case {
    int32_t lineHeight, innerHeight, rows, top, middle, bottom;
  } cases[] = {
      {16, 418, 25, 6, 12, 16},
      {16, 20000, 591, 6, 590, 590},
      {16, 50, 5, 4, 2, 0},      // raised to 100 first
      {300, 400, 20, 6, 0, 0},   // a font taller than half the view: no huge focus rows
      {60, 150, 20, 6, 0, 0},    // fewer than three rows: the size is refused
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.lineHeight << " " << c.innerHeight);
    TextView *v = new TextView();
    clearMessageRing();
    v->charWidth = 8;
    v->lineHeight = c.lineHeight;
    v->innerWidth = 818;
    v->innerHeight = c.innerHeight;
    v->recalcRowsColumns();
    // A new view starts with 590 rows, so the 20 of the refused cases is set by the call itself:
    // 400 / 300 leaves 1 row and 150 / 60 leaves 2.
    EXPECT_EQ(v->rows, c.rows);
    EXPECT_EQ(v->columns, 100);
    EXPECT_EQ(v->topFocusRow, c.top);
    EXPECT_EQ(v->middleFocusRow, c.middle);
    EXPECT_EQ(v->bottomFocusRow, c.bottom);
    EXPECT_GE(v->middleFocusRow, 0);
    EXPECT_LT(v->middleFocusRow, v->rows);
    EXPECT_EQ(v->pos.focusRow, v->middleFocusRow) << "focus mode 1 is the middle";
    delete v;
  }
  TextView *v = new TextView();
  v->charWidth = 8;
  v->lineHeight = 16;
  // 20000 / 8 = 2500 columns are cut to 790, and the height of 50 is raised to 100 in innerHeight
  // itself, not just for the calculation.
  v->innerWidth = 20000;
  v->innerHeight = 50;
  v->recalcRowsColumns();
  EXPECT_EQ(v->innerHeight, 100);
  EXPECT_EQ(v->columns, 790);
  v->lineHeight = 60;
  v->innerHeight = 150;
  clearMessageRing();
  v->recalcRowsColumns();
  EXPECT_TRUE(logHas("vertical size overflow"));
  // There is no dividing by a zero character width; the call logs the failure instead.
  v->charWidth = 0;
  clearMessageRing();
  v->recalcRowsColumns();
  EXPECT_TRUE(logHas("recalc.y failed"));
  delete v;
}

TEST(ViewGeometry, WidthQuestions) {
  // No fixture restores masterFrame for a plain TEST, so the whole object is copied and put back
  // at the end.
  MasterFrame saved = masterFrame;
  masterFrame.usableWidth = 1200;
  masterFrame.halfWidth = 600;
  masterFrame.thirdWidth = 400;
  TextView *v = new TextView();
  v->winWidth = 600;
  EXPECT_TRUE(v->isHalfWide(1));
  EXPECT_TRUE(v->isHalfWide(0));
  // Argument 1 is the strict question and 0 the tolerant one, which still accepts 10 pixels less
  // than the half of 600 but not 11.
  v->winWidth = 590;
  EXPECT_FALSE(v->isHalfWide(1));
  EXPECT_TRUE(v->isHalfWide(0));
  v->winWidth = 589;
  EXPECT_FALSE(v->isHalfWide(0));
  v->winWidth = 800;
  EXPECT_TRUE(v->isTwoThirdsWide());
  EXPECT_FALSE(v->isWideLayout());
  v->winWidth = 900;
  EXPECT_TRUE(v->isWideLayout());
  v->charWidth = 10;
  v->innerWidth = 830;
  // 830 / 10 would be 83 characters, of which five are kept free; a zero width below gives a fixed
  // 80.
  EXPECT_EQ(v->wrapWidth(), 78);
  v->charWidth = 0;
  EXPECT_EQ(v->wrapWidth(), 80);
  delete v;
  masterFrame = saved;
}

TEST(ViewGeometry, ScreenRows) {
  TextView *v = new TextView();
  v->screenBlank = 1;
  // Trailing blanks are cut, and visible text clears screenBlank; a row of blanks further down
  // leaves it set.
  v->setRowText(0, "ab   ", 1, 0);
  EXPECT_STREQ(v->rowText[0], "ab");
  EXPECT_EQ(v->screenBlank, 0);
  v->setRowText(0, " ", 1, 0);
  EXPECT_STREQ(v->rowText[0], " ") << "the first character stays";
  v->setRowText(3, "x", 0, 4);
  EXPECT_STREQ(v->rowText[3], "x    ");
  // Longer than a row can hold: 900 characters are cut to 800.
  std::string longText(900, 'q');
  v->setRowText(5, longText.c_str(), 0, 0);
  EXPECT_EQ(strlen(v->rowText[5]), 800u);
  // Row 600 is beyond the largest row count of 591, so the call has to return without storing
  // anything.
  v->setRowText(600, "never", 0, 0);
  v->screenBlank = 1;
  v->setRowText(7, "    ", 0, 0);
  EXPECT_EQ(v->screenBlank, 1);
  v->setRowAttrs(2, "xx", 7);
  EXPECT_STREQ(v->rowAttrs[2], "xx");
  EXPECT_EQ(v->rowKind[2], 7);
  v->setRowAttrs(600, "zz", 1);
  delete v;
}

TEST(ViewGeometry, LineSourceOfAFilteredView) {
  TextView *v = new TextView();
  v->attachStore(&mainText);
  char line0[] = "first";
  char *lines[] = {line0};
  uint16_t flags[2] = {0x403, 0};
  // The view borrows these stack arrays; the pointers are cleared again before the delete so that
  // the destructor cannot reach them.
  v->filteredLines = lines;
  v->filterMarks = flags;
  v->filteredCount = 1;
  v->filterMode = 1;
  EXPECT_STREQ(v->lineText(0), "first");
  EXPECT_STREQ(v->lineText(1), "[null5]");
  // Preset to a value other than 0, so that the clearing can be seen.
  uint32_t word = 77;
  EXPECT_STREQ(v->lineTextFlags(1, &word), "[null6]");
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(v->lineFlags(5), v->spareFlags);
  EXPECT_EQ(*v->lineFlags(0), 3u) << "the row's family, not the marks";
  EXPECT_EQ(v->lineCount(), 1);
  EXPECT_EQ(v->lineCount(1), mainText.lineCount()) << "forced: the main text";
  v->filteredLines = nullptr;
  v->filterMarks = nullptr;
  v->filterMode = 0;
  delete v;
}

TEST_F(FrameTest, MonitorRunsAtLeastEvery300Ms) {
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  timerHook = viewtest::recordTimer;
  v->startMonitor("C:\\x.txt", 100);
  EXPECT_TRUE(v->isMonitoring());
  EXPECT_EQ(v->monitorDelay, 300);
  // The old timer is killed first and then armed anew, with the requested 100 raised to 300.
  ASSERT_EQ(viewtest::timerCalls().size(), 2u);
  EXPECT_EQ(viewtest::timerCalls()[0].period, -1);
  EXPECT_EQ(viewtest::timerCalls()[1].id, 16u);
  EXPECT_EQ(viewtest::timerCalls()[1].period, 300);
  EXPECT_TRUE(TextView::anyMonitoring());
  TextView::stopAllMonitors();
  EXPECT_FALSE(v->isMonitoring());
}

TEST_F(FrameTest, FontsAreMeasuredWhenTheWindowIsMade) {
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  EXPECT_GT(v->charWidth, 0);
  EXPECT_GT(v->lineHeight, 0);
  EXPECT_EQ(v->bookCharWidth, 10);
  // The font depends on the display, so only bounds are checked: fewer than 3 rows are refused,
  // and 591 is the most.
  EXPECT_GE(v->rows, 3);
  EXPECT_LE(v->rows, 591);
}

}  // namespace
