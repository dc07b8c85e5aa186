// Small helpers of the views: the by-name dialogs, the relative load folder, going to the
// clipboard text.
#include "text/text_block.h"
#include "views_fixture.h"

using viewstest::ViewsTest;

namespace {

// Calls small helpers of the views directly and checks the text, line or state they leave behind.
// The by-name dialogs are modal, so a timer set beforehand has to work them from inside their own
// message loop. The folder helper edits a buffer in place and depends on a setting flag. The last
// two tests need real views, because they move a view's top line or copy fields from one view to
// another.
class HelpersTest : public ViewsTest {};

// Fills the dialog's field and presses the button as soon as the dialog is up.
struct DialogDriver {
  // A timer procedure gets no user data, so the caption and the button reach tick through statics.
  // Both must be set before the timer starts.
  static const char *&caption() {
    static const char *c = nullptr;
    return c;
  }
  static int &button() {
    static int b = 0;
    return b;
  }
  // Runs every 50 ms and does nothing until a window with the caption exists. The timer is killed
  // before the click, so no later tick can press a button in the next dialog, which may have the
  // same caption.
  static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowA(nullptr, caption());
    if (!dialog) return;
    KillTimer(nullptr, id);
    SetDlgItemTextA(dialog, 610, "http://127.0.0.1/notes.txt");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button(), BN_CLICKED), 0);
  }
};

TEST_F(HelpersTest, ByNameDialogsHandBackTheTypedName) {
  struct Case {
    int resource;
    DLGPROC proc;
    const char *caption;
    int button;
  } cases[] = {
      {600, openByNameDialogProc, "Open files or URLs by name", 615},
      {601, appendByNameDialogProc, "Append files or URLs by name", 616},
      {600, openByNameDialogProc, "Open files or URLs by name", 617},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    // Emptied so that the text of the previous case cannot pass for this one's.
    byNameDialogText[0] = 0;
    DialogDriver::caption() = c.caption;
    DialogDriver::button() = c.button;
    // Must come before DialogBoxParamA, which returns only when the dialog has ended; until then
    // its loop delivers the ticks.
    SetTimer(nullptr, 0, 50, DialogDriver::tick);
    INT_PTR result = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(c.resource), nullptr, c.proc, 0);
    EXPECT_EQ(result, c.button);
    EXPECT_STREQ(byNameDialogText, "http://127.0.0.1/notes.txt");
  }
  // The dialogs only collect a name. Opening it is left to the caller, who tells the buttons apart
  // by the result.
  EXPECT_EQ(viewCount, 0);
}

TEST_F(HelpersTest, LoadFolderBecomesRelative) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  settingsStore.setFlag(SET_LOADRELNAMES, 1);
  // The current folder itself becomes a dot, a folder below it loses the current path and the
  // backslash after it, and a folder elsewhere or an empty one stays as it is.
  struct Case {
    std::string folder, expected;
  } cases[] = {
      {current, "."},
      {std::string(current) + "\\docs\\old", "docs\\old"},
      {"Q:\\elsewhere", "Q:\\elsewhere"},
      {"", ""},
  };
  for (const Case &c : cases) {
    char folder[600];
    snprintf(folder, sizeof folder, "%s", c.folder.c_str());
    makeLoadFolderRelative(folder, sizeof folder);
    EXPECT_EQ(std::string(folder), c.expected) << c.folder;
  }
  settingsStore.setFlag(SET_LOADRELNAMES, 0);
  char folder[600];
  snprintf(folder, sizeof folder, "%s", current);
  makeLoadFolderRelative(folder, sizeof folder);
  EXPECT_STREQ(folder, current) << "loadrelnames off";
  settingsStore.setFlag(SET_LOADRELNAMES, 1);
}

TEST_F(HelpersTest, GoingToTheClipboardText) {
  addViews(1);
  TextView *v = view(0);
  EXPECT_EQ(v->gotoClipText(0, -1), 5) << "no clipboard text loaded";
  // The third block is marked as clipboard text by hand, and unmarked at the end.
  TextBlock *b = mainText.blockAt(2);
  b->clipText = 1;
  ASSERT_EQ(v->gotoClipText(0, -1), 0);
  EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(b->firstLine - 5));
  ASSERT_EQ(v->gotoClipText(0, 7), 0);
  EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(b->firstLine + 7 - v->resultFocusRow()));
  ASSERT_EQ(v->gotoClipText(1, -1), 0);
  // The first argument 1 goes to the end of the block: with 30 rows, endLine comes to row 27,
  // unless the clamp changes the top line.
  EXPECT_EQ(v->pos.topLine, v->clampLine(static_cast<int64_t>(b->endLine) - v->rows + 3));
  b->clipText = 0;
}

TEST_F(HelpersTest, StateCopiedFromAnotherView) {
  addViews(2);
  TextView *from = view(0), *to = view(1);
  strcpy(from->pos.findMask, "needle");
  from->pos.topLine = 42;
  from->filterFileNames = 0;
  from->prefixMode = 1;
  to->copyStateFrom(from, 0);
  EXPECT_EQ(to->prefixMode, 1);
  EXPECT_STREQ(to->pos.findMask, "") << "without the full flag only the prefix flags";
  to->copyStateFrom(from, 1);
  EXPECT_STREQ(to->pos.findMask, "needle");
  EXPECT_EQ(to->pos.topLine, 42u);
  EXPECT_EQ(to->filterFileNames, 0);
  EXPECT_EQ(to->stateCopied, 1);
  // A filtered view keeps its own top line.
  to->filterMode = 1;
  // 3 and 50 differ, so the check shows that the top line was kept and not copied.
  to->pos.topLine = 3;
  from->pos.topLine = 50;
  to->copyStateFrom(from, 1);
  EXPECT_EQ(to->pos.topLine, 3u);
  EXPECT_EQ(to->pos.filteredMark, 1);
  to->filterMode = 0;
}

}  // namespace
