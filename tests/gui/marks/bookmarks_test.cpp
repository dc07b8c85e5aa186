// The bookmark table shared by the views, the jump to a bookmark and each view's history.
#include <cstring>
#include <string>

#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/search/search_view_support.h"
#include "gui/frame/view_messages.h"

namespace {

using searchtest::lines;
using searchtest::SearchViewTest;

// Drives the shared bookmark table and one view's step history through a single open view. The
// table, the current index, the active set and the settings are globals, so each test starts from
// an empty table with set 1 active. Tests fill the table through the view, then check the slots,
// the view's position and its status text. The history tests build on the same fixture because a
// jump to a bookmark can also store a history step.
class BookmarksTest : public SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    clearBookmarkSlots();
    currentBookmark = -1;
    activeBookmarkSet = 1;
    bookmarksHidden = 0;
    bookmarksDirty = 0;
    settingsStore.setFlag(SET_ADDBMBOTTOM, 0);
    settingsStore.setFlag(SET_BOOKMARKTABSIZE, 1);
    ASSERT_EQ(settingsStore.allocate(), 0);
    settingsStore.setString(SET_HISTORYMAXSTEPS, "15");
    // Each file has 60 lines, so the line numbers the tests use, up to 90, exist in the loaded
    // text.
    v = open({{"a.txt", lines(60, "plain a")}, {"b.txt", lines(60, "plain b")}});
    ASSERT_NE(v, nullptr);
  }
  void TearDown() override {
    clearBookmarkSlots();
    currentBookmark = -1;
    // -1 stands for no set, and addBookmark() then refuses, so a later test has to choose a set
    // before it can add.
    activeBookmarkSet = -1;
    bookmarksHidden = 0;
    // Reset here as well as in the indenting test, so that a held Control key cannot reach the
    // next test.
    ctrlDown = 0;
    settingsStore.setFlag(SET_ADDBMBOTTOM, 0);
    settingsStore.setFlag(SET_BOOKMARKTABSIZE, 1);
    settingsStore.setString(SET_HISTORYMAXSTEPS, "15");
    SearchViewTest::TearDown();
  }
  // A plain bookmark at the line, labelled with the text.
  int add(int32_t line, const char *label) {
    // addBookmark() has no label parameter: a plain bookmark takes its label from the view's
    // clipText, so the text must be there before the call.
    snprintf(v->pos.clipText, sizeof v->pos.clipText, "%s", label);
    return addBookmark(v, line, BOOKMARK_PLAIN);
  }
  // The labels of the used slots from 0, joined by '|'.
  static std::string labels() {
    std::string all;
    // kLastBookmark is the last valid index, hence <=, and it is tested before the slot is read.
    // The walk ends at the first free slot, so the used slots must lie without a gap from 0.
    for (int32_t i = 0; i <= kLastBookmark && bookmarkSlots[i].inUse; ++i)
      all += std::string(i ? "|" : "") + bookmarkSlots[i].clipText;
    return all;
  }
  // Counts up to the first free slot. A full table ends the loop at kLastBookmark + 1, which is
  // 100.
  static int32_t used() {
    int32_t n = 0;
    while (n <= kLastBookmark && bookmarkSlots[n].inUse) ++n;
    return n;
  }
  TextView *v = nullptr;
};

TEST_F(BookmarksTest, ANewBookmarkGoesBelowTheCurrentOneOrToTheEnd) {
  ASSERT_EQ(add(10, "one"), 0);
  ASSERT_EQ(add(20, "two"), 0);
  EXPECT_EQ(labels(), "one|two");
  EXPECT_EQ(currentBookmark, 1);
  EXPECT_EQ(bookmarkSlots[1].spotLine, 20);
  EXPECT_STREQ(bookmarkSlots[1].lineText, mainText.line(20));
  EXPECT_TRUE(bookmarkSlots[1].ignoreContext) << "a new bookmark keeps the view's masks";
  EXPECT_TRUE(bookmarksDirty);
  // With slot 0 current the new entry goes into slot 1, "two" moves from 1 to 2, and the new entry
  // becomes the current one.
  currentBookmark = 0;
  ASSERT_EQ(add(30, "between"), 0);
  EXPECT_EQ(labels(), "one|between|two");
  EXPECT_EQ(currentBookmark, 1);
  // At the bottom whatever is current.
  settingsStore.setFlag(SET_ADDBMBOTTOM, 1);
  // Slot 0 is current again, yet with the setting on the entry lands in slot 3, after the last
  // used one.
  currentBookmark = 0;
  ASSERT_EQ(add(40, "last"), 0);
  EXPECT_EQ(labels(), "one|between|two|last");
  EXPECT_EQ(currentBookmark, 3);
}

// The limit of 95 holds for adding at the bottom. Inserting below the current entry still works
// with all 100 slots used, at the price of the last one.
TEST_F(BookmarksTest, NinetyFiveEntriesEndAddingAtTheBottomAndAFullListDropsItsLast) {
  settingsStore.setFlag(SET_ADDBMBOTTOM, 1);
  for (int i = 0; i < 95; ++i) ASSERT_EQ(add(i, std::to_string(i).c_str()), 0);
  EXPECT_EQ(add(5, "no room"), 1);
  EXPECT_EQ(used(), 95);
  // An imported list may hold 100; inserting below the current entry pushes slot 99 out.
  for (int i = 95; i < 100; ++i) {
    // addBookmark() refuses from here on, so the slots are written directly. Copying slot 0 marks
    // them as in use, and the next line gives each its own label.
    bookmarkSlots[i] = bookmarkSlots[0];
    snprintf(bookmarkSlots[i].clipText, sizeof bookmarkSlots[i].clipText, "%d", i);
  }
  settingsStore.setFlag(SET_ADDBMBOTTOM, 0);
  // The new entry takes slot 4, the old 4 to 98 move to 5 to 99, and label "99" is lost while the
  // count stays 100.
  currentBookmark = 3;
  ASSERT_EQ(add(7, "new"), 0);
  EXPECT_EQ(used(), 100);
  EXPECT_STREQ(bookmarkSlots[4].clipText, "new");
  EXPECT_STREQ(bookmarkSlots[5].clipText, "4");
  EXPECT_STREQ(bookmarkSlots[99].clipText, "98");
}

TEST_F(BookmarksTest, NothingIsAddedWhileHiddenOrWithoutASet) {
  bookmarksHidden = 1;
  EXPECT_EQ(add(10, "x"), 1);
  EXPECT_STREQ(v->statusTextOf(), "Press CTRL+Q first to unhide bookmarks.");
  bookmarksHidden = 0;
  // The second reason for a refusal: bookmarks are visible again, but no set is active. Both cases
  // return 1 and leave the table empty.
  activeBookmarkSet = -1;
  EXPECT_EQ(add(10, "x"), 1);
  EXPECT_EQ(used(), 0);
}

// CONTROL+SHIFT+R: the bookmark carries no search text, and the view's own search is untouched,
// with or without a set to add to.
TEST_F(BookmarksTest, TheBookmarkCommandLeavesTheViewsSearchAsItWas) {
  v->setFindMask("plain", 1);
  v->pos.findCursor = 2;
  // Fills findExpr from the mask, so the test can also see whether the prepared search survives
  // the command, not just the typed text.
  v->prepareSearch(false);
  ASSERT_STREQ(v->pos.findExpr.maskText, "plain");
  const uint8_t ignoreBefore = v->pos.ignoreContext;
  // The pass with -1 is refused and the pass with 1 adds, which is why exactly one slot is used
  // after the loop.
  for (int32_t set : {-1, 1}) {
    SCOPED_TRACE(set);
    activeBookmarkSet = set;
    v->onCommand(2061, 0, 0);
    EXPECT_STREQ(v->pos.findMask, "plain");
    EXPECT_EQ(v->pos.findCursor, 2);
    EXPECT_STREQ(v->pos.findExpr.maskText, "plain");
    EXPECT_EQ(v->pos.ignoreContext, ignoreBefore);
  }
  ASSERT_EQ(used(), 1);
  EXPECT_STREQ(bookmarkSlots[0].findMask, "");
  // The rows are filled again with the mask put back: its hits stay marked.
  int32_t row = 0;
  while (row < v->rows && strncmp(v->rowText[row], "plain a", 7) != 0) ++row;
  // Without a matching row the loop ends at v->rows, which must not be used as an index below.
  ASSERT_LT(row, v->rows);
  EXPECT_EQ(v->rowAttrs[row][0], 'x');
}

// Unlike a plain bookmark, a remark is labelled from the find mask and not from clipText.
TEST_F(BookmarksTest, ARemarkTakesTheFindMaskAsItsLabel) {
  v->setFindMask("Chapter one", 1);
  ASSERT_EQ(addBookmark(v, 5, BOOKMARK_REMARK), 0);
  EXPECT_TRUE(bookmarkSlots[0].remarkOnly);
  EXPECT_STREQ(bookmarkSlots[0].clipText, "Chapter one");
  EXPECT_STREQ(v->pos.findMask, "") << "the find mask is emptied";
  EXPECT_STREQ(v->statusTextOf(), "bookmark remark created.");
}

TEST_F(BookmarksTest, DeletingMovesTheRestUpAndTheLastLeavesNoCurrent) {
  add(10, "one");
  add(20, "two");
  add(30, "three");
  v->pos.spotLine = 20;
  v->pos.inUse = 1;
  deleteBookmark(v, 1, 0);
  EXPECT_EQ(labels(), "one|three");
  EXPECT_EQ(currentBookmark, 1);
  EXPECT_FALSE(v->pos.inUse) << "the view no longer stands on a bookmark";
  // Slot 1 is now the last one. With nothing to move up, the current index falls back to 0, and
  // after the next deletion to -1.
  deleteBookmark(v, 1, 0);
  EXPECT_EQ(currentBookmark, 0);
  deleteBookmark(v, 0, 0);
  EXPECT_EQ(used(), 0);
  EXPECT_EQ(currentBookmark, -1);
  EXPECT_EQ(selectBookmark(v, 0), 1);
}

// The second argument of shiftBookmark() chooses between moving the selection (1) and swapping the
// entry with its neighbour (0). After a swap the current index follows the moved entry.
TEST_F(BookmarksTest, MovingUpAndDownSwapsWithTheNeighbour) {
  add(10, "one");
  add(20, "two");
  add(30, "three");
  currentBookmark = 1;
  v->shiftBookmark('u', 1);
  EXPECT_EQ(currentBookmark, 0) << "select only";
  EXPECT_EQ(labels(), "one|two|three");
  v->shiftBookmark('d', 0);
  EXPECT_EQ(labels(), "two|one|three");
  EXPECT_EQ(currentBookmark, 1);
  currentBookmark = 2;
  v->shiftBookmark('d', 0);
  EXPECT_EQ(labels(), "two|one|three") << "nothing below the last";
  currentBookmark = 0;
  v->shiftBookmark('u', 0);
  EXPECT_EQ(labels(), "two|one|three") << "nothing above the first";
}

// Depth is the number of leading blanks. Shifting "head" takes along " sub" and "  deeper", which
// are deeper than it, and stops at "next", which is not; " other" therefore stays.
TEST_F(BookmarksTest, IndentingCarriesTheDeeperRunBelowAndControlOnlyTheEntry) {
  for (const char *label : {"head", " sub", "  deeper", "next", " other"}) add(1, label);
  currentBookmark = 0;
  v->shiftBookmark('r', 0);
  EXPECT_EQ(labels(), " head|  sub|   deeper|next| other");
  v->shiftBookmark('l', 0);
  EXPECT_EQ(labels(), "head| sub|  deeper|next| other");
  ctrlDown = 1;
  v->shiftBookmark('r', 0);
  EXPECT_EQ(labels(), " head| sub|  deeper|next| other");
  ctrlDown = 0;
  // Outdenting stops at an entry without a leading blank.
  currentBookmark = 3;
  v->shiftBookmark('l', 0);
  EXPECT_EQ(labels(), " head| sub|  deeper|next| other");
}

TEST_F(BookmarksTest, AJumpTakesThePlaceAndTheMasksOnlyWhenTheBookmarkUsesThem) {
  v->setFindMask("alpha", 1);
  v->pos.tabSize = 8;
  add(70, "with mask");
  v->setFindMask("beta", 1);
  // The view now differs from the bookmark in both mask and tab size, so each check shows whether
  // the value came from the bookmark or stayed.
  v->pos.tabSize = 4;
  ASSERT_EQ(v->gotoBookmark(0, 0, 0), 0);
  EXPECT_EQ(v->pos.spotLine, 70);
  EXPECT_STREQ(v->pos.findMask, "beta") << "a new bookmark ignores its search context";
  EXPECT_EQ(v->pos.tabSize, 8);
  EXPECT_STREQ(v->statusTextOf(), "Tab size 8 set by bookmark.");
  EXPECT_EQ(v->positionSource, 2);
  EXPECT_EQ(currentBookmark, 0);
  // With the flag cleared the same jump also brings back the stored mask, "alpha".
  bookmarkSlots[0].ignoreContext = 0;
  v->pos.topLine = 0;
  ASSERT_EQ(v->gotoBookmark(0, 0, 0), 0);
  EXPECT_STREQ(v->pos.findMask, "alpha");
  EXPECT_EQ(v->gotoBookmark(1, 0, 0), 1) << "an unused slot";
}

TEST_F(BookmarksTest, WithoutBookmarkTabSizeTheTabSizeStays) {
  v->pos.tabSize = 8;
  add(70, "eight");
  v->pos.tabSize = 4;
  // The bookmark still holds tab size 8; the setting is read at the jump and keeps the view at 4.
  settingsStore.setFlag(SET_BOOKMARKTABSIZE, 0);
  // Replaces any earlier status text, so a "Tab size" message found below could come from this
  // jump alone.
  v->showStatus("before", 0, 1);
  ASSERT_EQ(v->gotoBookmark(0, 0, 0), 0);
  EXPECT_EQ(v->pos.tabSize, 4);
  EXPECT_EQ(std::string(v->statusTextOf()).find("Tab size"), std::string::npos);
}

TEST_F(BookmarksTest, AJumpWithThePathFlagSelectsOnlyTheBookmarksFile) {
  const int32_t inB = mainText.blockAt(2)->firstLine + 10;
  add(inB, "in b");
  ASSERT_EQ(v->gotoBookmark(0, 1, 0), 0);
  EXPECT_STREQ(v->pos.pathMask, "b.txt");
  EXPECT_EQ(v->pos.selectedFiles, 1);
  // The selection begins at the first line of the file's block, not at the bookmark ten lines
  // further down.
  EXPECT_EQ(v->pos.firstSelectedLine, mainText.blockAt(2)->firstLine);
}

TEST_F(BookmarksTest, ARemarkJumpShowsItsTextAndMovesNothing) {
  v->setFindMask("  Part two", 1);
  addBookmark(v, 5, BOOKMARK_REMARK);
  v->pos.topLine = 40;
  ASSERT_EQ(v->gotoBookmark(0, 0, 0), 0);
  EXPECT_EQ(v->pos.topLine, 40u);
  // The two leading blanks that indent the label are left out of the status text.
  EXPECT_STREQ(v->statusTextOf(), "Part two");
}

class HistoryTest : public BookmarksTest {
 protected:
  void goTo(uint32_t top) {
    // The top line is set first because setUndoPoint() records the place where the view stands.
    v->pos.topLine = top;
    v->setUndoPoint("test");
  }
};

TEST_F(HistoryTest, AStepBackFromTheNewestEndKeepsThePlaceForTheStepForward) {
  EXPECT_FALSE(v->canStepBack());
  goTo(10);
  goTo(20);
  v->pos.topLine = 30;
  EXPECT_TRUE(v->canStepBack());
  EXPECT_FALSE(v->canStepForward());
  ASSERT_TRUE(v->stepBack(0));
  EXPECT_EQ(v->pos.topLine, 20u);
  EXPECT_TRUE(v->canStepForward()) << "\"before step back\" was stored";
  ASSERT_TRUE(v->stepBack(0));
  EXPECT_EQ(v->pos.topLine, 10u);
  EXPECT_FALSE(v->stepBack(0));
  EXPECT_STREQ(v->statusTextOf(), "no further history steps.");
  ASSERT_TRUE(v->stepForward(0));
  ASSERT_TRUE(v->stepForward(0));
  EXPECT_EQ(v->pos.topLine, 30u);
  EXPECT_FALSE(v->stepForward(0));
  // A new step cuts the forward history off.
  ASSERT_TRUE(v->stepBack(0));
  // The view is back at 20 with 30 ahead of it; storing 50 drops 30.
  goTo(50);
  EXPECT_FALSE(v->canStepForward());
}

TEST_F(HistoryTest, TheSameTopLineTwiceStoresOneStep) {
  goTo(10);
  goTo(10);
  v->pos.topLine = 30;
  ASSERT_TRUE(v->stepBack(0));
  EXPECT_EQ(v->pos.topLine, 10u);
  EXPECT_FALSE(v->canStepBack());
}

TEST_F(HistoryTest, TheSettingGivesTheRingItsSize) {
  // Of the places 10 to 40, a setting of 1 leaves just 40 to go back to from 50.
  settingsStore.setString(SET_HISTORYMAXSTEPS, "1");
  for (uint32_t top : {10u, 20u, 30u, 40u}) goTo(top);
  v->pos.topLine = 50;
  int steps = 0;
  while (v->stepBack(0)) ++steps;
  // Three slots: the last undo point, the place left and the one cut off for the way forward.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(v->pos.topLine, 40u);
  ASSERT_TRUE(v->stepForward(0));
  EXPECT_EQ(v->pos.topLine, 50u);
  settingsStore.setString(SET_HISTORYMAXSTEPS, "0");
  // The history is emptied after the size is changed. With 0, even two undo points give no step
  // back.
  v->clearHistory();
  goTo(10);
  goTo(20);
  EXPECT_FALSE(v->canStepBack());
  EXPECT_FALSE(v->stepBack(0));
}

TEST_F(HistoryTest, ABookmarkJumpStoresAStepAndAChangedSizeEmptiesTheHistories) {
  add(90, "far");
  v->pos.topLine = 5;
  ASSERT_EQ(v->gotoBookmark(0, 0, 1), 0);
  ASSERT_TRUE(v->stepBack(0));
  EXPECT_EQ(v->pos.topLine, 5u);
  clearAllHistories();
  EXPECT_TRUE(v->canStepForward()) << "the same size keeps the history";
  // The size goes from 15 to 9. clearAllHistories() empties the histories on such a change,
  // whereas the call before it, with the size unchanged, kept them.
  settingsStore.setString(SET_HISTORYMAXSTEPS, "9");
  clearAllHistories();
  EXPECT_FALSE(v->canStepForward());
  EXPECT_FALSE(v->canStepBack());
}

}  // namespace
