// Copies to the real clipboard, read back in-process: the record, each failing step, the size
// limit and the view's copy commands.
#include "config/settings_store.h"
#include "view/clip_test_support.h"

using cliptest::clipboardText;
using cliptest::ClipViewTest;
using cliptest::fakeNow;
using viewtest::logHas;

namespace {

// A text without a line feed is reported in characters, one with line feeds in lines. The phase
// counter must be back at 0 after the copy, and the ignore time lies 750 after the test's own
// clock, which makes the compare exact.
TEST_F(ClipViewTest, CopyTextWritesTheClipboardAndKeepsTheText) {
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  EXPECT_EQ(clipRecord.copyText("abc"), 0);
  EXPECT_EQ(clipboardText(), "abc");
  EXPECT_STREQ(clipRecord.statusText(), "copied 3 chars");
  EXPECT_STREQ(clipRecord.text, "abc");
  EXPECT_EQ(clipPhaseCounter, 0);
  EXPECT_EQ(clipIgnoreUntil, fakeNow() + 750);
  EXPECT_EQ(clipRecord.copyText("a\nb\n"), 0);
  EXPECT_EQ(clipboardText(), "a\nb\n");
  EXPECT_STREQ(clipRecord.statusText(), "copied 2 lines");
}

// The hook receives only the number of the step being tried, so the step that is to fail reaches
// it through this variable.
int stepToFail = 0;
bool failChosenStep(int step) { return step == stepToFail; }

TEST_F(ClipViewTest, EachFailingStepIsLoggedAndKeepsTheKeptText) {
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  for (int step = 1; step <= 4; step++) {
    // Each round starts from a fresh kept text, because the round before ended with "after" both
    // in the record and on the clipboard.
    ASSERT_EQ(clipRecord.copyText("kept"), 0);
    clearMessageRing();
    stepToFail = step;
    clipboardFailHook = failChosenStep;
    EXPECT_EQ(clipRecord.copyText("new text"), 9) << step;
    // The hook is taken out before the checks, or the later copy of "after" would fail at the same
    // step.
    clipboardFailHook = nullptr;
    std::string message = "[error] error: clipboard #" + std::to_string(step);
    EXPECT_TRUE(logHas(message.c_str())) << step;
    EXPECT_STREQ(clipRecord.text, "kept") << step;
    // The counts describe the text that was handed over.
    EXPECT_EQ(clipRecord.textLength(), 8) << step;
    // The counter has to come down on the error path too, whichever step failed.
    EXPECT_EQ(clipPhaseCounter, 0) << step;
    // Before the clipboard was emptied it still holds the earlier copy.
    if (step <= 2) {
      EXPECT_EQ(clipboardText(), "kept") << step;
    }
    // The clipboard was closed again: another copy goes through.
    EXPECT_EQ(clipRecord.copyText("after"), 0) << step;
    EXPECT_EQ(clipboardText(), "after") << step;
  }
}

// Three separate refusals return 9, each with its own log number: no open view, a null text, and
// an empty first slot in the view table. None of them may touch the clipboard or the kept text.
TEST_F(ClipViewTest, WithoutAViewOrATextNothingIsWritten) {
  cliptest::putOnClipboard("before");
  clearMessageRing();
  EXPECT_EQ(clipRecord.copyText("x"), 9);
  EXPECT_TRUE(logHas("int. #2117701"));
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  EXPECT_EQ(clipRecord.copyText(nullptr), 9);
  EXPECT_TRUE(logHas("int. #2117709"));
  // The slot is emptied for one call only. The view is put back right after it, since the table
  // holds the pointer through which the view is reached later.
  TextView *first = viewTable[0];
  viewTable[0] = nullptr;
  EXPECT_EQ(clipRecord.copyText("x"), 9);
  viewTable[0] = first;
  EXPECT_TRUE(logHas("int. #2117702"));
  EXPECT_EQ(clipboardText(), "before");
  EXPECT_FALSE(clipRecord.hasText());
}

TEST_F(ClipViewTest, TenMegabytesAreCopiedOneByteMoreIsRefused) {
  // 5120 lines that copy as 2046 characters and CR LF each: exactly 10 MB.
  std::vector<std::string> lines(5120, std::string(2046, 'x'));
  TextView *v = open({{"c:\\a\\big.txt", lines}});
  ASSERT_NE(v, nullptr);
  TextBlock *block = mainText.blockAt(1);
  // The content starts two lines below the block's first line. From there exactly 5120 lines are
  // copied, so being off by one would change the byte count and the end of the text.
  const int32_t first = block->firstLine + 2;
  int32_t copied = 0;
  int64_t bytes = 0;
  // The limit itself is still allowed: 5120 * 2048 = 10485760 bytes.
  EXPECT_EQ(v->copyLinesToClipboard(first, first + 5120, &copied, &bytes), 0);
  EXPECT_EQ(copied, 5120);
  EXPECT_EQ(bytes, 10485760);
  std::string text = clipboardText();
  EXPECT_EQ(text.size(), 10485760u);
  EXPECT_EQ(text.substr(text.size() - 4), "xx\r\n");

  // One more character in a single line gives 10485761 bytes, the smallest size that is refused.
  lines[99] += "y";
  v = nullptr;
  // The first view is deleted and its slot cleared before the changed file is opened. The line
  // number in first is used again, which holds only if the file is loaded to the same place as
  // before.
  for (int32_t i = viewCount - 1; i >= 0; --i) {
    delete viewTable[i];
    viewTable[i] = nullptr;
  }
  viewCount = 0;
  v = open({{"c:\\a\\big.txt", lines}});
  ASSERT_NE(v, nullptr);
  cliptest::putOnClipboard("before");
  // A refusal returns 2 and explains itself in the status line; the earlier clipboard content has
  // to survive it.
  EXPECT_EQ(v->copyLinesToClipboard(first, first + 5120, &copied, &bytes), 2);
  EXPECT_STREQ(v->statusTextOf(), "visible text too large (>10 MB), cannot copy to clipboard.");
  EXPECT_EQ(clipboardText(), "before");
}

TEST_F(ClipViewTest, ScreenCopyTakesTheTextRowsBelowTheHeaderAndTitleRows) {
  // The setting is shared with the other tests, so it is switched back to 1 at the end.
  settingsStore.set(SET_ASSIST, 0);
  TextView *v = open({{"c:\\a\\one.txt", numbered("line ", 40)}});
  ASSERT_NE(v, nullptr);
  v->rows = 8;
  v->pos.topLine = 4;
  EXPECT_EQ(v->copyVisibleText(), 0);
  // Rows 0..5 stand for lines 4..9; row 0 holds the title, so the copy takes 5..9.
  EXPECT_EQ(clipboardText(), "line 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\n");
  // Each line has 6 characters plus CR LF, so five lines make 5 * 8 = 40 bytes.
  EXPECT_STREQ(v->statusTextOf(), "clip: screen copy, 5 lines, 40 bytes.");
  settingsStore.set(SET_ASSIST, 1);
}

TEST_F(ClipViewTest, FilteredCopiesTakeTheListWithoutItsEmptyLeadingRows) {
  TextView *v = open({{"c:\\a\\one.txt", {"hit one", "plain", "hit two"}}, {"c:\\a\\two.txt", {"hit three"}}});
  ASSERT_NE(v, nullptr);
  v->autoFilter = 0;
  // The mask comes before the switch to the filter view, so that the list has hits to show. The
  // assert below stops the test if the filter did not come on, as the copies would then take
  // unfiltered text.
  v->setFindMask("hit", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, 1);
  // From the very top the list's empty leading rows are on the screen too, which is what the check
  // for a leading CR LF needs.
  v->pos.topLine = 0;
  EXPECT_EQ(v->copyVisibleText(), 0);
  std::string screen = clipboardText();
  EXPECT_NE(screen.find("hit one\r\nhit two\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("hit three\r\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("plain"), std::string::npos) << screen;
  EXPECT_NE(screen.substr(0, 2), "\r\n") << screen;
  // Searching backwards from position 0 matches at the start only. The counts behind this prefix
  // are left open.
  EXPECT_EQ(std::string(v->statusTextOf()).rfind("clip: visible filtered text, ", 0), 0u) << v->statusTextOf();
  cliptest::putOnClipboard("before");
  EXPECT_EQ(v->copyAllText(), 0);
  std::string all = clipboardText();
  EXPECT_NE(all.find("hit one\r\nhit two\r\n"), std::string::npos) << all;
  EXPECT_NE(all.substr(0, 2), "\r\n") << all;
  EXPECT_EQ(std::string(v->statusTextOf()).rfind("clip: all filtered text, ", 0), 0u) << v->statusTextOf();
}

TEST_F(ClipViewTest, WholeFileCopyTakesTheCurrentFilesContent) {
  TextView *v = open({{"c:\\a\\one.txt", {"first", "second"}}, {"c:\\a\\two.txt", {"alpha", "beta", "gamma"}}});
  ASSERT_NE(v, nullptr);
  // Without a current file the copy returns 1, with a name that is not loaded 2, and only a loaded
  // file gives 0.
  v->curFile[0] = '\0';
  EXPECT_EQ(v->copyAllText(), 1);
  v->setCurFile("c:\\a\\missing.txt");
  EXPECT_EQ(v->copyAllText(), 2);
  v->setCurFile("c:\\a\\two.txt");
  EXPECT_EQ(v->copyAllText(), 0);
  EXPECT_EQ(clipboardText(), "alpha\r\nbeta\r\ngamma\r\n\r\n");
  // An empty fourth line belongs to the copy: 7 + 6 + 7 + 2 = 22 bytes.
  EXPECT_STREQ(v->statusTextOf(), "clip: text copy, 4 lines, 22 bytes.");
  // The view's copy command: the screen without the flag, the file with it.
  cliptest::putOnClipboard("before");
  EXPECT_EQ(v->copyViewText(1), 0);
  EXPECT_EQ(clipboardText(), "alpha\r\nbeta\r\ngamma\r\n\r\n");
}

TEST_F(ClipViewTest, TrimmedCopiesFlashTheirLine) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  // Timers are recorded through this hook, so the flash can be checked by its id and period
  // without waiting.
  timerHook = viewtest::recordTimer;
  cliptest::putOnClipboard("before");
  // Nothing is left of this text after trimming. The result is 1, and neither the clipboard, the
  // timer nor the flash line may change.
  EXPECT_EQ(v->copyTrimmedText(" \t \r\n ", 5, 0), 1);
  EXPECT_EQ(clipboardText(), "before");
  EXPECT_TRUE(viewtest::timerCalls().empty());
  EXPECT_EQ(v->flashLine, -1);

  // Blanks, tabs and line ends go at both ends, while the blank between the words stays: 8
  // characters.
  EXPECT_EQ(v->copyTrimmedText("  \tword one\r\n ", 5, 0), 0);
  EXPECT_EQ(clipboardText(), "word one");
  EXPECT_STREQ(v->pos.clipText, "word one");
  EXPECT_EQ(v->flashLine, 5);
  ASSERT_EQ(viewtest::timerCalls().size(), 1u);
  EXPECT_EQ(viewtest::timerCalls()[0].id, 19u);
  EXPECT_EQ(viewtest::timerCalls()[0].period, 800);
  EXPECT_STREQ(v->statusTextOf(), "copied 8 chars");

  // No flash line: no timer; flag 4 ends the kept text with a line feed.
  viewtest::timerCalls().clear();
  v->flashLine = -1;
  // The two targets have separate limits: of 5000 characters the clipboard gets 4096 and the
  // view's own buffer 499.
  std::string big(5000, 'b');
  EXPECT_EQ(v->copyTrimmedText(big.c_str(), -1, 4), 0);
  EXPECT_EQ(clipboardText().size(), 4096u);
  EXPECT_EQ(strlen(v->pos.clipText), 499u);
  EXPECT_TRUE(viewtest::timerCalls().empty());
  EXPECT_EQ(v->flashLine, -1);
  // A short text shows the added line feed in the view's buffer.
  EXPECT_EQ(v->copyTrimmedText("ab", -1, 4), 0);
  EXPECT_STREQ(v->pos.clipText, "ab\n");
}

// A copy's status goes to the status line; the statistics box, while it is shown, follows the
// copy, and any other info box is left alone.
TEST_F(ClipViewTest, CopyStatusRenewsTheStatisticsBoxOnly) {
  TextView *v = open({{"c:\\a\\one.txt", {"x"}}});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(clipRecord.copyText("one two"), 0);
  // Kind 2 marks the statistics box. Its text is built from the counts of the last copy, here "one
  // two".
  v->showStatsInfo(false, 0, 0);
  EXPECT_EQ(v->infoBoxKind, 2);
  EXPECT_STREQ(v->infoBoxText, "clipboard:\n7 bytes, 1 lines, 2 words");
  ASSERT_EQ(clipRecord.copyText("a b c\nd\n"), 0);
  // The copy alone changes only the record. This call carries the new status and counts over to
  // the view.
  EXPECT_EQ(v->showCopyStatus(), 0);
  EXPECT_STREQ(v->statusTextOf(), "copied 2 lines");
  EXPECT_STREQ(v->infoBoxText, "clipboard:\n8 bytes, 2 lines, 4 words");

  // This box has kind 0, so the next copy may change the status line but not the box.
  v->showInfoBox("a plain note", 0);
  ASSERT_EQ(clipRecord.copyText("abc"), 0);
  EXPECT_EQ(v->showCopyStatus(), 0);
  EXPECT_STREQ(v->statusTextOf(), "copied 3 chars");
  EXPECT_STREQ(v->infoBoxText, "a plain note");
  EXPECT_EQ(v->infoBoxKind, 0);
}

}  // namespace
