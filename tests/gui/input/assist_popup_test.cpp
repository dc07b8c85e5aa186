// The assistance popup in a view: opening with its hints, closing on moves, tooltips and the
// actions of its icons.
#include <windowsx.h>

#include <string>

#include "gui/paint/view_menus.h"
#include "gui/input/assist_popup.h"
#include "gui/search/search_view_support.h"

namespace {

using searchtest::fakeNow;

class AssistTest : public searchtest::SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    lineClickHints = noResultHints = 0;
    leftButtonDown = rightButtonDown = 0;
  }
  void TearDown() override {
    lineClickHints = noResultHints = 0;
    settingsStore.setFlag(SET_POPUPEXTEDITOR, 0);
    SearchViewTest::TearDown();
  }
  TextView *openFiles() {
    v = open({{"a.txt", searchtest::lines(100, "alpha line")},
              {"b.txt", searchtest::lines(100, "beta line")},
              {"c.txt", searchtest::lines(100, "gamma line")}});
    return v;
  }
  void moveTo(int32_t x, int32_t y) { SendMessageA(v->window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  // An empty filtered search with assistance on.
  void searchNothingFiltered() {
    v->setFindMask("alpha", 1);
    v->toggleFilterView();
    ASSERT_EQ(v->filterMode, VIEW_FILTERED);
    v->setFindMask("nowhere", 0);
    v->onTimer(1);
  }

  TextView *v = nullptr;
};

TEST_F(AssistTest, NoResultsPopupOpensMidViewWithItsHintThreeTimesARun) {
  ASSERT_NE(openFiles(), nullptr);
  settingsStore.setFlag(SET_ASSIST, 1);
  searchNothingFiltered();
  ASSERT_TRUE(v->assistPopup.isOpen());
  EXPECT_EQ(v->assistPopup.kindCode(), 303);
  EXPECT_EQ(v->assistPopup.anchorX, v->winWidth / 2);
  EXPECT_STREQ(v->tooltipText, "!no results found.\npress INSERT to type another word.\n");
  EXPECT_EQ(v->tooltipExpiry, fakeNow() + 3000);
  EXPECT_EQ(v->assistPopup.iconCount, 3);
  // With a path mask the hint names the path; after three hints no more.
  const char *expected[] = {"!no results found\nwithin current search path.\n",
                            "!no results found\nwithin current search path.\n", ""};
  v->pos.pathMask[0] = 'a';
  v->pos.pathMask[1] = 0;
  for (const char *hint : expected) {
    v->assistPopup.close();
    v->tooltipText[0] = 0;
    v->assistPopup.open(100, 100, 100, 0, 3);
    EXPECT_STREQ(v->tooltipText, hint);
  }
}

// Each kind of popup closes at its own distance; the no-results popup stays.
TEST_F(AssistTest, ClosesWhenTheMouseGoesFarEnough) {
  ASSERT_NE(openFiles(), nullptr);
  struct Case {
    bool filtered;
    int variant;
    int32_t dx, dy;
    bool stays;
  } cases[] = {
      {false, 0, 100, 0, true}, {false, 0, 101, 0, false}, {false, 0, 0, -80, true},
      {false, 0, 0, 81, false}, {true, 0, 80, 0, true},    {true, 0, -81, 0, false},
      {true, 0, 0, 50, true},   {true, 0, 0, 51, false},   {true, 3, 300, 250, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.filtered ? "list " : "text ") << c.variant << ": " << c.dx
                                    << "," << c.dy);
    if (c.filtered != (v->viewMode() != VIEW_NORMAL)) v->toggleFilterView();
    v->assistPopup.open(300, 200, 200, 0, c.variant);
    ASSERT_EQ(v->assistPopup.mode, c.filtered ? 3 : 1);
    moveTo(300 + c.dx, 200 + c.dy);
    EXPECT_EQ(v->assistPopup.isOpen(), c.stays);
    v->assistPopup.close();
  }
}

// Along a word wider than 200 px the popup stays while the mouse keeps within 30 px of it.
TEST_F(AssistTest, LongWordKeepsItOpenNearTheWord) {
  ASSERT_NE(openFiles(), nullptr);
  const int32_t first = 2, last = first + 400 / v->charWidth;
  const int32_t wordLeft = v->textLeft + first * v->charWidth;
  const int32_t wordRight = v->textLeft + last * v->charWidth;
  struct Case {
    int32_t x, dy;
    bool stays;
  } cases[] = {{wordLeft - 30, 0, true},  {wordLeft - 31, 0, false}, {wordRight + 30, 10, true},
               {wordRight + 31, 0, false}, {wordLeft + 5, 71, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    v->selection.firstLine = 5;
    v->selection.lastLine = -1;
    v->selection.firstColumn = first;
    v->selection.lastColumn = last;
    v->selectionAnchor = 5;
    v->assistPopup.open(wordLeft + 100, 200, 200, 0, 0);
    ASSERT_EQ(v->assistPopup.mode, 2);
    moveTo(c.x, 200 + c.dy);
    EXPECT_EQ(v->assistPopup.isOpen(), c.stays);
    v->assistPopup.close();
  }
  v->selectionAnchor = -1;
}

TEST_F(AssistTest, IconTooltipAfter600Ms) {
  ASSERT_NE(openFiles(), nullptr);
  v->assistPopup.open(400, 300, 300, 0, 0);
  ASSERT_EQ(v->assistPopup.iconCount, 10);
  const PopupIcon &icon = v->assistPopup.icons[0];
  ASSERT_EQ(icon.resid, 15);
  // A spot of icon 0 that no other icon covers.
  moveTo(icon.x + 20, icon.y + 30);
  fakeNow() += 600;
  moveTo(icon.x + 21, icon.y + 30);
  EXPECT_STREQ(v->tooltipText, "");
  fakeNow() += 1;
  moveTo(icon.x + 22, icon.y + 30);
  EXPECT_STREQ(v->tooltipText, "narrow search to current file\n(CONTROL+N)");
  EXPECT_EQ(v->tooltipX, icon.x + 32);
  // Off the icons the tooltip goes.
  moveTo(400, 320);
  EXPECT_STREQ(v->tooltipText, "");
  // The edit icon names the external editor while the popup uses it.
  settingsStore.setFlag(SET_POPUPEXTEDITOR, 1);
  v->selection.firstLine = 5;
  v->selection.firstColumn = 2;
  v->selection.lastColumn = 6;
  v->assistPopup.open(200, 300, 300, 0, 0);
  ASSERT_EQ(v->assistPopup.mode, 2);
  const PopupIcon &edit = v->assistPopup.icons[6];
  ASSERT_EQ(edit.resid, 29);
  moveTo(edit.x + 2, edit.y + 2);
  fakeNow() += 700;
  moveTo(edit.x + 3, edit.y + 2);
  EXPECT_STREQ(v->tooltipText, "edit text\nin external editor");
}

// A quick click on an icon runs its action; some actions keep the popup open.
TEST_F(AssistTest, AClickOnAnIconRunsItsAction) {
  ASSERT_NE(openFiles(), nullptr);
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(2) + 3);
  moveTo(300, 200);
  struct Case {
    int icon;
    bool keepsOpen;
  } cases[] = {{1, true}, {0, false}};
  v->setPathMask("", 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.icon);
    fakeNow() += 10000;
    v->assistPopup.open(400, 300, 300, 0, 0);
    const PopupIcon icon = v->assistPopup.icons[c.icon];
    SendMessageA(v->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x + 3, icon.y + 3));
    SendMessageA(v->window, WM_LBUTTONUP, 0, MAKELPARAM(icon.x + 3, icon.y + 3));
    EXPECT_EQ(v->assistPopup.isOpen(), c.keepsOpen);
  }
  // Icon 0 narrowed the search to the file under the mouse.
  EXPECT_NE(strstr(v->pos.pathMask, "b.txt"), nullptr) << v->pos.pathMask;
}

// The location icons of a filtered view's popup go to the line beside which the right button
// was pressed, also when the press was in the lower part of that row.
TEST_F(AssistTest, LocationIconsTakeTheLineThatWasClickedBeside) {
  std::string text;
  for (int i = 1; i <= 90; i++) text += (i % 3 ? "plain filler " : "zeta marker ") + std::to_string(i) + "\n";
  v = open({{"a.txt", text}});
  ASSERT_NE(v, nullptr);
  settingsStore.setFlag(SET_ASSIST, 1);
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  struct Case {
    int32_t action;
    const char *name;
  } cases[] = {{302, "go to location"}, {303, "show location in right view"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakeNow() += 10000;
    v->setFindMask("zeta", 0);
    v->onTimer(1);
    if (v->filterMode != VIEW_FILTERED) v->toggleFilterView();
    ASSERT_EQ(v->filterMode, VIEW_FILTERED);
    v->pos.topLine = 0;
    v->fillScreen();
    // A hit well inside the view, with another hit on the row below it.
    int32_t row = 12;
    while (row < 30 && trimmed(v->rowText[row]).rfind("zeta", 0) != 0) ++row;
    ASSERT_LT(row, 30);
    const std::string shown = trimmed(v->rowText[row]);
    ASSERT_EQ(trimmed(v->rowText[row + 1]).rfind("zeta", 0), 0u);
    const int32_t x = v->textLeft + 40 * v->charWidth;
    const int32_t y = v->textTop + row * v->lineHeight + v->lineHeight - 2;
    rightButtonDown = 0;
    SendMessageA(v->window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    SendMessageA(v->window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    ASSERT_TRUE(v->assistPopup.isOpen());
    ASSERT_EQ(v->assistPopup.mode, 3);
    v->runPopupAction(c.action, v->assistPopup.kindCode());
    v->assistPopup.close();
    ASSERT_GE(v->selectedLine, 0);
    EXPECT_EQ(trimmed(v->lineText(v->selectedLine)), shown);
  }
}

TEST_F(AssistTest, ActionsReachTheirTargets) {
  ASSERT_NE(openFiles(), nullptr);
  // "bottom of file, next file": the end of this file first, then the next files.
  v->pos.topLine = static_cast<uint32_t>(firstLineOf(1));
  v->assistPopup.open(400, 300, 300, 0, 0);
  v->runPopupAction(103, 100);
  uint32_t atEnd = v->pos.topLine;
  EXPECT_GT(atEnd, static_cast<uint32_t>(firstLineOf(1)));
  EXPECT_LT(atEnd, static_cast<uint32_t>(firstLineOf(2)));
  v->runPopupAction(103, 100);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(2) - 2);
  v->runPopupAction(103, 100);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), firstLineOf(3) - 2);
  // The path mask: emptied, and then reported empty.
  v->setPathMask("b.txt", 1);
  v->runPopupAction(109, 100);
  EXPECT_STREQ(v->pos.pathMask, "");
  v->runPopupAction(109, 100);
  EXPECT_TRUE(viewtest::logHas("path is empty already."));
  v->setPathMask("b.txt", 1);
  v->runPopupAction(301, 300);
  EXPECT_STREQ(v->pos.pathMask, "");
  // Word highlights reset.
  v->highlightList()->addEntry("any beta");
  v->runPopupAction(108, 100);
  EXPECT_EQ(v->highlightList()->numberOfEntries(), 0);
  // Search results, one way and the other.
  v->setFindMask("beta", 0);
  v->onTimer(1);
  ASSERT_GT(v->pos.hitCount, 0u);
  v->pos.topLine = 0;
  v->runPopupAction(107, 100);
  uint32_t next = v->pos.topLine;
  EXPECT_GT(next, 0u);
  v->runPopupAction(107, 100);
  EXPECT_GE(v->pos.topLine, next);
  // The no-results popup's filter icon switches the filtered view.
  v->runPopupAction(302, 303);
  EXPECT_EQ(v->filterMode, VIEW_FILTERED);
  // Editing without the external editor only puts the mouse back at the press.
  v->assistPopup.open(123, 77, 77, 0, 0);
  v->runPopupAction(206, 100);
  EXPECT_EQ(v->mouseX, 123);
  EXPECT_EQ(v->mouseY, 77);
}

}  // namespace
