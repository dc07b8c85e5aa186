// The small switches of a view and what they tell the user; cutting the path mask back.
#include <functional>

#include "views_fixture.h"

using viewstest::ViewsTest;

namespace {

// Works the small switches of a view and checks the status text together with the fields behind
// it. Most tests walk a table in order on one view, so a case can start from what the one before
// left. The path mask is cut again and again, each switch is flipped there and back, and the
// result focus goes round its three rows. The last test needs no fixture: it sets the view count
// and index itself.
class TogglesTest : public ViewsTest {};

TEST_F(TogglesTest, CuttingThePathMaskStepsBack) {
  addViews(1);
  TextView *v = view(0);
  strcpy(v->pos.pathMask, "src\\*.cpp");
  v->pos.selectedFiles = 4;
  // Each cut goes back to the last star or backslash and removes it with all that follows: the
  // star first, then the backslash, then the rest. An empty mask stays empty.
  const char *steps[] = {"src\\", "src", "", ""};
  for (const char *expected : steps) {
    v->cutPathMask();
    EXPECT_STREQ(v->pos.pathMask, expected);
    EXPECT_EQ(v->pathMaskLength, static_cast<int32_t>(strlen(expected)));
  }
  // The number of selected files belonged to the old mask, so a cut sets it to -1.
  EXPECT_EQ(v->pos.selectedFiles, -1);
  strcpy(v->pos.pathMask, "a*b\\c");
  v->cutPathMask();
  EXPECT_STREQ(v->pos.pathMask, "a*b") << "the backslash after the star";
  v->cutPathMask();
  EXPECT_STREQ(v->pos.pathMask, "a");
}

TEST_F(TogglesTest, EachToggleSaysWhatItIsNow) {
  addViews(1);
  TextView *v = view(0);
  struct Toggle {
    const char *name;
    std::function<void()> flip;
    const char *first, *second;
  } toggles[] = {
      {"autofilter", [v] { v->toggleAutoFilter(); }, nullptr, nullptr},
      {"sequence", [v] { v->toggleSearchSequence(); }, nullptr, nullptr},
      {"tabs", [v] { v->toggleTabDisplay(); }, "TABs are shown in blue, spaces in yellow.",
       "TABs highlighting off."},
      {"operators", [v] { v->toggleSearchOperators(); }, nullptr, nullptr},
      {"position", [v] { v->togglePositionHighlight(); }, "position highlight on",
       "position highlight off"},
      {"file names", [v] { v->toggleFilterFileNames(); }, "no filtered view is active.",
       "no filtered view is active."},
  };
  // The first two and the operators depend on the settings the view started from.
  v->autoFilter = 0;
  // The texts fit the start values set here. autoFilter starts at 0, so the first flip switches it
  // on.
  toggles[0].first = "autofilter on.";
  toggles[0].second = "autofilter off, will jump to first result.";
  v->search.searchseq = 0;
  toggles[1].first = "checking search word sequence.";
  toggles[1].second = "ignoring search word sequence.";
  // Starts at 1, unlike the two above, so the first flip switches the operators off.
  v->search.allowops = 1;
  toggles[3].first = "AND OR NOT * treated as search text.";
  toggles[3].second = "AND OR NOT * used as operators.";
  for (const Toggle &t : toggles) {
    SCOPED_TRACE(t.name);
    t.flip();
    EXPECT_STREQ(v->statusTextOf(), t.first);
    // The second flip also puts the switch back where it started.
    t.flip();
    EXPECT_STREQ(v->statusTextOf(), t.second);
  }
  EXPECT_EQ(v->positionHighlightLine, -1);
}

TEST_F(TogglesTest, ResultFocusNeverMovesPastTheEnd) {
  addViews(1);
  TextView *v = view(0);
  v->topFocusRow = 6;
  v->middleFocusRow = 15;
  v->bottomFocusRow = 25;
  int32_t lines = v->lineCount();
  struct Case {
    int32_t mode, row;
    uint32_t top;
    const char *status;
    int32_t newMode;
    uint32_t newTop;
  } cases[] = {
      {0, 6, 40, "middle result focus", 1, 31},
      {1, 15, 40, "bottom result focus", 2, 30},
      {2, 25, 40, "top result focus", 0, 59},
      {2, 25, static_cast<uint32_t>(lines - 20), "top result focus", 0,
       static_cast<uint32_t>(lines - 20)},
      {1, 15, 5, "bottom result focus", 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.top);
    v->pos.focusMode = c.mode;
    v->pos.focusRow = c.row;
    v->pos.topLine = c.top;
    v->cycleResultFocus();
    EXPECT_STREQ(v->statusTextOf(), c.status);
    EXPECT_EQ(v->pos.focusMode, c.newMode);
    EXPECT_EQ(v->pos.topLine, c.newTop);
    // focusLine follows the top line after any limit was applied, so it can differ from the line
    // that was in focus before.
    EXPECT_EQ(v->focusLine, static_cast<int32_t>(v->pos.topLine) + v->pos.focusRow);
  }
}

TEST(ViewsLastRow, ColumnOfTheLastRowOfThree) {
  // n views, index -> column in the last, incomplete row of three
  struct Case {
    // With 5 views the first three fill a row, and indexes 3 and 4 are columns 0 and 1 of the
    // next. With 6 the last row is complete, so the answer is -1, as it is for a view in an
    // earlier row.
    int32_t n, index, column;
  } cases[] = {{3, 2, -1}, {4, 2, -1}, {4, 3, 0}, {5, 3, 0}, {5, 4, 1}, {7, 6, 0}, {6, 5, -1}};
  // The global count is changed without adding views, so it must be put back for other tests.
  int32_t savedCount = viewCount;
  TextView *v = new TextView();
  for (const Case &c : cases) {
    viewCount = c.n;
    v->index = c.index;
    EXPECT_EQ(v->lastRowColumn(), c.column) << c.n << " views, index " << c.index;
  }
  viewCount = savedCount;
  delete v;
}

}  // namespace
