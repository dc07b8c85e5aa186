// The keys of a view: paging, the mask cursor, horizontal moves, and the keys that switch
// settings.
#include <cstring>

#include "config/command_line.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "keys_test_support.h"
#include "gui/marks/bookmarks.h"
#include "render/background.h"
#include "text/neighbours.h"
#include "gui/frame/view_messages.h"

using keystest::ALT;
using keystest::CTRL;
using keystest::KeysTest;
using keystest::NONE;
using keystest::SHIFT;
using viewtest::logHas;

namespace {

// A top line as pages, lines and ends (the end: the last line on the last text row).
struct Place {
  int32_t pages, lines, ends;
};

// The fields named before are written into the view and those named after are compared once the
// key was sent, so no case leans on the one ahead of it.
struct MoveCase {
  const char *name;
  WPARAM key;
  int mods;
  Place topBefore;
  int32_t hOffsetBefore;
  const char *mask;
  int32_t cursorBefore;
  Place topAfter;
  int32_t hOffsetAfter;
  int32_t cursorAfter;
};

TEST_F(KeysTest, KeysMoveTheTextAndTheMaskCursor) {
  loadPlain(400);
  const int32_t page = expectedPage();
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 300);
  const int32_t end = 400 + 3 - view->rows;
  const MoveCase cases[] = {
      {"page down", VK_NEXT, NONE, {0, 0, 0}, 0, "", 0, {1, 0, 0}, 0, 0},
      {"page up", VK_PRIOR, NONE, {2, 0, 0}, 0, "", 0, {1, 0, 0}, 0, 0},
      {"page up near the start", VK_PRIOR, NONE, {0, 1, 0}, 0, "", 0, {0, 0, 0}, 0, 0},
      // A whole page while the last line is not on screen; once it is, nothing moves.
      {"page down before the end", VK_NEXT, NONE, {-1, 0, 1}, 0, "", 0, {0, 0, 1}, 0, 0},
      {"page down at the end", VK_NEXT, NONE, {0, 0, 1}, 0, "", 0, {0, 0, 1}, 0, 0},
      {"control page up without files", VK_PRIOR, CTRL, {0, 50, 0}, 0, "", 0, {0, 0, 0}, 0, 0},
      {"control page down without files", VK_NEXT, CTRL, {0, 5, 0}, 0, "", 0, {0, 0, 1}, 0, 0},
      {"control home without files", VK_HOME, CTRL, {0, 50, 0}, 0, "", 0, {0, 0, 0}, 0, 0},
      {"alt page down", VK_NEXT, ALT, {0, 0, 0}, 0, "", 0, {1, 0, 0}, 0, 0},
      {"up", VK_UP, NONE, {0, 10, 0}, 0, "", 0, {0, 9, 0}, 0, 0},
      {"shift up", VK_UP, SHIFT, {0, 10, 0}, 0, "", 0, {0, 5, 0}, 0, 0},
      {"down", VK_DOWN, NONE, {0, 10, 0}, 0, "", 0, {0, 11, 0}, 0, 0},
      {"down at the end", VK_DOWN, NONE, {0, 0, 1}, 0, "", 0, {0, 0, 1}, 0, 0},
      {"home", VK_HOME, NONE, {0, 7, 0}, 0, "abc", 2, {0, 7, 0}, 0, 0},
      {"end", VK_END, NONE, {0, 7, 0}, 0, "abc", 1, {0, 7, 0}, 0, 3},
      {"left", VK_LEFT, NONE, {0, 0, 0}, 0, "abc", 2, {0, 0, 0}, 0, 1},
      {"left at 0", VK_LEFT, NONE, {0, 0, 0}, 0, "abc", 0, {0, 0, 0}, 0, 0},
      {"right at the end", VK_RIGHT, NONE, {0, 0, 0}, 0, "abc", 3, {0, 0, 0}, 0, 3},
      {"shift left", VK_LEFT, SHIFT, {0, 0, 0}, 15, "", 0, {0, 0, 0}, 5, 0},
      {"shift left not below 0", VK_LEFT, SHIFT, {0, 0, 0}, 5, "", 0, {0, 0, 0}, 0, 0},
      {"shift right", VK_RIGHT, SHIFT, {0, 0, 0}, 0, "", 0, {0, 0, 0}, 10, 0},
  };
  // The sum is signed and only then made unsigned, which lets the pages be negative. With a page
  // of 40 and an end of 360, {-1, 0, 1} becomes 320.
  auto top = [&](const Place &p) {
    return static_cast<uint32_t>(p.pages * page + p.lines + p.ends * end);
  };
  for (const MoveCase &c : cases) {
    view->pos.topLine = top(c.topBefore);
    view->pos.hOffset = c.hOffsetBefore;
    snprintf(view->pos.findMask, sizeof view->pos.findMask, "%s", c.mask);
    view->pos.findCursor = c.cursorBefore;
    view->pos.pathFocus = 0;
    // Windows delivers a key pressed with ALT as WM_SYSKEYDOWN instead of WM_KEYDOWN, so the ALT
    // case has to arrive that way too.
    if (c.mods & ALT)
      send(WM_SYSKEYDOWN, c.key, c.mods);
    else
      key(c.key, c.mods);
    EXPECT_EQ(view->pos.topLine, top(c.topAfter)) << c.name;
    EXPECT_EQ(view->pos.hOffset, c.hOffsetAfter) << c.name;
    EXPECT_EQ(view->pos.findCursor, c.cursorAfter) << c.name;
  }
}

TEST_F(KeysTest, EndAtTheEndOfTheMaskDoesNotRedraw) {
  loadPlain(50);
  snprintf(view->pos.findMask, sizeof view->pos.findMask, "word");
  // 4 is the length of "word", so the cursor already stands where END would put it.
  view->pos.findCursor = 4;
  countPaints();
  key(VK_END);
  EXPECT_EQ(keystest::paintCount(), 0);
  // The counterpart with something to move: from 1 the cursor goes to 4 and a paint must follow,
  // which also proves that the counter sees paints.
  view->pos.findCursor = 1;
  key(VK_END);
  EXPECT_EQ(view->pos.findCursor, 4);
  EXPECT_GT(keystest::paintCount(), 0);
}

TEST_F(KeysTest, TabMovesBetweenTheMasksAndControlTabStepsTheTabSize) {
  loadPlain(20);
  key(VK_TAB);
  EXPECT_EQ(view->pos.pathFocus, 1);
  key(VK_TAB);
  EXPECT_EQ(view->pos.pathFocus, 0);
  view->pos.tabSize = 3;
  key(VK_TAB, CTRL);
  EXPECT_EQ(view->pos.tabSize, 4);
  // SHIFT does not undo the step before it: from 4 the size is expected to become 20, not 3.
  key(VK_TAB, CTRL | SHIFT);
  EXPECT_EQ(view->pos.tabSize, 20);
}

TEST_F(KeysTest, ControlPCyclesTheMaximumSearchDelay) {
  loadPlain(20);
  searchDelayMax = 0;
  // Starting from 0, five presses run through 400, 200, 1200 and 800 and come back to 400, so the
  // last one shows that the cycle closes.
  for (const char *expected : {" 400 msec", " 200 msec", " 1200 msec", " 800 msec", " 400 msec"}) {
    character('P' - 64, CTRL);
    EXPECT_STREQ(view->statusText, (std::string(expected) + " max delay after typing").c_str());
  }
  // A configured 800 counts as the default top of 1200.
  int32_t saved = configFile.searchDelayExtended;
  configFile.searchDelayExtended = 800;
  searchDelayMax = 1000;
  character('P' - 64, CTRL);
  EXPECT_EQ(searchDelayMax, 1200);
  // A configured value above 1200 is the top itself: 1200 steps up to 3000, and the next press
  // drops to 800.
  configFile.searchDelayExtended = 3000;
  character('P' - 64, CTRL);
  EXPECT_EQ(searchDelayMax, 3000);
  character('P' - 64, CTRL);
  EXPECT_EQ(searchDelayMax, 800);
  configFile.searchDelayExtended = saved;
  searchDelayMax = 0;
}

// The character is the same 16 that CONTROL+P sends; the held SHIFT selects the power settings.
// The second view shows that the key also changes views other than the one that received it.
TEST_F(KeysTest, ControlShiftPSetsThePowerSettings) {
  loadPlain(20);
  TextView *second = addView();
  ASSERT_NE(second, nullptr);
  int32_t assist = settingsStore.getFlag(SET_ASSIST);
  int32_t scrollall = settingsStore.getFlag(SET_SCROLLALL);
  int32_t autoreload = settingsStore.getFlag(SET_AUTORELOAD);
  // The flags and the switches of both views start at the opposite of what the key should set, so
  // none of their checks can pass on a value that was already right.
  settingsStore.setFlag(SET_ASSIST, 1);
  settingsStore.setFlag(SET_SCROLLALL, 1);
  settingsStore.setFlag(SET_AUTORELOAD, 0);
  for (TextView *v : {view, second}) {
    v->autoFilter = 0;
    v->pos.caseSensitive = 1;
    v->search.searchseq = 1;
    v->search.accentSensitive = 1;
    v->search.punctSensitive = 1;
  }
  character('P' - 64, CTRL | SHIFT);
  EXPECT_TRUE(logHas("[blue] power settings."));
  EXPECT_TRUE(logHas("reduced delay after typing."));
  EXPECT_EQ(settingsStore.getFlag(SET_ASSIST), 0);
  EXPECT_EQ(settingsStore.getFlag(SET_SCROLLALL), 0);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTORELOAD), 1);
  EXPECT_EQ(searchDelayMax, 400);
  for (TextView *v : {view, second}) {
    EXPECT_EQ(v->autoFilter, 1);
    EXPECT_EQ(v->pos.caseSensitive, 0);
    EXPECT_EQ(v->search.searchseq, 0);
    EXPECT_EQ(v->search.accentSensitive, 0);
    EXPECT_EQ(v->search.punctSensitive, 0);
  }
  settingsStore.setFlag(SET_ASSIST, assist);
  settingsStore.setFlag(SET_SCROLLALL, scrollall);
  settingsStore.setFlag(SET_AUTORELOAD, autoreload);
  searchDelayMax = 0;
}

TEST_F(KeysTest, ControlShiftLSwitchesTheAutomaticReload) {
  loadPlain(20);
  int32_t autoreload = settingsStore.getFlag(SET_AUTORELOAD);
  settingsStore.setFlag(SET_AUTORELOAD, 0);
  character('L' - 64, CTRL | SHIFT);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTORELOAD), 1);
  character('L' - 64, CTRL | SHIFT);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTORELOAD), 0);
  EXPECT_STREQ(view->statusTextOf(), "autoreload off.");
  settingsStore.setFlag(SET_AUTORELOAD, autoreload);
}

TEST_F(KeysTest, ControlShiftBStepsThePalenessOfATakenBackground) {
  loadPlain(20);
  int32_t saved = configFile.backPale;
  desktopBackground.ready = 1;
  // Pairs of the value before and after the key. The steps 10, 15 and 20 wrap to 1; 3 and 8 go up
  // to 10, while 30, beyond the last step, comes back to 10 and not to 1.
  const int32_t steps[][2] = {{1, 2}, {3, 10}, {8, 10}, {10, 15}, {15, 20}, {20, 1}, {30, 10}};
  for (const auto &s : steps) {
    configFile.backPale = s[0];
    character('B' - 64, CTRL | SHIFT);
    EXPECT_EQ(configFile.backPale, s[1]) << s[0];
  }
  EXPECT_TRUE(logHas("backpale = 1"));
  desktopBackground.ready = 0;
  configFile.backPale = 3;
  character('B' - 64, CTRL | SHIFT);
  EXPECT_EQ(configFile.backPale, 3) << "no background taken";
  configFile.backPale = saved;
}

TEST_F(KeysTest, ControlQKeepsToAConfiguredUserCommand) {
  loadPlain(20);
  auto commands = std::make_unique<StringTable>();
  commands->addEntry("key ctrl+q set findmask x");
  // The configuration owns the table from here until the reset at the end, which keeps the command
  // from reaching later tests.
  configFile.userCommands = std::move(commands);
  EXPECT_TRUE(configFile.hasUserCommand("key ctrl+q"));
  uint8_t hidden = bookmarksHidden;
  key('Q', CTRL);
  EXPECT_EQ(bookmarksHidden, hidden);
  configFile.userCommands.reset();
}

TEST_F(KeysTest, InLinuxModeACharacterSoonAfterACursorKeyIsDropped) {
  loadPlain(20);
  uint8_t saved = configFile.linuxMode;
  configFile.linuxMode = 1;
  // Only the key-down is sent, so LEFT still counts as held when the character comes.
  key(VK_LEFT);
  keystest::fakeNow() += 300;
  EXPECT_EQ(character('a'), 1);
  EXPECT_NE(view->heldKeys, 0u);
  // The time runs from the cursor key, not from the dropped character: 300 + 1200 gives the 1500
  // in the log, long enough to clear the held keys.
  keystest::fakeNow() += 1200;
  EXPECT_EQ(character('a'), 0);
  EXPECT_EQ(view->heldKeys, 0u);
  EXPECT_TRUE(logHas("cursor key state reset.1 (1500)"));
  // Outside linux mode nothing is dropped.
  configFile.linuxMode = 0;
  key(VK_LEFT);
  EXPECT_EQ(character('a'), 0);
  configFile.linuxMode = saved;
}

TEST_F(KeysTest, ControlEnterIsNoControlJ) {
  loadPlain(20);
  uint8_t trace = traceMode;
  traceMode = 1;
  // CONTROL+ENTER and CONTROL+J both arrive as character 10, so the key-down of ENTER goes first,
  // as from a keyboard, to tell them apart.
  key(VK_RETURN, CTRL);
  character('\n', CTRL);
  EXPECT_TRUE(logHas("skip ctrl+enter"));
  EXPECT_STREQ(view->pos.findMask, "");
  traceMode = trace;
}

TEST_F(KeysTest, EnterFirstResetsTheHorizontalOffset) {
  loadPlain(20);
  view->pos.hOffset = 20;
  // The pending flag shows how far ENTER got. With the text shifted sideways, the first ENTER only
  // brings the offset back to 0 and leaves the flag; the second finds the offset at 0 and clears
  // it.
  view->findMaskResetPending = 1;
  character('\r');
  EXPECT_EQ(view->pos.hOffset, 0);
  EXPECT_EQ(view->findMaskResetPending, 1);
  character('\r');
  EXPECT_EQ(view->findMaskResetPending, 0);
}

TEST_F(KeysTest, EscapeClosesOnlyWhenItWentDownInThisView) {
  loadPlain(20);
  keyUp(VK_ESCAPE);
  EXPECT_FALSE(viewtest::drainMessages()) << "a key-up alone does nothing";
  // The key-down leaves a mark in the view and the key-up takes it away, so an ESCAPE pressed in
  // another window and let go here finds no mark to act on.
  key(VK_ESCAPE);
  EXPECT_EQ(view->escapePressed, 1);
  keyUp(VK_ESCAPE);
  EXPECT_EQ(view->escapePressed, 0);
}

}  // namespace

namespace {

TEST_F(KeysTest, FunctionAndDigitKeysSwitchTheirSettings) {
  loadPlain(20);
  view->pos.caseSensitive = 0;
  key(VK_F7);
  EXPECT_EQ(view->pos.caseSensitive, 1);
  uint8_t syntax = syntaxHighlighting;
  key(VK_F7, CTRL);
  EXPECT_EQ(syntaxHighlighting, syntax ? 0 : 1);
  EXPECT_STREQ(view->statusText, syntax ? "syntax highlighting off" : "syntax highlighting on");
  key(VK_F7, CTRL);
  EXPECT_EQ(syntaxHighlighting, syntax);
  EXPECT_EQ(view->pos.caseSensitive, 1) << "CONTROL+F7 leaves the case switch";
  bookmarksHidden = 1;
  view->bookmarkOverlay = 0;
  key('0', CTRL);
  EXPECT_EQ(bookmarksHidden, 1) << "CONTROL+0 selects no set";
  // Digits count from 1 and overlays from 0, so 3 selects overlay 2; choosing one also brings
  // hidden bookmarks back.
  key('3', CTRL);
  EXPECT_EQ(bookmarksHidden, 0);
  EXPECT_EQ(view->bookmarkOverlay, 2);
}

}  // namespace

namespace {

TEST_F(KeysTest, MaskKeysTypeAndClear) {
  loadPlain(20);
  character('w');
  EXPECT_STREQ(view->pos.findMask, "w");
  key(VK_INSERT);
  EXPECT_STREQ(view->pos.findMask, "");
  // CONTROL counts as up while ALT is held: the blank is typed, the easy settings stay.
  EXPECT_EQ(character(' ', CTRL | ALT), 0);
  EXPECT_STREQ(view->pos.findMask, " ");
  EXPECT_EQ(character(' ', CTRL), 1) << "the easy settings";
  EXPECT_STREQ(view->pos.findMask, " ");
  // Backspace without CONTROL edits the mask; with CONTROL it is CONTROL+H.
  character('\b');
  EXPECT_STREQ(view->pos.findMask, "");
}

}  // namespace
