// Activation of the program and its views, rotating view contents, the text under the mouse.
#include "text/text_block.h"
#include "views_fixture.h"

using viewstest::hold;
using viewstest::lineOf;
using viewstest::ViewsTest;
using viewtest::logHas;
using viewtest::timerCalls;

namespace {

class ActivationTest : public ViewsTest {
 protected:
  // The timers armed since the last clear, as "id:period", but for the hover tick (2): it runs
  // while logged messages fade, whenever the case happens to come 200 ms after the last one.
  std::string armed() {
    std::string all;
    // Killed timers are recorded with period -1 and left out. Each entry ends with a blank, hence
    // "4:200 " in the expected values.
    for (const auto &t : timerCalls())
      if (t.period >= 0 && t.id != 2)
        all += std::to_string(t.id) + ":" + std::to_string(t.period) + " ";
    return all;
  }
};

// Each case brings the program to the front once. A held key skips the reload with a status text,
// and SHIFT is named before CTRL when both are down. Without keys, timer 4 is armed when
// autoreload is on and timer 5 when it is off.
TEST_F(ActivationTest, ComingBackToTheProgramReloadsUnlessAKeyIsHeld) {
  struct Case {
    int autoreload;
    std::initializer_list<int> keys;
    const char *status;  // null: no status expected
    const char *timers;
  } cases[] = {
      {1, {VK_SHIFT}, "AutoReload skipped by SHIFT key.", ""},
      {1, {VK_CONTROL, VK_SHIFT}, "AutoReload skipped by SHIFT key.", ""},
      {1, {VK_CONTROL}, "AutoReload skipped by CTRL key.", ""},
      {1, {VK_MENU}, "AutoReload skipped by ALT key.", ""},
      {1, {}, nullptr, "4:200 "},
      {0, {}, nullptr, "5:200 "},
  };
  addViews(1);
  startupDone = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status ? c.status : c.timers);
    settingsStore.setFlag(SET_AUTORELOAD, c.autoreload);
    hold(c.keys);
    // The message sets appActive, and an already active program ignores it, so every round has to
    // start inactive. Status, mark and recorded timers are cleared too, so that nothing from the
    // round before can satisfy the checks.
    appActive = 0;
    view(0)->statusText[0] = 0;
    view(0)->reloadSkipped = 0;
    timerCalls().clear();
    send(view(0), WM_ACTIVATEAPP, 1);
    EXPECT_EQ(armed(), c.timers);
    if (c.status) {
      EXPECT_STREQ(view(0)->statusTextOf(), c.status);
      EXPECT_EQ(view(0)->reloadSkipped, 1);
    }
  }
  // Already active, or before the start-up finished: nothing.
  hold({});
  settingsStore.setFlag(SET_AUTORELOAD, 1);
  timerCalls().clear();
  send(view(0), WM_ACTIVATEAPP, 1);
  EXPECT_EQ(armed(), "");
  appActive = 0;
  // Before the start-up is finished no timer is armed, but the activation is still noted in
  // appActive.
  startupDone = 0;
  send(view(0), WM_ACTIVATEAPP, 1);
  EXPECT_EQ(armed(), "");
  EXPECT_EQ(appActive, 1);
}

TEST_F(ActivationTest, UnsavedEditsStopTheReload) {
  addViews(1);
  startupDone = 1;
  settingsStore.setFlag(SET_AUTORELOAD, 1);
  TextBlock *block = mainText.blockAt(1);
  EditorBuffer *editor = new EditorBuffer;
  block->attachEditor(editor);
  // The change is written straight into the buffer, so editsDirty is raised by hand as well before
  // unsavedEditCount is asked.
  editor->unsavedChanges = 1;
  mainText.editsDirty = 1;
  ASSERT_EQ(mainText.unsavedEditCount(), 1);
  ASSERT_GT(EditorBuffer::liveCount(), 0);
  appActive = 0;
  timerCalls().clear();
  send(view(0), WM_ACTIVATEAPP, 1);
  // Neither timer 4 nor timer 5 is armed; the status line gives the reason.
  EXPECT_EQ(armed(), "");
  EXPECT_STREQ(view(0)->statusTextOf(), "Editor(s) have unsaved changes, no reload.");
  block->detachEditor(editor);
  mainText.editsDirty = 1;
}

TEST_F(ActivationTest, CyclingNeedsTwoViews) {
  addViews(1);
  strcpy(view(0)->pos.findMask, "alpha");
  cycleViews(-1);
  EXPECT_STREQ(view(0)->statusTextOf(), "need more than one window to cycle");
  EXPECT_STREQ(view(0)->pos.findMask, "alpha");
}

TEST_F(ActivationTest, CyclingRotatesAndTheActiveContentStaysActive) {
  addViews(3);
  const char *masks[] = {"alpha", "beta", "gamma"};
  for (int i = 0; i < 3; ++i) {
    strcpy(view(i)->pos.findMask, masks[i]);
    view(i)->pos.topLine = static_cast<uint32_t>(10 * (i + 1));
  }
  TextView::markActive(view(1));
  // With -1 every content moves one view to the left and the first wraps to the end: alpha, beta,
  // gamma becomes beta, gamma, alpha.
  cycleViews(-1);
  EXPECT_STREQ(view(0)->pos.findMask, "beta");
  EXPECT_STREQ(view(1)->pos.findMask, "gamma");
  EXPECT_STREQ(view(2)->pos.findMask, "alpha");
  // The scroll position travels with its mask: 10 was set together with alpha.
  EXPECT_EQ(view(2)->pos.topLine, 10u);
  EXPECT_TRUE(view(0)->active) << "beta was active and still is";
  EXPECT_FALSE(view(1)->active);
  // The first step restores alpha, beta, gamma and the second gives gamma, alpha, beta. The active
  // beta thus goes from view 0 over 1 to 2.
  cycleViews(1);
  cycleViews(1);
  EXPECT_STREQ(view(0)->pos.findMask, "gamma");
  EXPECT_STREQ(view(1)->pos.findMask, "alpha");
  EXPECT_STREQ(view(2)->pos.findMask, "beta");
  EXPECT_TRUE(view(2)->active);
  // Nothing is left behind in the scratch view.
  EXPECT_STREQ(scratchView->pos.findMask, "");
  // A pointer left in filteredLines would be shared with one of the real views, and scratchView is
  // deleted in TearDown.
  EXPECT_EQ(scratchView->pos.topLine, 0u);
  EXPECT_EQ(scratchView->activeMark, 0);
  EXPECT_EQ(scratchView->filteredLines, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view(i)->activeMark, 0) << i;
}

// The result tells the caller what has to be renewed: 0 for nothing, 1 for a new spot in the same
// file, 3 when the file changed as well.
TEST_F(ActivationTest, LocateMouseReportsWhatChanged) {
  addViews(1);
  TextView *v = view(0);
  ASSERT_GT(v->lineHeight, 0);
  ASSERT_GT(v->charWidth, 0);
  int32_t a5 = lineOf("a5");
  ASSERT_GE(a5, 0);
  // Row 0 now shows a5, so row r stands for line a5 + r.
  v->pos.topLine = static_cast<uint32_t>(a5);
  auto yOfRow = [&](int r) { return v->textTop + r * v->lineHeight + 1; };
  // One pixel into the cell after three full characters, so the point lies clearly inside the
  // fourth; lastMouseColumn counts from 1 and gives 4.
  int32_t x = v->textLeft + 3 * v->charWidth + 1;
  int32_t b0 = lineOf("b0");
  TextBlock *block = nullptr;
  // The test display's pointer may rest over the view, whose moves name the file under it.
  v->curFile[0] = 0;
  // Impossible values, so the first call is certain to find a new spot.
  v->lastMouseLine = v->lastMouseBlockLine = v->lastMouseColumn = -1;
  v->mouseX = v->mouseY = 0;
  EXPECT_EQ(v->locateMouse(x, yOfRow(0), &block), 3) << "a new spot in a new file";
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block->fileName(), "C:\\a.txt");
  EXPECT_STREQ(v->curFile, "C:\\a.txt");
  char title[100];
  GetWindowTextA(v->window, title, sizeof title);
  EXPECT_STREQ(title, "a.txt");
  EXPECT_EQ(v->locateMouse(x, yOfRow(0)), 0) << "the same spot";
  EXPECT_EQ(v->locateMouse(x, yOfRow(1)), 1) << "another line of the same file";
  EXPECT_EQ(v->lastMouseColumn, 4);
  EXPECT_EQ(v->locateMouse(x, yOfRow(b0 - a5)), 3) << "a line of the other file";
  EXPECT_STREQ(v->curFile, "C:\\b.txt");
  EXPECT_EQ(v->locateMouse(x, v->textTop - 2 * v->lineHeight), 0) << "above the text";
  // Row 2 would be a new spot, so the 0 can only come from the loading state.
  reloadBusy = 2;
  EXPECT_EQ(v->locateMouse(x, yOfRow(2)), 0) << "not while loading";
}

// The line under the mouse is the one the position highlight paints, and only while it is on.
TEST_F(ActivationTest, PositionHighlightFollowsTheMouse) {
  addViews(1);
  TextView *v = view(0);
  ASSERT_GT(v->lineHeight, 0);
  int32_t a5 = lineOf("a5");
  ASSERT_GE(a5, 0);
  v->pos.topLine = static_cast<uint32_t>(a5);
  int32_t x = v->textLeft + 2 * v->charWidth + 1;
  auto yOfRow = [&](int r) { return v->textTop + r * v->lineHeight + 1; };
  // Forgets the last spot, so the call below counts as a move and is not passed over as unchanged.
  v->lastMouseLine = -1;
  v->mouseX = v->mouseY = 0;
  v->locateMouse(x, yOfRow(1));
  EXPECT_EQ(v->positionHighlightLine, -1) << "off: the mouse marks nothing";
  v->togglePositionHighlight();
  ASSERT_TRUE(v->posHighlightOn);
  v->locateMouse(x, yOfRow(2));
  // Row 2 below top line a5 is line a5 + 2; switching the highlight off drops the line back to -1.
  EXPECT_EQ(v->positionHighlightLine, a5 + 2);
  v->togglePositionHighlight();
  EXPECT_EQ(v->positionHighlightLine, -1);
}

TEST_F(ActivationTest, LocateMouseTakesNoOverlongFileName) {
  mainText.clear();
  // 3 + 253 + 4 = 260 characters need 261 bytes with the closing zero, one more than MAX_PATH.
  std::string name = "C:\\" + std::string(253, 'n') + ".txt";  // 260 characters
  ASSERT_EQ(name.size(), 260u);
  std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n:file:\n" + name + "\nlong1\nlong2\n";
  mainText.addText(text.c_str());
  mainText.finish();
  addViews(1);
  TextView *v = view(0);
  v->pos.topLine = static_cast<uint32_t>(lineOf("long1"));
  TextBlock *block = nullptr;
  // The new spot is still reported, but not the file: block stays null and curFile empty.
  EXPECT_EQ(v->locateMouse(v->textLeft + 1, v->textTop + 1, &block), 1);
  EXPECT_EQ(block, nullptr);
  EXPECT_STREQ(v->curFile, "");
}

TEST_F(ActivationTest, FocusMakesTheViewActiveAndTheFindDialogFollows) {
  addViews(2);
  // A plain STATIC window is enough here, as the test only needs a valid handle. findDialogView
  // starts at the other view, so the change to 0 is visible.
  findDialog = CreateWindowA("STATIC", "find", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  findDialogView = 1;
  // The test looks for the active and inactive entries in the log with tracing on; they number the
  // views from 1, so view(0) is "view 1".
  traceMode = 1;
  send(view(0), WM_ACTIVATE, WA_ACTIVE);
  EXPECT_TRUE(view(0)->active);
  EXPECT_EQ(lastActiveView, view(0));
  EXPECT_EQ(findDialogView, 0);
  EXPECT_TRUE(logHas("[blue] view 1 active"));
  send(view(0), WM_ACTIVATE, WA_INACTIVE);
  EXPECT_FALSE(view(0)->active);
  EXPECT_TRUE(logHas("[blue] view 1 inactive"));
}

}  // namespace
