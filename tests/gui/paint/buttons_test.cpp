// The on-screen buttons of a painted view: hit tests, hover timing and tooltips with their hint
// lines, the clicks of the press and release dispatchers, the event log and the statistics.
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/messages.h"
#include "files/file_status.h"
#include "marks/clip_record.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "gui/paint/buttons.h"
#include "gui/frame/program_start.h"
#include "gui/frame/views_fixture.h"
#include "support/clipboard_open.h"

using viewstest::ViewsTest;

namespace {

// The clock the view reads while a test runs. Time stands still unless a test adds to it, so
// limits can be hit to the millisecond. The large start keeps fakeNow - 10000 at 990000, well
// apart from the 0 of a button nobody has hovered.
int64_t fakeNow = 1000000;
int64_t fakeTick() { return fakeNow; }

// The list is shared through a function because programStartHook takes a plain function pointer,
// which cannot carry state of its own. SetUp empties it, so the counts are per test.
std::vector<std::string> &starts() {
  static std::vector<std::string> list;
  return list;
}
// Stands in for a real program start: it notes "verb|line" and reports success. Null arguments
// become empty strings, since building a std::string from a null pointer is undefined, so a start
// without a verb reads "|line".
bool recordStart(const char *verb, const char *line, int) {
  starts().push_back(std::string(verb ? verb : "") + "|" + (line ? line : ""));
  return true;
}

// Compares whole lines, so a message with a prefix such as "[note] " is not counted under its bare
// text. Tests that count clear the ring first.
int countLog(const char *text) {
  int n = 0;
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strcmp(messageRing[i], text) == 0) ++n;
  return n;
}

// Gives each test one active, painted view on mainText, with the clock and the program starter
// replaced. The helpers call the view's mouse methods directly, so no window messages are needed
// and the order of hover, click and paint is in the test's hands.
class ButtonsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    fakeNow = 1000000;
    // The hooks go in before the view is added and painted, so that times taken during the set-up
    // come from fakeNow too.
    tickHook = fakeTick;
    programStartHook = recordStart;
    starts().clear();
    eventLogMode = 0;
    eventLogVisible = 0;
    // The settings store is global and the clicks below flip these flags. They are noted before
    // the first ASSERT, so TearDown has the values to restore even when SetUp stops early.
    for (int32_t id : {SET_ASSIST, SET_SCROLLALL, SET_GLOBALDICT, SET_AUTOSUGGEST, SET_SHOWMILES,
                       SET_AUTORELOAD})
      saved.push_back({id, settingsStore.getFlag(id)});
    // The buttons are drawn from the icon sheet.
    if (!iconSheet.hdc) {
      // A fatal failure here ends SetUp, and the test framework then skips the test body but still
      // calls TearDown. The sheet is decoded only when it has no device context yet.
      ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
    }
    addViews(1);
    v = view(0);
    v->attachStore(&mainText);
    v->active = 1;
    // Painting is what gives the buttons their rectangles, so it has to come last, after the view
    // has its text and is active.
    paint();
  }
  // Undoes the global state before the base class takes the views down. traceHook is among it
  // because the CONTROL click on the event log button sets it.
  void TearDown() override {
    for (auto &s : saved) settingsStore.setFlag(s.first, s.second);
    tickHook = nullptr;
    programStartHook = nullptr;
    eventLogMode = 0;
    eventLogVisible = 0;
    traceHook = nullptr;
    ViewsTest::TearDown();
  }
  void paint() { v->paint(v->window, v->textLeft, v->textTop); }
  // The open menu as the paint lays it out under the open button.
  void openMenuAt(int32_t x, int32_t y) {
    v->openMenu.open = 1;
    // The device context is needed just for the layout and must go back with ReleaseDC. The stock
    // font belongs to the system and is not deleted.
    HDC dc = GetDC(v->window);
    v->openMenu.layout(x, y, true, dc, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ReleaseDC(v->window, dc);
  }
  // Returns the view's own rectangle, not a copy, so a test can move a button by writing to it and
  // sees what a later paint does to it.
  HitRect &rect(int slot) { return v->buttonRect(slot); }
  // The point is a copy: it does not follow the button when a paint or place() moves it
  // afterwards. With the default place of 300, 200 and a size of 20 by 16 it is 310, 208.
  POINT centre(int slot) {
    const HitRect &r = rect(slot);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A button the painter does not draw gets a place of its own, clear of the painted ones.
  void place(int slot, int32_t x = 300, int32_t y = 200) { rect(slot).set(x, y, 20, 16); }
  // Hover time is judged only when this runs. To let a tooltip appear, a test moves onto the
  // button, advances fakeNow and moves again to the same point.
  void move(POINT p) {
    v->mouseX = p.x;
    v->mouseY = p.y;
    v->hoverTooltips(p.x, p.y);
  }
  // A press and then a release, with the modifier keys held: the press dispatcher first, the
  // release one when no button took the press.
  void click(POINT p, bool right = false, WPARAM keys = 0) {
    // The dispatchers read the modifiers from globals, not from arguments. They are cleared again
    // below, or the next plain click would count as a SHIFT or CONTROL click.
    shiftDown = (keys & MK_SHIFT) ? 1 : 0;
    ctrlDown = (keys & MK_CONTROL) ? 1 : 0;
    if (!v->onButtonClickAlt(p.x, p.y, right)) v->onButtonClick(p.x, p.y, right);
    shiftDown = ctrlDown = 0;
  }
  TextView *v = nullptr;
  // Pairs of setting id and the value it had before the test.
  std::vector<std::pair<int32_t, int32_t>> saved;
};

// The last argument of hitButton selects the mode: 1 only asks whether the point is inside, 0
// counts as a click and also moves the hover start. The edges are half open, so a button from 10
// to 30 takes 10 to 29.
TEST_F(ButtonsTest, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
  for (int slot : {BTN_CASE, BTN_CLOSE, BTN_EVENT_LOG}) {
    SCOPED_TRACE(slot);
    HitRect &r = rect(slot);
    ASSERT_GE(r.left, 0) << "the paint places it";
    EXPECT_TRUE(v->hitButton(r, r.left, r.top, 1));
    EXPECT_TRUE(v->hitButton(r, r.right - 1, r.bottom - 1, 1));
    EXPECT_FALSE(v->hitButton(r, r.right, r.top, 1));
    EXPECT_FALSE(v->hitButton(r, r.left, r.bottom, 1));
    EXPECT_FALSE(v->hitButton(r, r.left - 1, r.top, 1));
    // This has to be checked before the call with 0 below, which writes hoverTick.
    EXPECT_EQ(r.hoverTick, 0) << "a test leaves the hover alone";
    EXPECT_TRUE(v->hitButton(r, r.left, r.top, 0));
    // 1000000 - 10000 gives 990000. The hover then looks 10 s old, which is already the end of the
    // ordinary tooltip time, so the click suppresses the tooltip without a flag of its own.
    EXPECT_EQ(r.hoverTick, fakeNow - 10000) << "a click puts the hover start 10 s back";
  }
  // A rectangle that was never placed must not be hit, not even at negative coordinates, the range
  // that marks a button as unplaced.
  HitRect unplaced;
  EXPECT_FALSE(v->hitButton(unplaced, -1, -1, 1));
}

TEST_F(ButtonsTest, TheTooltipShowsBetween600MsAndItsLimit) {
  // The rest is the time in milliseconds between arriving and the second move. The values sit on
  // both sides of each limit: 600 is still too early and 601 shows, 9999 shows and 10000 is too
  // late. The statistics button has a limit of 30000 instead.
  struct Case {
    int slot;
    int64_t rest;
    bool shown;
  } cases[] = {
      {BTN_CASE, 600, false},   {BTN_CASE, 601, true},    {BTN_CASE, 9999, true},
      {BTN_CASE, 10000, false}, {BTN_STATS, 29999, true}, {BTN_STATS, 30000, false},
  };
  POINT away = {5, 5};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.rest);
    // Leaving first ends the hover of the previous row; rows for the same button would otherwise
    // add up their times. The timer list is cleared afterwards, so it holds only what the arrival
    // sets.
    move(away);
    viewtest::timerCalls().clear();
    POINT p = centre(c.slot);
    move(p);
    EXPECT_EQ(v->tooltipText[0], 0) << "nothing on arrival";
    bool armed = false;
    for (auto &t : viewtest::timerCalls()) armed = armed || (t.id == 3 && t.period == 800);
    EXPECT_TRUE(armed) << "timer 3 comes back after 800 ms";
    // The clock is not reset between rows, so only the difference counts: arriving at T and moving
    // again at T + 601 is over 600 and gives the text.
    fakeNow += c.rest;
    move(p);
    EXPECT_EQ(v->tooltipText[0] != 0, c.shown) << v->tooltipText;
  }
  move(centre(BTN_CASE));
  fakeNow += 700;
  move(centre(BTN_CASE));
  EXPECT_STREQ(v->tooltipText, "Toggle case sensitive search (F7)");
}

TEST_F(ButtonsTest, HintLinesComeOncePerHoverAndNotAfterAClick) {
  POINT p = centre(BTN_CASE);
  clearMessageRing();
  // Arrival, then 700 ms, where the tooltip and its hints are logged, then 800 ms, where the
  // tooltip is still due but nothing may be logged again.
  move(p);
  fakeNow += 700;
  move(p);
  fakeNow += 100;
  move(p);
  EXPECT_EQ(countLog("Toggle case sensitive search (F7)"), 1);
  EXPECT_EQ(countLog("Right click to toggle word highlight case sensitivity."), 1);
  // Leaving and coming back is a new hover.
  move({5, 5});
  // The ring is not cleared in between, so the second hover brings the count of the hint to 2.
  move(p);
  fakeNow += 700;
  move(p);
  EXPECT_EQ(countLog("Right click to toggle word highlight case sensitivity."), 2);

  // A click: no tooltip while the mouse stays.
  v->hitButton(rect(BTN_CASE), p.x, p.y, 0);
  // With the hover start 10 s back, the three moves see rests of 11000, 12000 and 13000 ms, all
  // beyond the limit. Moving on the button does not restart the hover; only leaving it does.
  for (int i = 0; i < 3; ++i) {
    fakeNow += 1000;
    move(p);
    EXPECT_EQ(v->tooltipText[0], 0);
  }
  move({5, 5});
  move(p);
  fakeNow += 700;
  move(p);
  EXPECT_NE(v->tooltipText[0], 0) << "back after leaving";
}

TEST_F(ButtonsTest, TooltipTextsGiveTheirHelpLinks) {
  struct Case {
    // A closed "@(10)" ends the visible text and becomes the link: what follows it is dropped,
    // while the blank before it stays. Without the closing bracket nothing is cut and there is no
    // link.
    const char *text, *shown, *link;
  } cases[] = {
      {"plain", "plain", ""},
      {"see @(10) there", "see ", "10"},
      {"no end @(10", "no end @(10", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    v->setTooltip(c.text, 0, 40, 50);
    EXPECT_STREQ(v->tooltipText, c.shown);
    EXPECT_STREQ(v->tooltipLink, c.link);
    EXPECT_EQ(v->tooltipX, 40);
    EXPECT_EQ(v->tooltipExpiry, fakeNow + 10000);
  }
  // Null is a valid argument and empties both the text and the link.
  v->setTooltip(nullptr, 0, 0, 0);
  EXPECT_EQ(v->tooltipText[0], 0);
  EXPECT_EQ(v->tooltipLink[0], 0);

  // The first item of the open menu carries help link 10.
  openMenuAt(400, 100);
  const MenuRect &item = v->openMenu.items[0].rect;
  ASSERT_TRUE(item.present());
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  move(p);
  fakeNow += 700;
  move(p);
  EXPECT_STREQ(v->tooltipText,
               "You may also right click on Open, press CTRL+O,\nor drag+drop folders from explorer. ");
  EXPECT_STREQ(v->tooltipLink, "10");
}

TEST_F(ButtonsTest, AStickyTooltipOutlivesMovesUntilItsExpiry) {
  // The leading "!" makes the tooltip sticky and stays part of the stored text. Moves over empty
  // places leave it alone, whereas the plain one at the end is gone after one move.
  v->setTooltip("!every search", 0, 100, 100);
  move({5, 5});
  move({7, 9});
  EXPECT_STREQ(v->tooltipText, "!every search");
  // The expiry was set to 10000 ms after the call, so this is one millisecond past it.
  fakeNow += 10001;
  paint();
  EXPECT_EQ(v->tooltipText[0], 0) << "the paint drops it after its expiry";
  v->setTooltip("plain", 0, 100, 100);
  move({5, 5});
  EXPECT_EQ(v->tooltipText[0], 0) << "a plain one goes with the next move";
}

TEST_F(ButtonsTest, AnOpenMenuItemWinsOverAButtonBelowIt) {
  openMenuAt(400, 100);
  const MenuRect &item = v->openMenu.items[3].rect;
  ASSERT_TRUE(item.present());
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  // The close button is laid around the very point that is clicked, so both it and the menu item
  // would accept the press and only the order of the checks decides.
  rect(BTN_CLOSE).set(p.x - 5, p.y - 5, 10, 10);
  // The item loads the clipboard, which holds nothing.
  ASSERT_TRUE(testsupport::openClipboard());
  EmptyClipboard();
  // The clipboard is closed again before the click, so that the view can open it for itself.
  CloseClipboard();
  clipRecord.clear();
  // Called directly, not through click(), because click() drops the return value that says the
  // press was taken.
  EXPECT_EQ(v->onButtonClick(p.x, p.y, 0), 1);
  EXPECT_STREQ(v->statusTextOf(), "the clipboard holds no text to load.");
  EXPECT_EQ(v->openMenu.open, 0) << "the click closes the menu";
  EXPECT_EQ(viewCount, 1) << "the close button did not act";
}

// Walks through the modes: 0 is off, 1 is shown by hovering, 2 is pinned by a click. Mode and
// visibility are separate, since SHIFT hides a pinned log and keeps mode 2, from which the next
// plain click goes to 0.
TEST_F(ButtonsTest, TheEventLogShowsOnHoverAndHidesUnlessPinned) {
  POINT p = centre(BTN_EVENT_LOG);
  move(p);
  EXPECT_EQ(eventLogMode, 1);
  EXPECT_EQ(eventLogVisible, 1);
  // 2000 ms is well past the 600 ms after which other buttons show their tooltip.
  fakeNow += 2000;
  move(p);
  EXPECT_EQ(v->tooltipText[0], 0) << "its own tooltip never shows";
  move({5, 5});
  EXPECT_EQ(eventLogMode, 0);
  EXPECT_EQ(eventLogVisible, 0);

  move(p);
  click(p);
  EXPECT_EQ(eventLogMode, 2) << "a click pins it";
  move({5, 5});
  EXPECT_EQ(eventLogVisible, 1);
  click(p, false, MK_SHIFT);
  EXPECT_EQ(eventLogMode, 2);
  EXPECT_EQ(eventLogVisible, 0) << "SHIFT only hides it";
  click(p);
  EXPECT_EQ(eventLogMode, 0);
}

TEST_F(ButtonsTest, AssistanceOnTurnsScrollAllOnARightPressOffLeavesIt) {
  place(BTN_ASSIST);
  POINT p = centre(BTN_ASSIST);
  // Each row gives the two flags before the press, the button and the flags after it. Switching on
  // leaves scroll-all set; switching off with the left button clears it, and with the right button
  // keeps it, as in 1, 1, right giving 0, 1.
  struct Step {
    int assist, scrollall;
    bool right;
    int assistAfter, scrollallAfter;
  } steps[] = {
      {0, 0, false, 1, 1}, {1, 1, true, 0, 1}, {1, 1, false, 0, 0}, {0, 1, true, 1, 1},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << s.assist << s.scrollall << s.right);
    // The refresh after a press paints the view again, which unplaces the button.
    place(BTN_ASSIST);
    settingsStore.setFlag(SET_ASSIST, s.assist);
    settingsStore.setFlag(SET_SCROLLALL, s.scrollall);
    // A result of 1 shows that the press dispatcher takes this button itself, so click() would not
    // go on to the release one.
    EXPECT_EQ(v->onButtonClickAlt(p.x, p.y, s.right), 1);
    EXPECT_EQ(settingsStore.getFlag(SET_ASSIST), s.assistAfter);
    EXPECT_EQ(settingsStore.getFlag(SET_SCROLLALL), s.scrollallAfter);
  }
}

}  // namespace

namespace {

// One row per button that acts: where it is pressed (the painted place, or one of its own),
// the mouse button and modifiers, and what the click leaves behind.
struct ClickCase {
  const char *name;
  // -1 stands for the view's stop area, which has a rectangle of its own outside the button slots.
  int slot;
  bool right;
  WPARAM keys;
  // May be empty when a case needs no preparation. The check below is called without a test and
  // must be set, as calling an empty std::function throws.
  std::function<void(TextView *)> before;
  std::function<void(TextView *)> check;
};

// A failure is reported at this line for all cases; the SCOPED_TRACE in the loop tells which one
// it was.
void expectStatus(TextView *v, const char *text) { EXPECT_STREQ(v->statusTextOf(), text); }

TEST_F(ButtonsTest, EachButtonDoesWhatItsClickSays) {
  int32_t timer1 = 0;
  // The loop empties the timer list just before the click, so a timer 1 with a positive period
  // must come from that click.
  auto searchArmed = [&] {
    for (auto &t : viewtest::timerCalls())
      if (t.id == 1 && t.period > 0) return true;
    return false;
  };
  (void)timer1;
  // The cases share one view and run in order, so what one leaves behind is there for the next.
  // "case CONTROL" relies on this: it expects caseSensitive to be 0, as "case left again" left it.
  ClickCase cases[] = {
      {"case left", BTN_CASE, false, 0, [](TextView *t) { t->pos.caseSensitive = 0; },
       [&](TextView *t) {
         expectStatus(t, "case sensitive search.");
         EXPECT_EQ(t->pos.caseSensitive, 1);
         EXPECT_TRUE(searchArmed());
       }},
      {"case left again", BTN_CASE, false, 0, [](TextView *t) { t->pos.caseSensitive = 1; },
       [](TextView *t) { expectStatus(t, "ignoring case on search."); }},
      {"case CONTROL", BTN_CASE, false, MK_CONTROL,
       [](TextView *t) {
         t->search.accentSensitive = 1;
         // A planted value: the -1 checked below can then only come from the click discarding the
         // selection.
         t->pos.selectedFiles = 2;
       },
       [&](TextView *t) {
         expectStatus(t, "ignoring accents and umlauts on search.");
         EXPECT_EQ(t->pos.selectedFiles, -1) << "the path selection is built again";
         EXPECT_EQ(t->pos.caseSensitive, 0) << "case stays";
         EXPECT_TRUE(searchArmed());
       }},
      {"case SHIFT", BTN_CASE, false, MK_SHIFT, [](TextView *t) { t->search.punctSensitive = 1; },
       [](TextView *t) { expectStatus(t, "ignoring some punctuation on search."); }},
      {"case right", BTN_CASE, true, 0, [](TextView *t) { t->markCase = 0; },
       [](TextView *t) {
         EXPECT_EQ(t->markCase, 1);
         EXPECT_TRUE(viewtest::logHas("case sensitive word highlights"));
       }},
      {"accent", BTN_ACCENT, false, 0, [](TextView *t) { t->search.accentSensitive = 1; },
       [](TextView *t) { expectStatus(t, "ignoring accents and umlauts on search."); }},
      {"punctuation", BTN_PUNCT, false, 0, [](TextView *t) { t->search.punctSensitive = 0; },
       [](TextView *t) { expectStatus(t, "punctuation sensitive search."); }},
      {"dictionary on", BTN_DICTIONARY, false, 0,
       [](TextView *) {
         // Both flags start at 0 because switching the dictionary on is expected to switch auto
         // suggest on as well.
         settingsStore.setFlag(SET_GLOBALDICT, 0);
         settingsStore.setFlag(SET_AUTOSUGGEST, 0);
       },
       [](TextView *t) {
         expectStatus(t, "creating global dictionary ...");
         EXPECT_EQ(settingsStore.getFlag(SET_AUTOSUGGEST), 1);
       }},
      {"dictionary off", BTN_DICTIONARY, false, 0,
       [](TextView *) { settingsStore.setFlag(SET_GLOBALDICT, 1); },
       [](TextView *t) { expectStatus(t, "global dictionary disabled."); }},
      {"dictionary right", BTN_DICTIONARY, true, 0,
       [](TextView *) { settingsStore.setFlag(SET_AUTOSUGGEST, 0); },
       [](TextView *t) { expectStatus(t, "find mask auto suggest enabled."); }},
      {"event log CONTROL", BTN_EVENT_LOG, false, MK_CONTROL, [](TextView *) { traceMode = 0; },
       [](TextView *t) {
         expectStatus(t, "Trace mode on");
         EXPECT_NE(traceHook, nullptr);
       }},
      {"event log right", BTN_EVENT_LOG, true, 0, [](TextView *) { clipRecord.clear(); },
       [](TextView *t) {
         expectStatus(t, "log copied to clipboard.");
         EXPECT_TRUE(clipRecord.hasText());
       }},
      {"statistics CONTROL+SHIFT", BTN_STATS, false, MK_CONTROL | MK_SHIFT, nullptr,
       [](TextView *t) {
         EXPECT_TRUE(viewtest::logHas("[blue] Easy Settings Activated."));
         EXPECT_EQ(t->easyEmphasis, 1);
         bool armed = false;
         for (auto &c : viewtest::timerCalls()) armed = armed || (c.id == 11 && c.period == 2000);
         EXPECT_TRUE(armed);
       }},
      {"statistics", BTN_STATS, false, 0, nullptr,
       [](TextView *t) {
         EXPECT_EQ(t->infoBoxKind, 2);
         EXPECT_EQ(strncmp(t->infoBoxText, "clipboard:\n", 11), 0) << t->infoBoxText;
       }},
      {"search settings", BTN_ONE_CLICK, false, 0, nullptr,
       [](TextView *t) { EXPECT_EQ(t->togglePanel.shown, 1); }},
      {"search settings right", BTN_ONE_CLICK, true, 0, [](TextView *t) { t->markExcluded = 0; },
       [](TextView *t) { expectStatus(t, "graying out excluded files"); }},
      {"user keys", BTN_USER_KEYS, false, 0, [](TextView *) { configFile.userKeys = 1; },
       [](TextView *) {
         EXPECT_EQ(configFile.userKeys, 0);
         EXPECT_TRUE(viewtest::logHas("using default keyboard layout."));
         configFile.userKeys = 1;
       }},
      {"TABs", BTN_SHOWTAB, false, 0, [](TextView *t) { t->showTabs = 0; },
       [](TextView *t) { EXPECT_EQ(t->showTabs, 1); }},
      {"full size", BTN_FULL_SIZE, false, 0, [](TextView *t) { t->maximised = 0; },
       [](TextView *t) {
         EXPECT_TRUE(t->isMaximized());
         // Returns the window to its normal size, so that the following cases are painted in the
         // usual layout.
         t->toggleMaximize(0);
       }},
      {"clear find mask", BTN_CLEAR_FIND, false, 0,
       [](TextView *t) { t->setFindMask("a1", 0); },
       [](TextView *t) { EXPECT_STREQ(t->pos.findMask, ""); }},
      {"stop shift", BTN_STOP_SHIFT, false, 0, [](TextView *t) { t->pos.hOffset = 7; },
       [](TextView *t) { EXPECT_EQ(t->pos.hOffset, 0); }},
      {"filter icon right", BTN_BAR_FILTER, true, 0, [](TextView *t) { t->autoFilter = 0; },
       [](TextView *t) {
         EXPECT_EQ(t->autoFilter, 1);
         EXPECT_STREQ(t->tooltipText, "!every search will now\nbe filtered immediately.");
       }},
      {"reload right", BTN_RELOAD, true, 0, [](TextView *) { settingsStore.setAutoReload(false); },
       [](TextView *t) {
         EXPECT_TRUE(settingsStore.isAutoReload());
         expectStatus(t, "autoreload on: changed files reload when you come back to bview.");
       }},
      {"reload left while pressed", BTN_RELOAD, false, 0,
       [](TextView *) { settingsStore.setAutoReload(true); },
       [](TextView *t) {
         EXPECT_FALSE(settingsStore.isAutoReload()) << "the pressed button lets go";
         expectStatus(t, "autoreload off.");
       }},
      {"copy hint", BTN_COPY_HINT, false, 0, nullptr,
       [](TextView *) { EXPECT_TRUE(viewtest::logHas("To copy to clipboard:")); }},
      {"skipped large files", BTN_SKIPPED_LARGE, false, 0,
       [](TextView *t) {
         // Made-up counts of skipped files, so that the 0 checked after the click shows they were
         // reset.
         t->skippedFiles = 3;
         t->skippedMegabytes = 40;
       },
       [](TextView *t) {
         EXPECT_EQ(t->skippedFiles, 0);
         EXPECT_TRUE(viewtest::logHas("[blue] reload with large files"));
       }},
      {"stop area while busy", -1, false, 0, [](TextView *) { reloadBusy = 2; },
       [](TextView *) {
         EXPECT_EQ(userBreak, 1);
         // Both flags are global. Left set, they would make the code after this case look busy or
         // interrupted.
         reloadBusy = 0;
         userBreak = 0;
       }},
  };
  int32_t y = 150;
  for (const ClickCase &c : cases) {
    SCOPED_TRACE(c.name);
    // An open panel takes every press.
    v->togglePanel.shown = 0;
    // Painting puts the drawn buttons back in their places and unplaces the others, so a place set
    // for an earlier case cannot catch this click.
    paint();
    HitRect &r = c.slot >= 0 ? rect(c.slot) : v->stopArea;
    // A negative left means the paint did not place the rectangle. It then gets 300, 150 with a
    // size of 20 by 16, which is clicked at 310, 158.
    if (r.left < 0) r.set(300, y, 20, 16);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (c.before) c.before(v);
    // Cleared after the preparation and right before the click, so the check sees only what the
    // click did. Without the reset of the status text, "accent" could pass on a leftover, because
    // "case CONTROL" expects the same words.
    clearMessageRing();
    viewtest::timerCalls().clear();
    v->statusText[0] = 0;
    click(p, c.right, c.keys);
    c.check(v);
  }
}

}  // namespace

namespace {

TEST_F(ButtonsTest, TheStatisticsShowAsTooltipAndAsInfoBox) {
  ASSERT_EQ(clipRecord.copyText("one two\nthree\n"), 0);
  int32_t bytes = 0, lines = 0, words = 0;
  // The expected text takes its clipboard figures from the record itself instead of fixed numbers.
  clipRecord.stats(&bytes, &lines, &words);
  // One of the two files, as its path mask selects it.
  snprintf(v->pos.pathMask, sizeof v->pos.pathMask, "a.txt");
  ASSERT_EQ(v->buildFileSelection(1), 0);
  ASSERT_EQ(v->pos.selectedFiles, 1);
  const int selected = static_cast<int>(v->pos.selectedLines);
  ASSERT_GT(selected, 40);
  v->pos.searchMillis = 1000;
  // Chosen for round figures: at seven lines to the inch, 7000000000 lines in one second are
  // 1000000000 inches, or 25400 km. That makes 91440000 km/h or 56818182 miles/h, and at 343 m/s
  // for sound mach 74052. The count needs 64 bits.
  v->pos.linesScanned = 7000000000LL;
  char expected[500];
  // Builds the text in the one shared buffer and returns it, so a result is good only until the
  // next call. The speed figure is printed before its unit, the reverse of the parameter order.
  auto expect = [&](const char *unit, const char *speed, const char *fast) {
    snprintf(expected, sizeof expected,
             "\npath selects 1 files,\n%d lines, 0.0 %s\n\nwith file headers:\n%d lines, 0.0 "
             "%s\n\nsearched in 1000 msec,\n%s %s, mach 74052\n\ncopied to clipboard:\n%d "
             "bytes, %d lines,\n%d words, 0.0 m\n \n",
             selected, unit, static_cast<int>(mainText.lineCount()), unit, fast, speed,
             static_cast<int>(bytes), static_cast<int>(lines), static_cast<int>(words));
    return expected;
  };
  POINT p = centre(BTN_STATS);
  settingsStore.setFlag(SET_SHOWMILES, 0);
  move(p);
  fakeNow += 700;
  move(p);
  EXPECT_STREQ(v->tooltipText, expect("km", "km/h", "91440000"));
  // The setting changes in the middle of a hover and no time passes, yet the next move shows
  // miles: the text is made anew on a move, not kept from the first showing.
  settingsStore.setFlag(SET_SHOWMILES, 1);
  move(p);
  EXPECT_STREQ(v->tooltipText, expect("miles", "miles/h", "56818182"));
  // The statistics stay up to 30 s.
  fakeNow += 20000;
  move(p);
  EXPECT_NE(v->tooltipText[0], 0);

  click(p);
  char box[100];
  snprintf(box, sizeof box, "clipboard:\n%d bytes, %d lines, %d words", static_cast<int>(bytes),
           static_cast<int>(lines), static_cast<int>(words));
  EXPECT_STREQ(v->infoBoxText, box);
  EXPECT_EQ(v->infoBoxKind, 2);
  // The close field of the info box gets its place only when the box is painted, so the click on
  // it has to wait for this.
  paint();
  ASSERT_GE(v->infoBoxClose.left, 0);
  click(POINT{v->infoBoxClose.left + 2, v->infoBoxClose.top + 2});
  EXPECT_EQ(v->infoBoxText[0], 0);
  EXPECT_EQ(v->infoBoxKind, 0);
}

TEST_F(ButtonsTest, TheSetupAndConfigFileButtonsEditTheFileQuoted) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  // The blanks in the folder name make the quotes in the command line matter. The process id keeps
  // test runs at the same time apart.
  std::string dir = std::string(folder) + "bv buttons " + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  std::string path = dir + "\\bview-config.txt";
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("config-version 156\r\n", f);
  fclose(f);
  std::string savedPath = configFile.configPath;
  int64_t savedTime = configFile.fileTime;
  snprintf(configFile.configPath, sizeof configFile.configPath, "%s", path.c_str());
  // With the stored time equal to that of the file, the left click further down finds nothing to
  // reload.
  configFile.fileTime = getFileTime(path.c_str());
  place(BTN_SETUP, 300, 200);
  place(BTN_CONFIG_FILE, 340, 200);

  click(centre(BTN_SETUP), true);
  ASSERT_EQ(starts().size(), 1u);
  // The part before the bar is empty because no verb is passed. The path stands in quotes, so its
  // blanks do not split it into several arguments.
  EXPECT_EQ(starts()[0], "|notepad \"" + path + "\"");
  click(centre(BTN_CONFIG_FILE), true);
  ASSERT_EQ(starts().size(), 2u);
  EXPECT_EQ(starts()[1], starts()[0]);
  click(centre(BTN_CONFIG_FILE));
  EXPECT_STREQ(v->statusTextOf(), "no changes in config file.");
  EXPECT_TRUE(viewtest::logHas("[note] no changes in config file."));
  // Still two starts: the left click checks the file and does not open the editor.
  EXPECT_EQ(starts().size(), 2u);

  // The file goes first, since RemoveDirectory only removes an empty folder. The path and time are
  // then put back, because configFile is global and would go on naming a deleted file.
  DeleteFileA(path.c_str());
  RemoveDirectoryA(dir.c_str());
  snprintf(configFile.configPath, sizeof configFile.configPath, "%s", savedPath.c_str());
  configFile.fileTime = savedTime;
}

}  // namespace
