// The two bottom lines: counts, distances, speed, hit texts, messages, operator codes, scrolling.
#include <string>

#include "gui/paint/compose_test_support.h"
#include "text/char_classes.h"
#include "gui/frame/master_frame.h"

using composetest::ComposeTest;
using composetest::snapshot;

namespace {

// Fixture for the two lowest rows of a composed view. A test sets masks, counters or settings on
// the view, calls fillScreen, then reads the result as plain text through findLine or pathLine, or
// as one attribute code per character through codes.
class BottomLinesTest : public ComposeTest {
 protected:
  // Three files in a view that counts as wide, with a bottom button bar at column 100.
  TextView *loadWide() {
    TextView *v = load(snapshot({{"C:\\a.txt", "one"}, {"C:\\b.txt", "two"}, {"C:\\c.txt", "three"}}));
    v->buttonBarLeft = 800;
    v->winWidth = 900;
    savedThird = masterFrame.thirdWidth;
    masterFrame.thirdWidth = 300;
    return v;
  }
  void TearDown() override {
    if (savedThird >= 0) masterFrame.thirdWidth = savedThird;
    ComposeTest::TearDown();
  }
  // The find line is the last row but one and the path line the last, so both follow view->rows
  // and hold for any view height.
  std::string findLine() const { return row(view->rows - 2); }
  std::string pathLine() const { return row(view->rows - 1); }
  // -1 means loadWide has not run, so TearDown leaves masterFrame.thirdWidth alone.
  int32_t savedThird = -1;
};

}  // namespace

// This view is loaded without loadWide and without a path mask. The exact comparison also proves
// that neither a selected count nor right-hand text is appended.
TEST_F(BottomLinesTest, TightPathLineCountsFilesWithoutSelected) {
  TextView *v = load(snapshot({{"C:\\a.txt", "one"}, {"C:\\b.txt", "two"}, {"C:\\c.txt", "three"}}));
  v->fillScreen();
  EXPECT_EQ(pathLine(), "path: >< - 3 files.");
}

// A line counts as roughly 3.63 mm: 2756000 lines give 10.0 km, or 6.2 miles with the flag set,
// while 50 lines are about 0.18 m and print as 0 m.
TEST_F(BottomLinesTest, SelectedLinesAsADistance) {
  const struct {
    int64_t lines;
    int miles;
    const char *text;
  } cases[] = {{50, 0, " - 1 files selected. 50 lines, 0 m"},
               {2756000, 0, " - 1 files selected. 2756000 lines, 10.0 km"},
               {2756000, 1, " - 1 files selected. 2756000 lines, 6.2 miles"}};
  int32_t miles = settingsStore.getFlag(SET_SHOWMILES);
  for (const auto &c : cases) {
    TextView *v = loadWide();
    settingsStore.setFlag(SET_SHOWMILES, c.miles);
    // One of the three files selected; the last search scanned the lines given.
    codePageClasses.init(1252);
    copyBounded(v->pos.pathMask, "a.txt", sizeof v->pos.pathMask);
    ASSERT_EQ(v->buildFileSelection(1), 0);
    ASSERT_EQ(v->pos.selectedFiles, 1);
    v->pos.linesScanned = c.lines;
    v->fillScreen();
    std::string path = pathLine();
    // rfind from position 0 is a prefix test: the row goes on after the distance with the
    // right-hand texts, which are checked separately below.
    EXPECT_EQ(path.rfind(std::string("path: >a.txt<") + c.text, 0), 0u) << path;
    // The position found is the blank ahead of the line count, so the attribute is read there.
    size_t at = path.find(" 50 lines") != std::string::npos ? path.find(" 50 lines") : path.find(" 2756000");
    EXPECT_EQ(view->rowAttrs[view->rows - 1][at], 'g') << "the distance is a figure";
    EXPECT_NE(path.find("3 files"), std::string::npos) << "the loaded files at the right: " << path;
    EXPECT_NE(path.find("Tab=4"), std::string::npos) << path;
  }
  settingsStore.setFlag(SET_SHOWMILES, miles);
}

// At the same length per line, 1000000 lines are about 3.6 km; in 500 ms that is some 7250 m/s,
// hence mach 21. At 29 ms the time is still shown but the mach figure is dropped.
TEST_F(BottomLinesTest, SpeedInMach) {
  int32_t speed = settingsStore.getFlag(SET_SHOWSPEED);
  settingsStore.setFlag(SET_SHOWSPEED, 1);
  const struct {
    int64_t lines, millis;
    const char *text;
  } cases[] = {{1000000, 500, " 500 msec, mach 21"}, {1000000, 29, " 29 msec"}, {1000, 500, " 500 msec"}};
  for (const auto &c : cases) {
    TextView *v = loadWide();
    v->maximised = 1;
    copyBounded(v->pos.findMask, "zz", sizeof v->pos.findMask);
    v->pos.linesScanned = c.lines;
    v->pos.searchMillis = c.millis;
    v->pos.hitCount = 3;
    v->fillScreen();
    std::string find = findLine();
    EXPECT_NE(find.find(std::string("find: >zz< - 3 hits.") + c.text), std::string::npos) << find;
    // The substring test above would also pass with a mach figure following the time, so its
    // absence needs its own check.
    if (c.millis == 29) {
      EXPECT_EQ(find.find("mach"), std::string::npos) << find;
    }
    EXPECT_NE(find.find("Brelvin View 1.5.6.2"), std::string::npos) << "the title at the right";
  }
  settingsStore.setFlag(SET_SHOWSPEED, speed);
}

TEST_F(BottomLinesTest, HitAndNoHitTexts) {
  TextView *v = load("foo\n");
  copyBounded(v->pos.findMask, "foo", sizeof v->pos.findMask);
  v->pos.hitCount = 12;
  v->pos.caseSensitive = 1;
  v->fillScreen();
  ASSERT_EQ(findLine(), "find: >foo< - 12 hits, case.");
  // Seven codes cover "find: >", then e marks the cursor on the first mask character. The five 1
  // codes at the end, columns 23 to 27, highlight "case.".
  EXPECT_EQ(codes(v->rows - 2, 28), std::string(7, ' ') + "e" + std::string(15, ' ') + "11111");
  v->pos.hitCount = 0;
  v->pos.caseSensitive = 0;
  copyBounded(v->pos.findMask, "zzz", sizeof v->pos.findMask);
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >zzz< - no hit.");
  EXPECT_NE(noHitTick, 0);
  // fillScreen uses the flag up: one composition omits the text and the next shows it again
  // without any reset here.
  v->pos.noHitSuppressed = 1;
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >zzz< -") << "suppressed once";
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >zzz< - no hit.");
  // With searchState 2 a star replaces the no-hit text, although the hit count is still 0.
  v->searchState = 2;
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >zzz< - *");
}

TEST_F(BottomLinesTest, MessageWithoutExpiryIsShownByOneComposition) {
  TextView *v = load("foo\n");
  // The leading # is not shown. With expiry tick 0 the first composition uses the message up, so
  // the second finds nothing to show.
  copyBounded(v->statusText, "#hello there", sizeof v->statusText);
  v->statusExpiryTick = 0;
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >< - hello there");
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >< -");
  copyBounded(v->statusText, "kept", sizeof v->statusText);
  v->statusExpiryTick = currentTick() + 60000;
  v->fillScreen();
  v->fillScreen();
  EXPECT_EQ(findLine(), "find: >< - kept") << "until its time has passed";
}

TEST_F(BottomLinesTest, OperatorsAndCursorOfTheMasks) {
  TextView *v = load("foo\n");
  v->search.allowops = 1;
  copyBounded(v->pos.findMask, "a AND b", sizeof v->pos.findMask);
  copyBounded(v->pos.pathMask, "*.txt", sizeof v->pos.pathMask);
  v->pos.findCursor = 2;
  v->fillScreen();
  // The operator covers AND with the blank on each side, columns 8 to 12. The cursor at mask
  // position 2 falls on the A, column 9, and its e overrides the operator code there.
  EXPECT_EQ(codes(v->rows - 2, 15), "        1e111  ");
  EXPECT_EQ(codes(v->rows - 1, 12), "       1    ");
  v->search.allowops = 0;
  v->pos.pathFocus = 1;
  v->pos.pathCursor = 5;
  v->fillScreen();
  EXPECT_EQ(codes(v->rows - 2, 15), "               ") << "no operators, no cursor";
  // Cursor 5 lies just behind the five characters of the mask, so the e lands on the closing
  // bracket in column 12. With pathFocus set, the find line loses its cursor.
  EXPECT_EQ(codes(v->rows - 1, 13), "            e");
}

TEST_F(BottomLinesTest, ScrollMaskTexts) {
  TextView *v = load("foo\n");
  v->charWidth = 0;
  // A zero character width gives no column count to work with and is reported as 1; a window too
  // narrow for any mask column gives 9.
  EXPECT_EQ(v->scrollMaskTexts(), 1);
  v->charWidth = 8;
  v->innerWidth = 18 + 8 * 8;  // 8 columns
  EXPECT_EQ(v->scrollMaskTexts(), 9);
  // Nine of the 100 columns go to the text around the mask, leaving 91.
  v->innerWidth = 18 + 100 * 8;  // 91 columns for a mask
  std::string mask(150, 'm');
  copyBounded(v->pos.findMask, mask.c_str(), sizeof v->pos.findMask);
  v->pos.findCursor = 150;
  EXPECT_EQ(v->scrollMaskTexts(), 0);
  // The scroll moves just far enough to keep the cursor in reach: 150 - 91 = 59. The long find
  // mask leaves no free pixels, the empty path mask all 91 columns.
  EXPECT_EQ(v->pos.findScroll, 59);
  EXPECT_EQ(v->maskFreeFind, 0);
  EXPECT_EQ(v->maskFreePath, 91 * 8);
  // Position 10 lies left of the first visible character, 59, so the scroll drops back to the
  // cursor itself.
  v->pos.findCursor = 10;
  v->scrollMaskTexts();
  EXPECT_EQ(v->pos.findScroll, 10);
  v->pos.findCursor = 500;
  v->scrollMaskTexts();
  EXPECT_EQ(v->pos.findCursor, 150) << "clamped to the text";
}
