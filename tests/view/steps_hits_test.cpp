// Stepping from hit to hit and from file to file on three files.
#include <string>

#include "config/settings_store.h"
#include "search_view_support.h"

namespace {

using searchtest::SearchViewTest;

using searchtest::lines;
using searchtest::topFor;

class StepsTest : public SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    v = open({{"a.txt", lines(40, "plain") + "\nalpha one\n" + lines(10, "plain")},
              {"b.cpp", "beta\nalpha two\nplain\nalpha three"},
              {"c.txt", "gamma\nalpha four"}});
    ASSERT_NE(v, nullptr);
    // Each file: its header line, its name, the lines, a closing blank line.
    one = firstLineOf(1) + 42;
    two = firstLineOf(2) + 3;
    three = firstLineOf(2) + 5;
    four = firstLineOf(3) + 3;
  }
  void expectShown(int64_t line, const char *what) {
    EXPECT_EQ(v->pos.resultLine, line) << what;
    EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), topFor(line, v->resultFocusRow())) << what;
  }
  TextView *v = nullptr;
  int32_t one = 0, two = 0, three = 0, four = 0;
};

TEST_F(StepsTest, F3AndShiftF3WalkTheHitsAndStopAtTheEnds) {
  v->setFindMask("alpha", 1);
  for (int32_t hit : {one, two, three, four}) {
    EXPECT_EQ(v->nextHit(), 0);
    expectShown(hit, "forward");
  }
  const uint32_t top = v->pos.topLine;
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further hits.");
  EXPECT_EQ(v->pos.resultLine, four);
  EXPECT_EQ(v->pos.topLine, top);
  for (int32_t hit : {three, two, one}) {
    EXPECT_EQ(v->prevHit(), 0);
    expectShown(hit, "back");
  }
  EXPECT_EQ(v->prevHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no previous hits.");
  EXPECT_EQ(v->pos.resultLine, one);
}

TEST_F(StepsTest, ThePathSelectionLimitsTheStepsAndNamesItself) {
  settingsStore.setFlag(SET_ASSIST, 1);
  v->setPathMask("b.cpp", 1);
  v->setFindMask("alpha", 1);
  // The view at the start of the selection, as a change of the path mask puts it.
  v->buildFileSelection(1);
  v->jumpToSelectedFile(1);
  EXPECT_EQ(v->nextHit(), 0);
  expectShown(two, "first selected hit");
  EXPECT_EQ(v->nextHit(), 0);
  expectShown(three, "second");
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further hits within path selection.");
  EXPECT_EQ(v->prevHit(), 0);
  expectShown(two, "back");
  EXPECT_EQ(v->prevHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no previous hits within path selection.");
  // Without the path mask the plain messages come back.
  v->setPathMask("", 1);
  v->setFindMask("gamma", 1);
  // The third file from its header line on the first text row, below the header and title rows.
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(3) - 3);
  EXPECT_EQ(v->nextHit(), 0);
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further hits.");
}

TEST_F(StepsTest, AStepStartsFromWhatTheUserSees) {
  v->setFindMask("alpha", 1);
  EXPECT_EQ(v->nextHit(), 0);
  expectShown(one, "first");
  // Scrolled down past two hits: the step goes on below the top line.
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(3));
  EXPECT_EQ(v->nextHit(), 0);
  expectShown(four, "after scrolling down");
  // Scrolled back to the top: the result line comes up to the last visible line first.
  v->pos.topLine = 0;
  v->rows = 20;
  EXPECT_EQ(v->prevHit(), 1);
  EXPECT_EQ(v->nextHit(), 0);
  expectShown(one, "after scrolling up");
}

TEST_F(StepsTest, TheFilteredViewIsLeftForTheSteps) {
  v->setFindMask("alpha", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_EQ(v->stepToNextHit(-1), 5);
  EXPECT_STREQ(v->statusTextOf(), "close filtered view first.");
  EXPECT_EQ(v->stepToPrevHit(), 5);
  // F3: back to the text at the first hit.
  EXPECT_EQ(v->nextHit(), 0);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  expectShown(one, "F3 from the filtered view");
  // SHIFT+F3: back to the text, stepping back from its last line.
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_EQ(v->prevHit(), 0);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  expectShown(four, "SHIFT+F3 from the filtered view");
  // Without hits the filtered view stays.
  v->setFindMask("nothing", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  ASSERT_EQ(v->pos.hitCount, 0u);
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_EQ(v->prevHit(), 1);
  EXPECT_EQ(v->filterMode, VIEW_FILTERED);
}

TEST_F(StepsTest, AnEmptyMaskAsksForAWordWithAssistance) {
  v->setFindMask("", 1);
  v->statusText[0] = '\0';
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "");
  settingsStore.setFlag(SET_ASSIST, 1);
  EXPECT_EQ(v->nextHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no next result. please type a word to search.");
  EXPECT_EQ(v->prevHit(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no previous result. please type a word to search.");
}

TEST_F(StepsTest, TheNextFileStepsStopAtTheLastSelectedFile) {
  v->pos.topLine = 0;
  EXPECT_EQ(gln(v), 0);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 2);
  EXPECT_EQ(gln(v), 0);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(3) - 2);
  EXPECT_EQ(gln(v), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further selected file");
  settingsStore.setFlag(SET_ASSIST, 1);
  v->setPathMask("b.cpp", 1);
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(2) - 2);
  EXPECT_EQ(gln(v), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further file within path selection");
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 2);
}

TEST_F(StepsTest, FileEndsStandFiveRowsAboveTheBottom) {
  v->rows = 20;
  v->pos.topLine = 0;
  EXPECT_EQ(v->nextFileEnd(), 0);
  // The last line of a.txt on row 14 of 20.
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 1 - 14);
  EXPECT_EQ(v->nextFileEnd(), 0);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(3) - 1 - 14);
  v->pos.topLine = static_cast<uint32_t>(v->lineCount(1) - 3);
  EXPECT_EQ(v->nextFileEnd(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no further file");
}

// CONTROL+PAGE DOWN and UP step from file to file in the text; a filtered view is a list of its
// own, whose rows are no lines of the files, so there they go to its end and its start.
TEST_F(StepsTest, ControlPageKeysStepFilesInTheTextAndGoToTheEndsOfAList) {
  keyStateHook = [](int key) -> SHORT { return key == VK_CONTROL ? static_cast<SHORT>(0x8000) : 0; };
  struct Release {
    ~Release() { keyStateHook = nullptr; }
  } release;
  auto controlKey = [&](WPARAM key) {
    SendMessageA(v->window, WM_KEYDOWN, key, 0);
    SendMessageA(v->window, WM_KEYUP, key, 0);
  };
  v->rows = 12;
  v->pos.topLine = 0;
  controlKey(VK_NEXT);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 2);
  controlKey(VK_NEXT);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(3) - 2);
  v->setFindMask("alpha", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  v->rows = 12;
  v->pos.topLine = 0;
  const int64_t end = static_cast<int64_t>(v->lineCount()) + v->nonTextRows - v->rows;
  ASSERT_GT(end, 0);
  controlKey(VK_NEXT);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), end);
  controlKey(VK_PRIOR);
  EXPECT_EQ(v->pos.topLine, 0u);
  EXPECT_EQ(v->filterMode, VIEW_FILTERED);
}

TEST_F(StepsTest, PrevFileGoesToTheStartOfThisOrTheSelectedFileBefore) {
  v->rows = 20;
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(3) + 1);
  EXPECT_EQ(v->prevFile(), 0);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(3) - 2);
  // From the end of an unselected file with none selected before it.
  v->setPathMask("c.txt", 1);
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(2) - 1);
  ASSERT_NE(mainText.findBlock(static_cast<int32_t>(v->pos.topLine) + v->resultFocusRow()), 1);
  EXPECT_EQ(v->prevFile(), 1);
  EXPECT_STREQ(v->statusTextOf(), "no previous selected file");
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 1);
}

}  // namespace
