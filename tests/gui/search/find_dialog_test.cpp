// The find dialog over a view's masks, and the remark and highlight input dialogs.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui/search/find_dialog.h"
#include "search/find_replace.h"
#include "search_view_support.h"
#include "gui/frame/modal_script.h"

namespace {

using searchtest::SearchViewTest;

// The list lives in a function so that the hook, a plain function that can capture nothing, and
// the tests reach the same one. It outlives each test, which is why SetUp empties it.
std::vector<HWND> &focusCalls() {
  static std::vector<HWND> calls;
  return calls;
}
void recordFocus(HWND window) { focusCalls().push_back(window); }

// The zeroed buffer makes a control that does not exist read as an empty string. A text beyond 599
// characters comes back cut.
std::string itemText(HWND dialog, int id) {
  char text[600] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string caption(HWND window) {
  char text[300] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Types into an edit field of the dialog: the field's text changes and the dialog is told.
void typeInto(HWND dialog, int id, const char *text) {
  SetDlgItemTextA(dialog, id, text);
  // A multiline edit control sends no EN_CHANGE for a text set by SetDlgItemTextA, so the
  // notification is sent by hand. With a single-line field the dialog can hear of the same text
  // twice.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Sent, not posted: the dialog has handled the click when this returns, so its effects can be
// checked on the next line. It does not flip a check box; the test sets the state with
// CheckDlgButton beforehand.
void command(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class FindDialogTest : public SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    focusCalls().clear();
    focusHook = recordFocus;
    // Clears the position remembered from the last close, so a test does not depend on where an
    // earlier one left the dialog.
    findDialogLeft = findDialogTop = -1;
  }
  void TearDown() override {
    // The dialog goes first, while the focus hook is set and the views still exist, because
    // closing it can hand the focus back to its view.
    closeFindDialog();
    focusHook = nullptr;
    SearchViewTest::TearDown();
  }
  // The hit counts in the tests come from these lines: "alpha" is found three times, twice in
  // a.txt and once in b.cpp, and "gamma" once, in b.cpp.
  TextView *openText() {
    return open({{"a.txt", "alpha one\nbeta two\nalpha three"}, {"b.cpp", "alpha four\ngamma"}});
  }
};

TEST_F(FindDialogTest, OpensOnTheViewsMasksAndFocusesTheOpenOne) {
  TextView *v = openText();
  ASSERT_NE(v, nullptr);
  v->setFindMask("alpha", 1);
  v->setPathMask(".cpp", 1);
  v->openFindDialog(0);
  ASSERT_NE(findDialog, nullptr);
  EXPECT_EQ(findDialogView, 0);
  EXPECT_EQ(itemText(findDialog, 801), "alpha");
  EXPECT_EQ(itemText(findDialog, 802), ".cpp");
  EXPECT_EQ(IsDlgButtonChecked(findDialog, 805), (UINT)BST_UNCHECKED);
  EXPECT_EQ(caption(findDialog), std::string(v->titleArrow()) + " Find");

  // A second open, from another view too, asks to focus the open dialog.
  HWND first = findDialog;
  TextView *w = addView();
  ASSERT_NE(w, nullptr);
  w->openFindDialog(0);
  EXPECT_EQ(findDialog, first);
  // The list has been collecting since SetUp, so a size of one also shows that the first opening
  // did not go through the hook.
  ASSERT_EQ(focusCalls().size(), 1u);
  EXPECT_EQ(focusCalls()[0], first);

  // The view's masks changed elsewhere: the refill message takes them over.
  v->setFindMask("beta", 1);
  SendMessageA(findDialog, WM_USER + 261, 0, 0);
  EXPECT_EQ(itemText(findDialog, 801), "beta");
}

TEST_F(FindDialogTest, TypingSearchesAtOnceOrInTheFilteredViewAfterTheDelay) {
  TextView *v = openText();
  ASSERT_NE(v, nullptr);
  v->openFindDialog(0);
  ASSERT_NE(findDialog, nullptr);

  typeInto(findDialog, 801, "alpha");
  EXPECT_STREQ(v->pos.findMask, "alpha");
  EXPECT_EQ(v->pos.hitCount, 3u) << "searched at once";
  EXPECT_EQ(v->viewMode(), VIEW_NORMAL);
  EXPECT_EQ(v->highlightWholeLine, 1);
  // The edit also enters a key in the view's key ring, from which searchDelay measures the typing
  // rate.
  EXPECT_EQ(v->keyRing[0].key, 120);

  // With Filtered View checked the view filters and the search waits for its timer.
  CheckDlgButton(findDialog, 805, BST_CHECKED);
  // CheckDlgButton sends no WM_COMMAND, so the view is still in normal mode here. It is the edit
  // below that reads the box and switches to the filtered view.
  timerCalls().clear();
  typeInto(findDialog, 801, "gamma");
  EXPECT_STREQ(v->pos.findMask, "gamma");
  EXPECT_EQ(v->viewMode(), VIEW_FILTERED);
  EXPECT_GT(armedPeriod(1), 0);
  EXPECT_EQ(v->searchState, 1);

  // The check box applies both masks even when the texts are unchanged.
  CheckDlgButton(findDialog, 805, BST_UNCHECKED);
  SetDlgItemTextA(findDialog, 802, ".cpp");
  // View and dialog now both hold "gamma" and ".cpp", so the click finds no changed text to react
  // to. The single hit expected is the last line of b.cpp.
  v->setPathMask(".cpp", 1);
  command(findDialog, 805);
  EXPECT_EQ(v->viewMode(), VIEW_NORMAL);
  EXPECT_EQ(v->pos.hitCount, 1u);
}

TEST_F(FindDialogTest, ClosesWithItsViewAndReopensWhereItWas) {
  TextView *v = openText();
  ASSERT_NE(v, nullptr);
  TextView *w = addView();
  ASSERT_NE(w, nullptr);
  w->openFindDialog(0);
  ASSERT_NE(findDialog, nullptr);
  HWND dialog = findDialog;
  EXPECT_EQ(findDialogView, 1);

  // Closed with its position at the left edge: the next one is centred, not put there.
  SetWindowPos(dialog, nullptr, 0, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  command(dialog, IDCANCEL);
  EXPECT_EQ(findDialog, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
  // The left edge is stored as it is; it is the next opening that declines to use it.
  EXPECT_EQ(findDialogLeft, 0);
  ASSERT_FALSE(focusCalls().empty());
  EXPECT_EQ(focusCalls().back(), w->window);
  w->openFindDialog(0);
  ASSERT_NE(findDialog, nullptr);
  RECT r;
  GetWindowRect(findDialog, &r);
  EXPECT_NE(r.left, 0);

  // The owner view goes; the dialog closes at its next message, though view 1 is taken again.
  dialog = findDialog;
  masterFrame.closeView(1);
  TextView *x = addView();
  ASSERT_NE(x, nullptr);
  // WM_NULL asks for nothing, so the dialog closes through its own check of the owner as a message
  // arrives. That check cannot rest on slot 1 being filled, since x fills it again.
  SendMessageA(dialog, WM_NULL, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(findDialog, nullptr);
  EXPECT_EQ(findDialogView, -1);
}

// A setter returns 0 when it takes the text and 9 when it refuses it. A length of -1 means up to
// the terminator, and a refused text leaves the earlier one in place, as "from" shows.
TEST_F(FindDialogTest, ReplaceRequestRefusesOverlongTexts) {
  FindReplaceRequest request;
  EXPECT_EQ(request.number, -1);
  EXPECT_EQ(request.setSource("from", -1), 0);
  EXPECT_TRUE(request.hasSource());
  EXPECT_EQ(request.setSource(std::string(491, 's').c_str(), -1), 9);
  EXPECT_STREQ(request.source, "from");
  EXPECT_EQ(request.setTarget(std::string(490, 't').c_str(), -1), 0);
  EXPECT_EQ(strlen(request.target), 490u);
  // The shorter text follows one of 490 characters, so this also checks that the old tail is cut
  // off.
  EXPECT_EQ(request.setTarget("abcdef", 3), 0);
  EXPECT_STREQ(request.target, "abc");
  EXPECT_EQ(request.setText1(std::string(4187, 'x').c_str()), 9);
}

// The modal dialogs, driven from a CBT hook once they activate.

class InputDialogTest : public FindDialogTest {
 protected:
  void SetUp() override {
    FindDialogTest::SetUp();
    modaltest::install();
  }
  void TearDown() override {
    modaltest::remove();
    FindDialogTest::TearDown();
  }
  // Posted, not sent: the script runs inside the CBT hook while the dialog is still being
  // activated. The click waits in the queue until the modal loop fetches it, so the dialog does
  // not end in the middle of its own activation.
  static void post(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
};

TEST_F(InputDialogTest, RemarkDialogEditsTheRemarkOrLeavesIt) {
  TextView *v = openText();
  ASSERT_NE(v, nullptr);
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "old remark");
  // The order matters. Cancel runs first and leaves "old remark" in place, so the second pass can
  // expect to be shown the same text before OK replaces it.
  struct Case {
    int button;
    const char *typed;
    bool cancelled;
    const char *after;
  } cases[] = {{IDCANCEL, "ignored", true, "old remark"}, {IDOK, "new remark", false, "new remark"}};
  for (const Case &c : cases) {
    std::string shown, title, button;
    modaltest::script() = [&](HWND dialog) {
      shown = itemText(dialog, 901);
      title = caption(dialog);
      button = itemText(dialog, IDOK);
      SetDlgItemTextA(dialog, 901, c.typed);
      post(dialog, c.button);
    };
    // The return value is true for a cancelled dialog, not for a confirmed one.
    EXPECT_EQ(v->showRemarkDialog(1), c.cancelled);
    EXPECT_EQ(shown, "old remark");
    EXPECT_EQ(title, "Edit Bookmark Remark");
    EXPECT_EQ(button, "Change Remark Line");
    EXPECT_STREQ(v->pos.findMask, c.after);
  }
  // Creating one keeps the template's texts.
  std::string title;
  // A fresh script is required: the last one holds references to the strings and the case of a
  // loop pass that has ended.
  modaltest::script() = [&](HWND dialog) {
    title = caption(dialog);
    post(dialog, IDCANCEL);
  };
  EXPECT_TRUE(v->showRemarkDialog(0));
  EXPECT_EQ(title, "Create Bookmark Remark");
}

TEST_F(InputDialogTest, HighlightDialogAppendsAnEntryEveryTime) {
  TextView *v = openText();
  ASSERT_NE(v, nullptr);
  StringTable *list = v->highlightList();
  ASSERT_NE(list, nullptr);
  // The count of two below holds only if the list starts out empty.
  list->reset();
  for (int i = 0; i < 2; i++) {
    modaltest::script() = [&](HWND dialog) {
      SetDlgItemTextA(dialog, 921, "alpha");
      post(dialog, IDOK);
    };
    EXPECT_FALSE(v->showHighlightDialog());
  }
  ASSERT_EQ(list->numberOfEntries(), 2);
  // The dialog puts "any " before the typed word. The second entry is identical, so duplicates are
  // kept.
  EXPECT_STREQ(list->getEntry(0, __LINE__), "any alpha");
  EXPECT_STREQ(list->getEntry(1, __LINE__), "any alpha");
  list->reset();
}

}  // namespace
