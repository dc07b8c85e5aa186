// Goto line, the file of the same name in another view, and the code page text.
#include <cstring>
#include <string>

#include "gui/input/keys_test_support.h"
#include "modal_script.h"
#include "text/char_classes.h"
#include "text/text_block.h"

using keystest::KeysTest;
using viewtest::logHas;

namespace {

// Answers the goto-line dialog: the text goes into the edit field and "Goto" is pressed.
const char *typedLine = nullptr;
// Global because Windows hands a hook procedure no user data. The tests and answerDialog share it,
// and it is null while no hook is set.
HHOOK cbtHook = nullptr;
// Windows calls this before it activates a window of this thread. The caption picks out the goto
// dialog, so other windows pass through untouched. The field is filled at once, but the button
// press is posted, so the dialog handles it after its activation is complete.
LRESULT CALLBACK answerDialog(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) {
    HWND dialog = reinterpret_cast<HWND>(wp);
    char caption[60] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    if (strcmp(caption, "Goto line number:") == 0) {
      SetDlgItemTextA(dialog, 632, typedLine);
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(631, BN_CLICKED), 0);
    }
  }
  return CallNextHookEx(cbtHook, code, wp, lp);
}

class GotoTest : public KeysTest {
 protected:
  void SetUp() override {
    KeysTest::SetUp();
    // The thread id limits the hook to the test's own thread, which is why no module handle is
    // needed.
    cbtHook = SetWindowsHookExA(WH_CBT, answerDialog, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(cbtHook);
    KeysTest::TearDown();
  }
  // The text must be set before the call, because the dialog is modal and is answered by the hook
  // before gotoLineDialog returns.
  int gotoLine(const char *typed) {
    typedLine = typed;
    return view->gotoLineDialog();
  }
};

// Content line n is at first + n + 1, so "7" gives first + 8. Leading blanks and trailing letters
// are ignored, and a text without a number counts as 0 and gives first + 1. Numbers outside the
// block, like 100 and -3, go to first + count - 2.
TEST_F(GotoTest, TheTypedNumberIsAContentLineOfTheFileUnderTheMouse) {
  loadFiles({{"c:\\a\\first.txt", 30}, {"c:\\a\\second.txt", 40}});
  TextBlock *second = text->blockAt(2);
  ASSERT_STREQ(second->fileName(), "c:\\a\\second.txt");
  const int32_t first = second->firstLine, count = second->lineCount;
  struct {
    const char *typed;
    int32_t target;
  } cases[] = {{"1", first + 2},       {"7", first + 8},           {"  12x", first + 13},
               {"40", first + 41},     {"41", first + count - 1},   {"100", first + count - 2},
               {"-3", first + count - 2}, {"", first + 1},          {"x", first + 1}};
  for (const auto &c : cases) {
    // The mouse line selects the file that the number refers to, here the second one.
    view->lastMouseLine = first + 5;
    // Reset so that a case which sets nothing cannot pass with the line of the case before.
    view->positionHighlightLine = -1;
    EXPECT_EQ(gotoLine(c.typed), 0) << c.typed;
    EXPECT_EQ(view->positionHighlightLine, c.target) << c.typed;
    EXPECT_STREQ(text->line(view->positionHighlightLine), text->line(c.target));
    // The target should appear on the focus row, so the view starts that many lines above it, or
    // at 0 when there are fewer lines before it.
    int32_t focus = view->resultFocusRow();
    EXPECT_EQ(view->pos.topLine, static_cast<uint32_t>(c.target > focus ? c.target - focus : 0));
  }
  EXPECT_EQ(std::string(text->line(first + 2)).rfind("content 1 of", 0), 0u);
}

// As a user answers: the number typed into the field, then ENTER.
TEST_F(GotoTest, EnterInTheFieldGoesToTheTypedLine) {
  loadFiles({{"c:\\a\\first.txt", 30}});
  TextBlock *block = text->blockAt(1);
  ASSERT_STREQ(block->fileName(), "c:\\a\\first.txt");
  view->lastMouseLine = block->firstLine + 3;
  view->positionHighlightLine = -1;
  // The fixture's hook would fill in the field and press the button itself. It is removed so that
  // the keys alone close the dialog, and the handle is cleared because TearDown passes it on
  // again.
  UnhookWindowsHookEx(cbtHook);
  cbtHook = nullptr;
  modaltest::install();
  modaltest::script() = [](HWND dialog) {
    HWND edit = GetDlgItem(dialog, 632);
    PostMessageA(edit, WM_CHAR, '1', 0);
    PostMessageA(edit, WM_CHAR, '2', 0);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(edit, WM_CHAR, '\r', 0);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    // Ends the dialog should ENTER not have.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(view->gotoLineDialog(), 0);
  modaltest::remove();
  EXPECT_EQ(view->positionHighlightLine, block->firstLine + 13);
}

TEST_F(GotoTest, RefusesInAFilteredViewAndWithoutTheMouseOnText) {
  loadFiles({{"c:\\a\\first.txt", 5}});
  view->lastMouseLine = -1;
  EXPECT_EQ(gotoLine("1"), 1);
  EXPECT_STREQ(view->statusText, "place mouse within visible text first.");
  // Valid lines run from 0 to lineCount() - 1, so this value is the first one past the end, as -1
  // is the last one before the start.
  view->lastMouseLine = view->lineCount();
  EXPECT_EQ(gotoLine("1"), 1);
  // A valid line again, so that only the filter can be the reason for the refusal.
  view->lastMouseLine = 3;
  view->filterMode = 2;
  EXPECT_EQ(gotoLine("1"), 1);
  EXPECT_STREQ(view->statusText, "close filtered view first.");
  view->filterMode = 0;
}

TEST_F(KeysTest, ControlXWithoutACurrentFileSaysSo) {
  loadPlain(10);
  view->curFile[0] = 0;
  // The mouse beyond the end of a line: no reference there, so the same file is looked for.
  view->mouseX = view->textLeft + 70 * view->charWidth + 1;
  view->mouseY = view->textTop + 4 * view->lineHeight + 1;
  // Control characters are the letter's code less 64, so X arrives as 24.
  character('X' - 64, keystest::CTRL);
  EXPECT_STREQ(view->statusText, "no current file active for reference.");
  EXPECT_EQ(view->jumpToSameFile(), 5);
}

// Reversed, the path begins with the end of the file name, so two paths can be compared from the
// name towards the root. The last argument limits the characters without the closing zero: 19 fits
// a buffer of 20, and 3 keeps only "def", turned round.
TEST(SameFile, ReversedLowerPathIgnoresTrailingBlanks) {
  char buffer[20];
  reverseLowerPath("C:\\Dir\\Read.TXT", buffer, 19);
  EXPECT_STREQ(buffer, "txt.daer\\rid\\:c");
  reverseLowerPath("C:\\Dir\\Read.TXT  \t", buffer, 19);
  EXPECT_STREQ(buffer, "txt.daer\\rid\\:c");
  reverseLowerPath("abcdef", buffer, 3);
  EXPECT_STREQ(buffer, "fed");
  reverseLowerPath("", buffer, 19);
  EXPECT_STREQ(buffer, "");
}

TEST_F(KeysTest, SameFileOfTwoFoldersPrefersTheNearerOne) {
  loadFiles({{"c:\\one\\notes.txt", 3},
             {"c:\\one\\other.txt", 3},
             {"c:\\two\\notes.txt", 3},
             {"c:\\two\\more.txt", 3}});
  // Starts as true, so the first expectation shows that the search really writes it.
  bool outside = true;
  // From the last file the nearer notes.txt (index 3) wins; from the second the first one.
  TextBlock *found = findSameFile(text.get(), view, "notes.txt", text->blockAt(4)->firstLine + 2,
                                  &outside);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->fileName(), "c:\\two\\notes.txt");
  EXPECT_FALSE(outside);
  // Seen from block 2, both notes.txt blocks are one block away, and the tie goes to the earlier
  // one.
  found = findSameFile(text.get(), view, "notes.txt ", text->blockAt(2)->firstLine + 2, &outside);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->fileName(), "c:\\one\\notes.txt") << "a trailing blank changes nothing";
  // A longer match of the folder wins over nearness.
  found = findSameFile(text.get(), view, "one\\notes.txt", text->blockAt(4)->firstLine, &outside);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->fileName(), "c:\\one\\notes.txt");
  EXPECT_EQ(findSameFile(text.get(), view, "absent.txt", 0, &outside), nullptr);
  // The target's path selection comes first, even when the other file is nearer.
  snprintf(view->pos.pathMask, sizeof view->pos.pathMask, "two\\");
  found = findSameFile(text.get(), view, "notes.txt", text->blockAt(2)->firstLine, &outside);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->fileName(), "c:\\two\\notes.txt");
  EXPECT_FALSE(outside);
  // This mask matches only more.txt. The search then falls back to the files outside the selection
  // and reports that through the flag.
  snprintf(view->pos.pathMask, sizeof view->pos.pathMask, "more");
  found = findSameFile(text.get(), view, "notes.txt", text->blockAt(2)->firstLine, &outside);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->fileName(), "c:\\one\\notes.txt");
  EXPECT_TRUE(outside) << "no file of the name inside the selection";
  view->pos.pathMask[0] = 0;
  EXPECT_EQ(findSameFile(text.get(), nullptr, "notes.txt", 0, &outside), nullptr);
}

TEST(SameFile, CodePageInfoNamesThePage) {
  // The classes are global, so a copy is kept and put back at the end for the tests that follow.
  CodePageClasses saved = codePageClasses;
  codePageClasses.init(1252);
  EXPECT_STREQ(codePageInfoText(""), "\nusing codepage 1252 (western europe)");
  EXPECT_STREQ(codePageInfoText("tip"), "tip\nusing codepage 1252 (western europe)");
  // Without a region name the page counts as unsupported, and the text gives its number alone.
  codePageClasses.regionName = nullptr;
  codePageClasses.codePage = 932;
  EXPECT_STREQ(codePageInfoText(""), "\nnot supported with your codepage (932)");
  codePageClasses = saved;
}

}  // namespace
