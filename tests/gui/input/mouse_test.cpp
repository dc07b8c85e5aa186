// The mouse in a view, driven through the view's window procedure with a clock of the test's own.
#include <windowsx.h>

#include <string>

#include "base/text_utils.h"
#include "config/config_file.h"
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

}  // namespace
