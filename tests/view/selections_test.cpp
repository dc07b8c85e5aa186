// Mouse selections and what the releases of SHIFT, CONTROL and ALT do with them; pasting into
// the masks.
#include "marks/bookmarks.h"
#include "select_test_support.h"

using selecttest::SelectTest;
using viewtest::logHas;

namespace {

std::vector<cliptest::File> numberedFile() {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("line " + std::to_string(i) + "   ");
  lines[5] = "the quick brown fox jumps";
  lines[6] = "\tindented\tby tabs";
  lines[7] = "    ";
  return {{"c:\\text.txt", lines}};
}

// Two trackSelection() calls stand for a drag: the first sets the anchor, the second the end. With
// 0 as third argument both ends widen to whole words, so columns 6 and 11 become 4 to 14, "quick
// brown": ten letters and one blank. Releasing SHIFT puts that text into the find mask, arms timer
// 1 and drops the selection.
TEST_F(SelectTest, AShiftDragOverWordsSearchesTheWholeWords) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  const int32_t line = lineOf("the quick brown fox jumps");
  hold(selecttest::SHIFT);
  v->trackSelection(line, 6, 0, 0);   // in "quick"
  v->trackSelection(line, 11, 0, 0);  // in "brown"
  EXPECT_EQ(v->selection.firstColumn, 4);
  EXPECT_EQ(v->selection.lastColumn, 14);
  EXPECT_EQ(v->selection.nonBlankCount, 10);
  EXPECT_EQ(v->selection.blankCount, 1);
  EXPECT_TRUE(v->hasSelection());
  hold(selecttest::NONE);
  // Forget the timer calls made so far, so that the check below can be met just by the release.
  viewtest::timerCalls().clear();
  v->onShiftReleased();
  EXPECT_STREQ(v->pos.findMask, "quick brown");
  EXPECT_TRUE(timerArmed(v, 1)) << "the search is armed";
  EXPECT_FALSE(v->hasSelection());
  EXPECT_EQ(v->selection.firstLine, -1);

  // With the exact-phrase gesture the columns are not widened; TABs count as expanded.
  v->trackSelection(line, 6, 2, 0);
  v->trackSelection(line, 11, 2, 0);
  EXPECT_EQ(v->selection.firstColumn, 6);
  EXPECT_EQ(v->selection.lastColumn, 11);
  v->clearSelection(0);
  const int32_t tabs = lineOf("\tindented\tby tabs");
  v->pos.tabSize = 4;
  // Columns are screen columns: with a tab size of 4 the leading TAB fills 0 to 3, and "indented"
  // stands at 4 to 11.
  v->trackSelection(tabs, 5, 0, 0);
  EXPECT_EQ(v->selection.firstColumn, 4);
  EXPECT_EQ(v->selection.lastColumn, 11);
  // The 'x' action puts the text into pos.clipText and returns 3. It leaves the selection
  // standing, so the test clears it itself before the next drag.
  EXPECT_EQ(v->actOnSelection(0, 0, 'x', 0), 3);
  EXPECT_STREQ(v->pos.clipText, "indented");
  v->clearSelection(0);
  // Blanks only are no selection, unless SHIFT is held.
  v->trackSelection(lineOf("    "), 1, 0, 0);
  EXPECT_EQ(v->selection.firstColumn, -1);
  v->clearSelection(0);
  // Line numbers start at 0, so lineCount() is the first one behind the text.
  v->trackSelection(v->lineCount(), 1, 0, 0);
  EXPECT_FALSE(v->hasSelection()) << "beyond the text";
}

TEST_F(SelectTest, AControlDragOverLinesCopiesThemTrimmed) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  // The setting outlives this view, so its value is kept and put back below. The checks in between
  // are EXPECTs, which go on after a failure, so the restore is still reached.
  const int32_t trim = settingsStore.getFlag(SET_TRIMONCOPY);
  settingsStore.setFlag(SET_TRIMONCOPY, 1);
  const int32_t ten = lineOf("line 10");
  // A drag over several lines takes them whole: column 2 cuts nothing off the copied text.
  for (int32_t l : {ten, ten + 1, ten + 2}) v->trackSelection(l, 2, 0, 0);
  EXPECT_EQ(v->selection.firstLine, ten);
  EXPECT_EQ(v->selection.lastLine, ten + 2);
  v->onControlReleased();
  EXPECT_EQ(clipText(), "line 10\r\nline 11\r\nline 12\r\n");
  EXPECT_FALSE(v->hasSelection());

  // Moving above the first line moves the start.
  for (int32_t l : {ten, ten + 2, ten - 1}) v->trackSelection(l, 2, 0, 0);
  EXPECT_EQ(v->selection.firstLine, ten - 1);
  v->onControlReleased();
  EXPECT_EQ(clipText(), "line 9\r\nline 10\r\n");
  settingsStore.setFlag(SET_TRIMONCOPY, 0);
  v->trackSelection(ten, 2, 0, 0);
  v->trackSelection(ten + 1, 2, 0, 0);
  v->onControlReleased();
  EXPECT_EQ(clipText(), "line 10   \r\nline 11   \r\n") << "untrimmed: only the stored blank goes";
  settingsStore.setFlag(SET_TRIMONCOPY, trim);

  // CONTROL still with SHIFT searches the words; the exact-phrase gesture toggles a highlight.
  const int32_t fox = lineOf("the quick brown fox jumps");
  v->trackSelection(fox, 17, 0, 0);
  // The keys must be set before the release is reported, because SHIFT still being down is what
  // turns the copy into a search.
  hold(selecttest::CTRL | selecttest::SHIFT);
  v->onControlReleased();
  hold(selecttest::NONE);
  EXPECT_STREQ(v->pos.findMask, "fox");
  StringTable *list = v->highlightList();
  while (list->numberOfEntries() > 0) list->removeEntry(0);
  v->trackSelection(fox, 5, 2, 0);
  v->trackSelection(fox, 7, 2, 0);
  v->onControlReleased();
  ASSERT_EQ(list->numberOfEntries(), 1);
  // Columns 5 to 7 are taken as they stand, giving "uic" out of "quick"; the entry gets "any " in
  // front. The same drag once more finds that entry and removes it.
  EXPECT_STREQ(list->getEntry(0, __LINE__), "any uic");
  v->trackSelection(fox, 5, 2, 0);
  v->trackSelection(fox, 7, 2, 0);
  v->onControlReleased();
  EXPECT_EQ(list->numberOfEntries(), 0) << "toggled off";
}

// A line break inside a paragraph becomes one blank, so the first two lines are joined. The empty
// line and the indented line each keep their break. The copy returns 0 and clears the selection,
// which is why the second call returns 1.
TEST_F(SelectTest, AParagraphCopyJoinsWrappedLines) {
  TextView *v = open({{"c:\\p.txt",
                       {"A paragraph wrapped over", "two lines ends here.", "", "Next one.",
                        "\tIndented."}}},
                     1);
  ASSERT_NE(v, nullptr);
  const int32_t first = lineOf("A paragraph wrapped over");
  v->trackSelection(first, 0, 0, 0);
  v->trackSelection(first + 4, 0, 0, 0);
  EXPECT_EQ(v->actOnSelection(0, 0, 'c', 32), 0);
  EXPECT_EQ(clipText(), "A paragraph wrapped over two lines ends here.\r\n\r\nNext one.\r\n\tIndented.\r\n");
  EXPECT_FALSE(v->hasSelection());
  EXPECT_EQ(v->actOnSelection(0, 0, 'c', 0), 1) << "no selection";
}

TEST_F(SelectTest, TwoControlTapsAtOnePlaceHighlightTheWord) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  StringTable *list = v->highlightList();
  while (list->numberOfEntries() > 0) list->removeEntry(0);
  const int32_t fox = lineOf("the quick brown fox jumps");
  // One tap: CONTROL goes down at the given time and comes up 100 ms later, on the fake clock.
  // Nothing is selected, so the release has no lines to copy and can count as a tap.
  auto tap = [&](int64_t at) {
    cliptest::fakeNow() = at;
    v->stampControlDown();
    cliptest::fakeNow() = at + 100;
    v->onControlReleased();
  };
  // Column 12 lies in "brown". The first case is the one that highlights; each of the others
  // changes one thing: the time between the taps, the place of the second, or ALT held down.
  struct {
    int64_t second;    // ms after the first tap
    int32_t column2;   // where the second tap is
    int alt;
    bool highlighted;
  } cases[] = {{500, 12, 0, true}, {1200, 12, 0, false}, {500, 4, 0, false}, {500, 12, 1, false}};
  int64_t now = 9000000;
  for (const auto &c : cases) {
    while (list->numberOfEntries() > 0) list->removeEntry(0);
    pointAt(v, fox, 12);
    hold(c.alt ? selecttest::ALT : selecttest::NONE);
    tap(now);
    pointAt(v, fox, c.column2);
    tap(now + c.second);
    hold(selecttest::NONE);
    EXPECT_EQ(list->numberOfEntries(), c.highlighted ? 1 : 0) << c.second << " " << c.column2;
    if (c.highlighted && list->numberOfEntries() == 1) {
      EXPECT_STREQ(list->getEntry(0, __LINE__), "any brown");
    }
    // Far more than the time allowed between two taps, so the last tap of one case can't pair with
    // the first of the next.
    now += 100000;
  }
  // CONTROL with a named key is no tap.
  pointAt(v, fox, 12);
  tap(now);
  hold(selecttest::CTRL);
  // No command is run for the key, yet it spoils the tap: 300 ms at the same place would otherwise
  // highlight, as 500 ms did above.
  EXPECT_FALSE(v->runUserKey("f5", 0));
  hold(selecttest::NONE);
  tap(now + 300);
  EXPECT_EQ(list->numberOfEntries(), 0);
}

TEST_F(SelectTest, InsertModePastesIntoTheMaskUpToItsSize) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  v->pasteIntoMask = 1;
  // There are three outcomes: the text goes in, is refused silently, or is refused with a message.
  // The find mask takes 302 characters and refuses 303; the path mask takes 298 and refuses 299.
  // pasteClipboard() returns 0 in all cases, so the mask and the log have to tell them apart.
  struct {
    bool path;
    size_t length;
    bool goesIn, message;
  } cases[] = {{false, 310, false, true},  {false, 302, true, false}, {false, 303, false, false},
               {false, 304, false, false}, {true, 298, true, false},  {true, 299, false, false},
               {true, 301, false, true}};
  for (const auto &c : cases) {
    v->pos.findMask[0] = v->pos.pathMask[0] = 0;
    v->pos.findCursor = v->pos.pathCursor = 0;
    v->pos.pathFocus = c.path ? 1 : 0;
    std::string text(c.length, 'q');
    // The second line must not count: the mask is expected to hold exactly the length of the
    // first.
    cliptest::keepOwnCopy((text + "\r\nsecond line").c_str());
    clearMessageRing();
    EXPECT_EQ(v->pasteClipboard(0), 0);
    const char *mask = c.path ? v->pos.pathMask : v->pos.findMask;
    EXPECT_EQ(strlen(mask), c.goesIn ? c.length : 0u) << c.path << " " << c.length;
    EXPECT_EQ(logHas("insert text too long"), c.message) << c.path << " " << c.length;
  }
  // Inserted at the cursor, which moves behind the text.
  v->pos.pathFocus = 0;
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "ab");
  v->pos.findCursor = 1;
  cliptest::keepOwnCopy("XY");
  v->pasteClipboard(0);
  EXPECT_STREQ(v->pos.findMask, "aXYb");
  EXPECT_EQ(v->pos.findCursor, 3);

  // Without insert mode the first line replaces the mask with the edit focus.
  v->pasteIntoMask = 0;
  cliptest::keepOwnCopy("first\r\nsecond");
  v->pasteClipboard(0);
  EXPECT_STREQ(v->pos.findMask, "first");
  v->pos.pathFocus = 1;
  v->pasteClipboard(0);
  EXPECT_STREQ(v->pos.pathMask, "first");

  // Only a bookmark list can be imported.
  v->pasteClipboard(1);
  // An ASSERT, since the next lines index the first box.
  ASSERT_EQ(selecttest::boxes().size(), 1u);
  EXPECT_EQ(selecttest::boxes()[0].caption, "cannot import bookmarks");
  EXPECT_EQ(selecttest::boxes()[0].text.rfind("no suitable text found in clipboard:\n", 0), 0u);
  // Both sources have to be emptied, our own record and the clipboard, or the paste would still
  // find text.
  clipRecord.clear();
  cliptest::emptyClipboard();
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "kept");
  v->pos.pathFocus = 0;
  EXPECT_EQ(v->pasteClipboard(0), 0) << "nothing kept";
  EXPECT_STREQ(v->pos.findMask, "kept");
}

// Text that another program put on the clipboard after our last copy is what a paste takes;
// until then it is our own copy. $clipline reads the same text.
TEST_F(SelectTest, PasteTakesWhatAnotherProgramCopiedSinceOurCopy) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  v->pasteIntoMask = 0;
  auto paste = [v]() {
    v->pasteClipboard(0);
    return std::string(v->pos.findMask);
  };
  ASSERT_EQ(clipRecord.copyText("ours\r\nsecond"), 0);
  EXPECT_EQ(paste(), "ours");
  cliptest::putOnClipboard("theirs\r\nmore");
  EXPECT_EQ(paste(), "theirs");
  EXPECT_EQ(v->runUserCommand("is $clipline", 0), 0);
  EXPECT_STREQ(v->pos.findMask, "is theirs");
  ASSERT_EQ(clipRecord.copyText("ours again"), 0);
  EXPECT_EQ(paste(), "ours again");
  // Emptied elsewhere: nothing to paste, and not our older copy either.
  cliptest::emptyClipboard();
  EXPECT_EQ(paste(), "ours again");
  // The "ours again" above was merely left in the mask by the paste before. Emptying the mask
  // first shows that this paste brings nothing; $clipline then has no text either and the command
  // returns 9.
  v->setFindMask("", 1);
  EXPECT_EQ(paste(), "");
  EXPECT_EQ(v->runUserCommand("is $clipline", 0), 9);
  // Never copied here: the clipboard's text.
  clipRecord.clear();
  cliptest::putOnClipboard("from elsewhere");
  EXPECT_EQ(paste(), "from elsewhere");
}

TEST_F(SelectTest, WordsUnderTheMouseAndAtScreenPositions) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  const int32_t fox = lineOf("the quick brown fox jumps"), blank = lineOf("    ");
  // markRange() returns 0 for a marked text, 1 beyond the end of the line and 2 on blanks; without
  // a text both columns are -1. With whole set, column 40 still marks the full line, 0 to 24.
  struct {
    int32_t line, column, whole;
    int result;
    const char *text;
    int32_t first, last;
  } marks[] = {{fox, 11, 0, 0, "brown", 10, 14}, {fox, 9, 0, 2, "", -1, -1},
               {fox, 40, 0, 1, "", -1, -1},     {fox, 40, 1, 0, "the quick brown fox jumps", 0, 24},
               {blank, 1, 1, 2, "", -1, -1}};
  for (const auto &c : marks) {
    pointAt(v, c.line, c.column);
    EXPECT_EQ(v->markRange(c.whole, 0), c.result) << c.line << " " << c.column;
    if (c.result == 0) {
      EXPECT_STREQ(v->markedText, c.text);
    }
    EXPECT_EQ(v->markedFirstColumn, c.first) << c.column;
    EXPECT_EQ(v->markedLastColumn, c.last) << c.column;
  }
  v->mouseX = 0;
  EXPECT_EQ(v->markRange(0, 0), 1);

  pointAt(v, fox, 0);
  // The calls below take a screen row counted from the top line, not a line number.
  const int32_t row = fox - static_cast<int32_t>(v->pos.topLine);
  // These codes differ from those of markRange(): here a blank is 1 and a place beyond the line's
  // end is 2. A row behind the text gives 3.
  EXPECT_EQ(v->checkWordAt(row, 11), 0);
  EXPECT_EQ(v->checkWordAt(row, 9), 1);
  EXPECT_EQ(v->checkWordAt(row, 60), 2);
  EXPECT_EQ(v->checkWordAt(v->lineCount(), 0), 3);

  // With 1 as last argument the pick reaches from the start of the line to the end of the word,
  // columns 0 to 14.
  EXPECT_EQ(v->selectWordAt(row, 11, 1), 0);
  EXPECT_STREQ(v->pos.pickedWord, "the quick brown");
  viewtest::timerCalls().clear();
  EXPECT_EQ(v->pickWordAndCopy(row, 17), 0);
  EXPECT_STREQ(v->pos.pickedWord, "fox");
  EXPECT_EQ(clipText(), "fox");
  EXPECT_EQ(v->markedRangeLine, fox);
  EXPECT_EQ(v->markedFirstColumn, 16);
  EXPECT_TRUE(timerArmed(v, 9));
  EXPECT_TRUE(v->hasSelection()) << "a copy with 'e' keeps the selection";
  v->clearSelection(0);
  EXPECT_EQ(v->selectMarkedRange(), 9) << "the clear took the marked range too";
  // Set by hand, as clearSelection() has reset the range: columns 4 to 8 are "quick".
  v->markedRangeLine = fox;
  v->markedFirstColumn = 4;
  v->markedLastColumn = 8;
  EXPECT_EQ(v->selectMarkedRange(), 0);
  EXPECT_EQ(v->actOnSelection(0, 0, 'x', 0), 3);
  EXPECT_STREQ(v->pos.clipText, "quick");
  v->saveSelection();
  v->clearSelection(0);
  v->restoreSelection();
  EXPECT_EQ(v->selection.firstColumn, 4);
  EXPECT_TRUE(v->hasSelection());
}

// With 1 as third argument the ends widen to whole words too: columns 11 and 17 give "brown fox".
// The release of ALT stores this text and the line in the first free slot.
TEST_F(SelectTest, AnAltDragMakesABookmarkLabelledWithTheWords) {
  TextView *v = open(numberedFile(), 1);
  ASSERT_NE(v, nullptr);
  clearBookmarkSlots();
  currentBookmark = -1;
  activeBookmarkSet = 1;
  bookmarksHidden = 0;
  const int32_t fox = lineOf("the quick brown fox jumps");
  v->trackSelection(fox, 11, 1, 0);
  v->trackSelection(fox, 17, 1, 0);
  hold(selecttest::NONE);
  v->onAltReleased();
  ViewPosition *b = bookmarkSlot(0);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->inUse);
  EXPECT_STREQ(b->clipText, "brown fox");
  EXPECT_EQ(b->spotLine, fox);
  EXPECT_STREQ(v->statusText, "bookmark created.");
  EXPECT_FALSE(v->hasSelection());
  EXPECT_FALSE(bookmarkSlot(1)->inUse);

  // Without an open set nothing is made.
  activeBookmarkSet = -1;
  v->trackSelection(fox, 4, 1, 0);
  v->onAltReleased();
  // Slot 0 is still taken by the first bookmark, so a second one would show up in slot 1.
  EXPECT_FALSE(bookmarkSlot(1)->inUse);
  clearBookmarkSlots();
  currentBookmark = -1;
}

}  // namespace
