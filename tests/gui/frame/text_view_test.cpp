// The view object: construction, titles and their marks, neighbours, timers.
#include "config/command_line.h"
#include "config/settings_store.h"
#include "text/neighbours.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;
using viewtest::timerCalls;

namespace {

// The constructor reads fixedTabSize, so the global has to be set before each new: 0 gives a tab
// size of 3, while 8 is taken over as it is. The old value is put back at the end for the tests
// that follow.
TEST(TextViewObject, StartsWithItsInitialValuesAndIntactMembers) {
  int32_t savedTab = fixedTabSize;
  fixedTabSize = 0;
  TextView *v = new TextView();
  EXPECT_EQ(v->pos.tabSize, 3);
  EXPECT_EQ(v->weight, 1000);
  EXPECT_EQ(v->columns, 790);
  EXPECT_EQ(v->rows, 590);
  EXPECT_EQ(v->textLeft, 10);
  EXPECT_EQ(v->textTop, 8);
  EXPECT_EQ(v->selectedLine, -1);
  EXPECT_EQ(v->pos.selectedFiles, -1);
  EXPECT_EQ(v->pos.focusMode, 1);
  EXPECT_EQ(v->thumbRect.left, -1);
  EXPECT_EQ(v->buttonRects[60].bottom, -1);
  EXPECT_EQ(v->maskFreeFind, 999);
  // The fold maps were built by their constructor and are not wiped: 'A' folds to 'a'.
  EXPECT_EQ(v->search.searchMap.map[static_cast<uint8_t>('A')], 'a');
  // The own highlight list works and owns what it holds.
  EXPECT_EQ(v->ownHighlights.numberOfEntries(), 0);
  delete v;
  fixedTabSize = 8;
  v = new TextView();
  EXPECT_EQ(v->pos.tabSize, 8);
  delete v;
  fixedTabSize = savedTab;
}

// Both flags are read while the view is constructed. One is set to 1 and the other to 0, so a
// mix-up of the two would show.
TEST(TextViewObject, ReadsTheSearchSettings) {
  int32_t cs = settingsStore.getFlag(SET_CASESEARCH);
  int32_t ops = settingsStore.getFlag(SET_ALLOWOPS);
  settingsStore.setFlag(SET_CASESEARCH, 1);
  settingsStore.setFlag(SET_ALLOWOPS, 0);
  TextView *v = new TextView();
  EXPECT_EQ(v->pos.caseSensitive, 1);
  EXPECT_EQ(v->search.allowops, 0);
  delete v;
  settingsStore.setFlag(SET_CASESEARCH, cs);
  settingsStore.setFlag(SET_ALLOWOPS, ops);
}

TEST_F(FrameTest, TitlesAndPositionMarks) {
  // ASSERT ends the test here, because the table entries are dereferenced right below.
  for (int i = 0; i < 4; ++i) ASSERT_NE(addView(), nullptr);
  EXPECT_STREQ(viewTable[0]->titleText, "bview");
  EXPECT_STREQ(viewTable[1]->titleText, "bview_2");
  EXPECT_STREQ(viewTable[3]->titleText, "bview_4");
  const char *side[] = {"< ", "| ", "> ", ""};
  const char *stacked[] = {"/\\ ", "= ", "\\/ ", ""};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(viewTable[i]->titleArrow(), side[i]) << i;
  masterFrame.stacked = 1;
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(viewTable[i]->titleArrow(), stacked[i]) << i;
  masterFrame.stacked = 0;
  // The window caption is the mark followed by titleText, so view 1 shows "| " plus "bview_2";
  // titleText itself stays without the mark.
  refreshViewTitles();
  char shown[200];
  GetWindowTextA(viewTable[1]->window, shown, sizeof shown);
  EXPECT_STREQ(shown, "| bview_2");
  // Two views: the second has no right neighbour.
  delete viewTable[3];
  // These views bypass closeView, so the table and viewCount are corrected by hand. TearDown
  // deletes every entry below viewCount and would otherwise free them a second time.
  delete viewTable[2];
  viewTable[2] = viewTable[3] = nullptr;
  viewCount = 2;
  EXPECT_STREQ(viewTable[1]->titleArrow(), "> ");
}

// With viewClassId set, the first view gets a number too ("X_1"), whereas without it the first is
// plain "bview".
TEST_F(FrameTest, InstanceIdNamesEveryView) {
  snprintf(viewClassId, sizeof viewClassId, "X");
  TextView *a = addView();
  TextView *b = addView();
  // Cleared before the ASSERT, so that a failure there cannot leave the id behind for later tests.
  viewClassId[0] = 0;
  ASSERT_TRUE(a && b);
  EXPECT_STREQ(a->titleText, "X_1");
  EXPECT_STREQ(b->titleText, "X_2");
}

TEST_F(FrameTest, NeighboursAndTheirErrors) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(addView(), nullptr);
  TextView *a = viewTable[0], *b = viewTable[1], *c = viewTable[2];
  EXPECT_EQ(a->lview(), nullptr);
  EXPECT_EQ(b->lview(), a);
  EXPECT_EQ(b->rview(), c);
  // Emptied so that the next check sees only what rview logs: having no neighbour at the edge is
  // normal and must not be reported as an internal error.
  clearMessageRing();
  EXPECT_EQ(c->rview(), nullptr);
  EXPECT_FALSE(logHas("int."));
  EXPECT_EQ(c->rviewWrap(), a);
  EXPECT_EQ(a->lviewWrap(), c);
  // Numbers count from 1, so 2 gives viewTable[1]; with three views, 0 and 4 fall outside and give
  // null.
  EXPECT_EQ(TextView::viewByNumber(2), b);
  EXPECT_EQ(TextView::viewByNumber(4), nullptr);
  EXPECT_EQ(TextView::viewByNumber(0), nullptr);
  // A wrong stored index is reported and the neighbour still given.
  a->index = 5;
  // The message holds the stored index and then the table position, here 5 and 0.
  EXPECT_EQ(b->lview(), a);
  EXPECT_TRUE(logHas("lview index error 5 0"));
  a->index = 0;
  // A null entry below viewCount is a hole in the table: rview still gives null, but unlike the
  // edge case above it logs an error.
  viewTable[2] = nullptr;
  EXPECT_EQ(b->rview(), nullptr);
  EXPECT_TRUE(logHas("int. #21560624"));
  // The pointer goes back so that TearDown finds the view and deletes it.
  viewTable[2] = c;
  // A single view has no wrapping neighbour.
  EXPECT_EQ(b->lviewWrap(), a);
}

TEST_F(FrameTest, KillAllViewTimersKeepsTheMonitorWhileBusy) {
  ASSERT_NE(addView(), nullptr);
  ASSERT_NE(addView(), nullptr);
  // Hooked only after the views exist, so timers started while making them are not counted.
  timerHook = viewtest::recordTimer;
  killAllViewTimers();
  // Two views with 20 kill calls each; in the busy round below each view spares timer 16, which
  // leaves 2 * 19 = 38.
  EXPECT_EQ(timerCalls().size(), 40u);
  timerCalls().clear();
  reloadBusy = 2;
  killAllViewTimers();
  // FrameTest::TearDown does not reset this global, so it is done here.
  reloadBusy = 0;
  EXPECT_EQ(timerCalls().size(), 38u);
  for (const viewtest::TimerCall &c : timerCalls()) {
    EXPECT_NE(c.id, 16u);
    EXPECT_EQ(c.period, -1);
  }
}

TEST_F(FrameTest, HighlightListIsSharedUnlessLocal) {
  TextView *a = addView();
  TextView *b = addView();
  ASSERT_TRUE(a && b);
  int32_t local = settingsStore.getFlag(SET_LOCALHIGHLIGHT);
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 0);
  EXPECT_NE(a->highlightList(), nullptr);
  EXPECT_EQ(a->highlightList(), b->highlightList());
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 1);
  EXPECT_EQ(a->highlightList(), &a->ownHighlights);
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, local);
}

// Exactly one of the two views is active at a time, and masterFrame.currentView holds its table
// index, so markActive has to change both flags and the index together.
TEST_F(FrameTest, ActivationMarksOneView) {
  TextView *a = addView();
  TextView *b = addView();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(b->active) << "the newest view is active";
  EXPECT_FALSE(a->active);
  EXPECT_EQ(masterFrame.currentView, 1);
  TextView::markActive(a);
  EXPECT_TRUE(a->active);
  EXPECT_FALSE(b->active);
  EXPECT_EQ(masterFrame.activeView(), a);
  EXPECT_EQ(masterFrame.currentView, 0);
}

}  // namespace
