// The mouse in a view, driven through the view's window procedure with a clock of the test's own.
#include <windowsx.h>

#include <string>

#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/buttons.h"
#include "marks/clip_record.h"
#include "gui/marks/clip_test_support.h"
#include "gui/search/search_view_support.h"

namespace {

using cliptest::clipboardText;
using searchtest::fakeNow;

enum Mods : int { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

int heldMods = 0;
SHORT modifierState(int key) {
  bool down = (key == VK_SHIFT && (heldMods & SHIFT)) || (key == VK_CONTROL && (heldMods & CTRL)) ||
              (key == VK_MENU && (heldMods & ALT));
  return down ? static_cast<SHORT>(0x8000) : 0;
}

void emptyClipboard() {
  if (!testsupport::openClipboard()) return;
  EmptyClipboard();
  CloseClipboard();
}

class MouseTest : public searchtest::SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    keyStateHook = modifierState;
    heldMods = NONE;
    leftButtonDown = rightButtonDown = middleButtonDown = 0;
    clipRecord.clear();
  }
  void TearDown() override {
    keyStateHook = nullptr;
    heldMods = NONE;
    leftButtonDown = rightButtonDown = middleButtonDown = 0;
    clipRecord.clear();
    SearchViewTest::TearDown();
  }
  TextView *openTwoFiles() {
    v = open({{"a.txt", searchtest::lines(40, "alpha line")}, {"b.txt", searchtest::lines(40, "beta line")}});
    return v;
  }
  // The middle of a screen cell; the mask lines are hit near their bottom edge, below the
  // margin that their row test leaves.
  int32_t colX(int32_t column) const { return v->textLeft + column * v->charWidth + v->charWidth / 2; }
  int32_t rowY(int32_t row) const {
    int32_t top = v->textTop + row * v->lineHeight;
    return row >= v->rows - 2 ? top + v->lineHeight - 1 : top + v->lineHeight / 2;
  }
  int32_t findRowY() const { return rowY(v->rows - 2); }
  int32_t pathRowY() const { return rowY(v->rows - 1); }
  LRESULT mouse(UINT msg, int32_t x, int32_t y, int mods = NONE, WPARAM buttons = 0) {
    heldMods = mods;
    WPARAM wp = buttons;
    if (mods & SHIFT) wp |= MK_SHIFT;
    if (mods & CTRL) wp |= MK_CONTROL;
    LRESULT r = SendMessageA(v->window, msg, wp, MAKELPARAM(x, y));
    heldMods = NONE;
    return r;
  }
  void press(int32_t x, int32_t y, int mods = NONE) { mouse(WM_LBUTTONDOWN, x, y, mods, MK_LBUTTON); }
  void release(int32_t x, int32_t y, int mods = NONE) { mouse(WM_LBUTTONUP, x, y, mods); }
  void click(int32_t x, int32_t y, int mods = NONE) {
    press(x, y, mods);
    release(x, y, mods);
  }

  TextView *v = nullptr;
};

// A release counts as a quick click only near the press, soon, and with the text where it was:
// an open popup then runs the action under the mouse and closes; otherwise it stays.
TEST_F(MouseTest, QuickClickNeedsTheSameSpotSoonAndTheSameTopLine) {
  struct Case {
    int32_t dx, dy;
    int64_t ms;
    uint32_t scrolled;
    bool quick;
  } cases[] = {
      {2, 0, 400, 0, true},  {0, 2, 100, 1, true},   {5, 0, 100, 0, false},
      {0, 4, 100, 0, false}, {2, 2, 500, 0, false},  {0, 0, 100, 2, false},
  };
  ASSERT_NE(openTwoFiles(), nullptr);
  int64_t released = fakeNow();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " px " << c.ms << " ms +" << c.scrolled);
    fakeNow() = released + 10000;
    v->pos.topLine = 10;
    press(colX(5), rowY(6));
    // As if the press had opened the popup.
    v->assistPopup.mode = 1;
    v->assistPopup.leftPress = 0;
    v->pos.topLine += c.scrolled;
    fakeNow() += c.ms;
    release(colX(5) + c.dx, rowY(6) + c.dy);
    released = fakeNow();
    EXPECT_EQ(v->assistPopup.isOpen(), !c.quick);
    EXPECT_EQ(v->pressTick, -1);
    v->assistPopup.close();
  }
}

// A second release within 250 ms at the last spot is a double click: on the find mask's text
// it switches how the clipboard goes into the mask.
TEST_F(MouseTest, DoubleClickIsASecondReleaseWithin250Ms) {
  struct Case {
    int64_t gap;
    int32_t dx;
    bool twice;
  } cases[] = {{200, 0, true}, {249, 3, true}, {250, 0, false}, {300, 0, false}, {100, 4, false}};
  ASSERT_NE(openTwoFiles(), nullptr);
  v->setFindMask("alpha", 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.gap << " ms, " << c.dx << " px");
    fakeNow() += 10000;
    v->maskInsertMode = 0;
    int32_t x = colX(8), y = findRowY();
    click(x, y);
    fakeNow() += c.gap;
    click(x + c.dx, y);
    EXPECT_EQ(v->maskInsertMode, c.twice ? 1 : 0);
  }
  // Back again with a third click.
  fakeNow() += 10000;
  v->maskInsertMode = 0;
  click(colX(8), findRowY());
  fakeNow() += 100;
  click(colX(8), findRowY());
  EXPECT_TRUE(viewtest::logHas("mode set: insert into mask from clipboard"));
  EXPECT_TRUE(viewtest::logHas("Press INSERT to clear, or SHIFT+INSERT to insert from clipboard."));
  fakeNow() += 100;
  click(colX(8), findRowY());
  EXPECT_EQ(v->maskInsertMode, 0);
  EXPECT_TRUE(viewtest::logHas("mode set: replace whole mask from clipboard"));
  EXPECT_TRUE(viewtest::logHas("Press INSERT to clear, or SHIFT+INSERT to replace from clipboard."));
}

TEST_F(MouseTest, DoubleClickAboveTheMaskLinesRaisesTheViews) {
  ASSERT_NE(openTwoFiles(), nullptr);
  TextView *second = addView();
  ASSERT_NE(second, nullptr);
  second->toggleMaximize(0);
  ASSERT_TRUE(second->isMaximized());
  // Past the end of the line: no word there to mark.
  click(colX(40), rowY(4));
  fakeNow() += 100;
  click(colX(40), rowY(4));
  EXPECT_FALSE(second->isMaximized());
}

// Straight down from the press the left button surfs: the selection is not stretched to the
// row the mouse reached. Moved sideways as well, the drag stretches it.
TEST_F(MouseTest, LeftDragStraightDownSurfsInsteadOfSelecting) {
  ASSERT_NE(openTwoFiles(), nullptr);
  struct Case {
    int32_t dx, dy;
    bool stretched;
  } cases[] = {{0, 10, false}, {2, -10, false}, {3 * v->charWidth, 10, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    v->clearSelection(0);
    v->pos.topLine = 10;
    fakeNow() += 10000;
    press(colX(4), rowY(5), SHIFT);
    ASSERT_GE(v->selectionAnchor, 0);
    leftButtonDown = 1;
    mouse(WM_MOUSEMOVE, colX(4) + c.dx, rowY(5) + c.dy, NONE, MK_LBUTTON);
    // The press selected a word on its own line; only a drag that follows the mouse reaches
    // another line.
    const bool stretched = v->selection.lastLine != -1 && v->selection.lastLine != v->selection.firstLine;
    EXPECT_EQ(stretched, c.stretched);
    release(colX(4) + c.dx, rowY(5) + c.dy);
    leftButtonDown = 0;
  }
  v->clearSelection(0);
}

// CONTROL+left on a mask line copies that mask, whatever column it hits.
TEST_F(MouseTest, ControlLeftOnAMaskLineCopiesThatMask) {
  ASSERT_NE(openTwoFiles(), nullptr);
  v->setFindMask("alpha", 1);
  v->setPathMask("b.txt", 1);
  struct Case {
    bool path;
    int32_t column;
    const char *copied;
  } cases[] = {{false, 9, "alpha"}, {true, 9, "b.txt"}, {false, 1, "alpha"}, {true, 30, "b.txt"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.path ? "path" : "find") << " column " << c.column);
    fakeNow() += 10000;
    clipRecord.clear();
    press(colX(c.column), c.path ? pathRowY() : findRowY(), CTRL);
    release(colX(c.column), c.path ? pathRowY() : findRowY(), CTRL);
    EXPECT_EQ(clipboardText(), c.copied);
  }
  EXPECT_STREQ(v->pos.findMask, "alpha");
  EXPECT_STREQ(v->pos.pathMask, "b.txt");
}

// A click into a mask puts its cursor at the column plus the scroll offset, within the text;
// the three columns at the line's start empty the find mask.
TEST_F(MouseTest, ClickIntoAMaskLineSetsItsCursor) {
  ASSERT_NE(openTwoFiles(), nullptr);
  struct Case {
    bool path;
    int32_t column, scroll;
    const char *mask;
    int32_t cursor;
  } cases[] = {
      {false, 9, 0, "alpha beta", 2},  {false, 9, 3, "alpha beta", 5},
      {false, 60, 0, "alpha beta", 10}, {false, 6, 0, "alpha beta", 0},
      {false, 2, 0, "alpha beta", 0},   {true, 8, 0, "a.txt", 1},
      {true, 40, 0, "a.txt", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.path ? "path" : "find") << " column " << c.column);
    fakeNow() += 10000;
    if (c.path) {
      v->setPathMask(c.mask, 1);
      v->pos.pathScroll = c.scroll;
    } else {
      v->setFindMask(c.mask, 1);
      v->pos.findScroll = c.scroll;
    }
    press(colX(c.column), c.path ? pathRowY() : findRowY());
    EXPECT_EQ(c.path ? v->pos.pathCursor : v->pos.findCursor, c.cursor);
    EXPECT_STREQ(c.path ? v->pos.pathMask : v->pos.findMask, c.mask);
    release(colX(c.column), c.path ? pathRowY() : findRowY());
  }
}

TEST_F(MouseTest, ColumnsThreeToFiveOfTheFindLineEmptyTheFindMask) {
  ASSERT_NE(openTwoFiles(), nullptr);
  struct Case {
    int32_t column;
    bool emptied;
  } cases[] = {{3, true}, {4, true}, {5, true}, {2, false}, {6, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column);
    fakeNow() += 10000;
    v->setFindMask("alpha", 1);
    click(colX(c.column), findRowY());
    EXPECT_STREQ(v->pos.findMask, c.emptied ? "" : "alpha");
  }
  // The path line's own columns empty the path mask, not the find mask.
  v->setFindMask("alpha", 1);
  v->setPathMask("a.txt", 1);
  fakeNow() += 10000;
  click(colX(4), pathRowY());
  EXPECT_STREQ(v->pos.pathMask, "");
  EXPECT_STREQ(v->pos.findMask, "alpha");
}

// No bookmark selection while a list is shown, with either gesture.
TEST_F(MouseTest, BookmarkGesturesAreRefusedInAFilteredView) {
  ASSERT_NE(openTwoFiles(), nullptr);
  v->toggleFilterView();
  ASSERT_NE(v->viewMode(), VIEW_NORMAL);
  struct Case {
    UINT down, up;
    int mods;
  } cases[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, ALT}, {WM_RBUTTONDOWN, WM_RBUTTONUP, CTRL}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.down == WM_LBUTTONDOWN ? "ALT+left" : "CONTROL+right");
    clearMessageRing();
    v->statusText[0] = 0;
    fakeNow() += 10000;
    mouse(c.down, colX(3), rowY(2), c.mods);
    EXPECT_STREQ(v->statusTextOf(), "cannot create bookmark in filtered view.");
    EXPECT_TRUE(viewtest::logHas("cannot create bookmark in filtered view."));
    EXPECT_FALSE(v->hasSelection());
    mouse(c.up, colX(3), rowY(2), c.mods);
  }
}

TEST_F(MouseTest, RightReleaseWithoutItsPressDoesNothing) {
  ASSERT_NE(openTwoFiles(), nullptr);
  v->mouseX = 7;
  v->mouseY = 9;
  int64_t before = v->rightReleaseTick;
  rightButtonDown = 0;
  EXPECT_EQ(mouse(WM_RBUTTONUP, colX(3), rowY(4)), 1);
  EXPECT_EQ(v->mouseX, 7);
  EXPECT_EQ(v->mouseY, 9);
  EXPECT_EQ(v->rightReleaseTick, before);
  // With its press the release is taken and remembered.
  mouse(WM_RBUTTONDOWN, colX(3), rowY(4));
  mouse(WM_RBUTTONUP, colX(3), rowY(4));
  EXPECT_EQ(v->mouseX, colX(3));
  EXPECT_EQ(v->rightReleaseTick, fakeNow());
  EXPECT_EQ(rightButtonDown, 0);
}

// The title follows the file under the mouse.
TEST_F(MouseTest, MovingOverAFileLineShowsItsName) {
  ASSERT_NE(openTwoFiles(), nullptr);
  int32_t secondFirst = searchtest::SearchViewTest::firstLineOf(2);
  v->pos.topLine = static_cast<uint32_t>(secondFirst + 3);
  mouse(WM_MOUSEMOVE, colX(2), rowY(3));
  EXPECT_STREQ(v->titleText, "b.txt");
  EXPECT_EQ(lastMouseView, v);
  v->pos.topLine = 5;
  mouse(WM_MOUSEMOVE, colX(2), rowY(4));
  EXPECT_STREQ(v->titleText, "a.txt");
}

// With ALT held the word under the mouse becomes the hover word, which the views highlight
// after the delay; without ALT there is none.
TEST_F(MouseTest, AltOverAWordMakesItTheHoverWord) {
  ASSERT_NE(openTwoFiles(), nullptr);
  const int32_t savedDelay = configFile.wordShowDelay;
  configFile.wordShowDelay = 200;
  v->pos.topLine = 5;
  mouseWord[0] = previousMouseWord[0] = 0;
  struct Case {
    int32_t column;
    int mods;
    const char *word;
  } cases[] = {{1, ALT, "alpha"}, {7, ALT, "line"}, {7, NONE, ""}, {2, ALT, "alpha"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " mods " << c.mods);
    mouse(WM_MOUSEMOVE, colX(c.column), rowY(4), c.mods);
    EXPECT_STREQ(mouseWord, c.word);
  }
  // The hover marks stay with the word; the move leaves nothing marked.
  EXPECT_EQ(v->markedFirstColumn, -1);
  configFile.wordShowDelay = savedDelay;
}

// A word sent to another view by the middle or right button is no longer drawn selected here.
TEST_F(MouseTest, AWordSentElsewhereIsNoLongerDrawnSelected) {
  struct Case {
    const char *name;
    UINT down, up;
    WPARAM button;
  } cases[] = {{"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
               {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}};
  ASSERT_NE(openTwoFiles(), nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakeNow() += 10000;
    v->pos.topLine = 5;
    v->fillScreen();
    mouse(c.down, colX(1), rowY(4), NONE, c.button);
    ASSERT_TRUE(v->hasSelection());
    mouse(c.up, colX(1), rowY(4));
    EXPECT_FALSE(v->hasSelection());
    EXPECT_EQ(std::string(v->rowAttrs[4], 5).find('s'), std::string::npos);
  }
}

// Which area takes a press, where several lie over the same point.
TEST_F(MouseTest, AreasTakeAPressInTheirOrder) {
  enum Setup { PLAIN, POPUP, MENU, INFOBOX, TOOLTIP_LINK };
  enum Area { MASK_COPY, MASK_CURSOR, POPUP_CLOSED, NOTHING, STATUS_REFUSED };
  struct Case {
    const char *name;
    Setup setup;
    bool onFindLine;
    int mods;
    Area area;
  } cases[] = {
      {"CONTROL on the find line copies", PLAIN, true, CTRL, MASK_COPY},
      {"a plain press on it moves the cursor", PLAIN, true, NONE, MASK_CURSOR},
      {"an open popup closes first", POPUP, true, CTRL, POPUP_CLOSED},
      {"an open menu swallows the press", MENU, true, CTRL, NOTHING},
      {"the info box's close button comes before the mask", INFOBOX, true, CTRL, NOTHING},
      {"the tooltip's help link comes before everything", TOOLTIP_LINK, true, CTRL, NOTHING},
      {"ALT on a text row of a list is refused", PLAIN, false, ALT, STATUS_REFUSED},
  };
  ASSERT_NE(openTwoFiles(), nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakeNow() += 10000;
    v->setFindMask(c.area == STATUS_REFUSED ? "alpha" : "alpha beta", 1);
    if (c.area == STATUS_REFUSED) v->toggleFilterView();
    v->pos.findCursor = 4;
    v->assistPopup.close();
    v->openMenu.open = 0;
    v->infoBoxText[0] = 0;
    v->infoBoxClose = HitRect();
    v->tooltipLinkRect = HitRect();
    v->statusText[0] = 0;
    emptyClipboard();
    int32_t x = colX(9), y = c.onFindLine ? findRowY() : rowY(3);
    if (c.setup == POPUP) v->assistPopup.mode = 1;
    if (c.setup == MENU) v->openMenu.open = 1;
    if (c.setup == INFOBOX) {
      copyBounded(v->infoBoxText, "info", sizeof v->infoBoxText);
      v->infoBoxClose.set(x - 2, y - 2, 5, 5);
    }
    if (c.setup == TOOLTIP_LINK) v->tooltipLinkRect.set(x - 2, y - 2, 5, 5);
    press(x, y, c.mods);
    release(x, y, c.mods);
    EXPECT_EQ(clipboardText() == "alpha beta", c.area == MASK_COPY);
    EXPECT_EQ(v->pos.findCursor, c.area == MASK_CURSOR ? 2 : 4);
    EXPECT_EQ(v->assistPopup.isOpen(), c.setup == POPUP && c.area != POPUP_CLOSED);
    EXPECT_EQ(std::string(v->statusTextOf()) == "cannot create bookmark in filtered view.",
              c.area == STATUS_REFUSED);
    if (c.area == STATUS_REFUSED) v->toggleFilterView();
  }
}

// What reaches the top window of the view: the menu bar is entered through SC_KEYMENU, which is
// counted here and not passed on (the menu loop would wait for keys that never come).
int keyMenuCommands = 0;
WNDPROC rootProc = nullptr;
LRESULT CALLBACK countKeyMenu(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) {
    ++keyMenuCommands;
    return 0;
  }
  return CallWindowProcA(rootProc, w, msg, wp, lp);
}

// The key messages of ALT as the keyboard sends them: down with the ALT context bit, up.
constexpr LPARAM kAltDown = 0x20380001, kAltUp = static_cast<LPARAM>(0xC0380001u);

// An ALT drag over words makes its bookmark when ALT goes up; that release belongs to the drag
// and leaves the keyboard with the view. ALT pressed and released alone still opens the menu bar,
// before the drag and after it.
TEST_F(MouseTest, AltReleasedAfterABookmarkDragLeavesTheKeysWithTheView) {
  ASSERT_NE(openTwoFiles(), nullptr);
  HWND root = GetAncestor(v->window, GA_ROOT);
  ASSERT_NE(root, nullptr);
  keyMenuCommands = 0;
  rootProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(root, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countKeyMenu)));
  clearBookmarkSlots();
  currentBookmark = -1;
  activeBookmarkSet = 1;
  bookmarksHidden = 0;
  v->pos.topLine = 0;
  v->fillScreen();
  int32_t row = -1;
  for (int32_t r = 0; r < v->rows && row < 0; ++r)
    if (v->isTextRow(r) && !strncmp(v->rowTextOf(r), "alpha line", 10)) row = r;
  ASSERT_GE(row, 0);
  auto altAlone = [&] {
    heldMods = ALT;
    SendMessageA(v->window, WM_SYSKEYDOWN, VK_MENU, kAltDown);
    heldMods = NONE;
    SendMessageA(v->window, WM_SYSKEYUP, VK_MENU, kAltUp);
  };
  altAlone();
  EXPECT_EQ(keyMenuCommands, 1) << "ALT alone enters the menu bar";

  heldMods = ALT;
  SendMessageA(v->window, WM_SYSKEYDOWN, VK_MENU, kAltDown);
  press(colX(1), rowY(row), ALT);
  mouse(WM_MOUSEMOVE, colX(8), rowY(row), ALT, MK_LBUTTON);
  release(colX(8), rowY(row), ALT);
  heldMods = NONE;
  EXPECT_EQ(SendMessageA(v->window, WM_SYSKEYUP, VK_MENU, kAltUp), 0);
  EXPECT_EQ(keyMenuCommands, 1) << "the menu bar took the keyboard after the drag";
  ViewPosition *mark = bookmarkSlot(0);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->inUse);
  EXPECT_STREQ(mark->clipText, "alpha line");
  // The next key is the view's: it goes into the find mask.
  SendMessageA(v->window, WM_KEYDOWN, 'Q', 0);
  SendMessageA(v->window, WM_CHAR, 'q', 0);
  EXPECT_STREQ(v->pos.findMask, "q");

  altAlone();
  EXPECT_EQ(keyMenuCommands, 2) << "the next ALT alone enters the menu bar again";

  SetWindowLongPtrA(root, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rootProc));
  clearBookmarkSlots();
  currentBookmark = -1;
  activeBookmarkSet = -1;
}

// ESCAPE first closes what lies open over the text; only with nothing open does it close the
// view (here the program: one view and "esccloseapp yes"). SHIFT+ESCAPE ends the program at once.
TEST_F(MouseTest, EscapeClosesWhatIsOpenBeforeTheView) {
  ASSERT_NE(openTwoFiles(), nullptr);
  int32_t escCloses = settingsStore.getFlag(SET_ESCCLOSEAPP);
  int32_t exitAsks = settingsStore.getFlag(SET_APPEXITASK);
  int32_t saveOnExit = settingsStore.getFlag(SET_SAVECONFIGONEXIT);
  settingsStore.setFlag(SET_ESCCLOSEAPP, 1);
  settingsStore.setFlag(SET_APPEXITASK, 0);
  settingsStore.setFlag(SET_SAVECONFIGONEXIT, 0);
  auto escape = [&](LPARAM repeat = 0) {
    SendMessageA(v->window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    if (repeat) SendMessageA(v->window, WM_KEYDOWN, VK_ESCAPE, 0x40010001);
    SendMessageA(v->window, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
  };
  struct Case {
    const char *name;
    void (*open)(TextView *);
    bool (*isOpen)(TextView *);
  } cases[] = {
      {"the open menu",
       [](TextView *t) {
         // Dropped down by a click on the open button.
         t->buttonRects[BTN_OPEN].set(300, 20, 40, 15);
         t->onButtonClick(310, 25, 0);
       },
       [](TextView *t) { return t->openMenu.open != 0; }},
      {"the clipboard address menu", [](TextView *t) { t->clipUrlMenu.open = 1; },
       [](TextView *t) { return t->clipUrlMenu.open != 0; }},
      {"the search settings panel", [](TextView *t) { t->togglePanel.shown = 1; },
       [](TextView *t) { return t->togglePanel.shown != 0; }},
      {"the assistance popup", [](TextView *t) { t->assistPopup.mode = 1; },
       [](TextView *t) { return t->assistPopup.isOpen(); }},
      {"the info box", [](TextView *t) { t->showInfoBox("clipboard:\n3 bytes", 2); },
       [](TextView *t) { return t->infoBoxText[0] != 0; }},
      {"a sticky tooltip", [](TextView *t) { t->setTooltip("!no results found.\n", 0, 50, 50); },
       [](TextView *t) { return t->tooltipText[0] != 0; }},
  };
  for (const Case &c : cases) {
    for (LPARAM repeat : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << (repeat ? ", ESCAPE held" : ""));
      c.open(v);
      ASSERT_TRUE(c.isOpen(v));
      escape(repeat);
      EXPECT_FALSE(c.isOpen(v));
      EXPECT_FALSE(viewtest::drainMessages()) << "the program ended";
      EXPECT_EQ(viewCount, 1);
    }
  }
  escape();
  EXPECT_TRUE(viewtest::drainMessages()) << "with nothing open ESCAPE ends the program";
  // SHIFT+ESCAPE ends it whatever is open.
  v->openMenu.open = 1;
  heldMods = SHIFT;
  escape();
  heldMods = NONE;
  EXPECT_TRUE(viewtest::drainMessages()) << "SHIFT+ESCAPE over the open menu";
  settingsStore.setFlag(SET_ESCCLOSEAPP, escCloses);
  settingsStore.setFlag(SET_APPEXITASK, exitAsks);
  settingsStore.setFlag(SET_SAVECONFIGONEXIT, saveOnExit);
}

// A click anywhere on a row of the filtered view enters the text at that row's line: on a word,
// on a blank between words and right of the row's end, with the assistance bar on or off.
TEST_F(MouseTest, AClickAnywhereOnAFilteredRowEntersTheText) {
  std::string body;
  for (int i = 0; i < 200; ++i) body += "alpha word " + std::to_string(i) + (i < 199 ? "\n" : "");
  v = open({{"a.txt", body}, {"b.txt", searchtest::lines(200, "beta line")}});
  ASSERT_NE(v, nullptr);
  enum Spot { WORD, BLANK, AFTER_END };
  for (int assist : {0, 1}) {
    for (Spot spot : {WORD, BLANK, AFTER_END}) {
      SCOPED_TRACE(testing::Message() << "spot " << spot << ", assist " << assist);
      settingsStore.setFlag(SET_ASSIST, assist);
      fakeNow() += 10000;
      v->setFindMask("word", 1);
      v->pos.topLine = 0;
      if (v->viewMode() == VIEW_NORMAL) v->toggleFilterView();
      ASSERT_NE(v->viewMode(), VIEW_NORMAL);
      v->fillScreen();
      // The fifth row of hits.
      int32_t row = -1, hits = 0;
      for (int32_t r = 0; r < v->rows && row < 0; ++r)
        if (v->isTextRow(r) && strstr(v->rowTextOf(r), "alpha word ") && ++hits == 5) row = r;
      ASSERT_GE(row, 0);
      std::string text = v->rowTextOf(row);
      size_t word = text.find("alpha word ");
      std::string line = text.substr(word, text.find(' ', word + 11) - word);
      int32_t column = static_cast<int32_t>(spot == WORD    ? word + 1
                                            : spot == BLANK ? word + 5
                                                            : text.size() + 4);
      ASSERT_TRUE(spot != BLANK || text[column] == ' ') << text;
      click(colX(column), rowY(row));
      EXPECT_EQ(v->viewMode(), VIEW_NORMAL);
      ASSERT_GE(v->selectedLine, 0);
      EXPECT_EQ(std::string(mainText.line(v->selectedLine)).rfind(line + " ", 0), 0u)
          << mainText.line(v->selectedLine) << " for " << line;
      v->assistPopup.close();
    }
  }
  settingsStore.setFlag(SET_ASSIST, 0);
}

}  // namespace
