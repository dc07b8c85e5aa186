// Jumps: references under the mouse, lines of files, help and web links, hand-overs to other
// views.
#include "gui/marks/jumps.h"
#include "select_test_support.h"

using selecttest::SelectTest;
using viewtest::logHas;

namespace {

// Checks how a view turns text under the mouse, a line number or a link into a place, and which
// view then shows it. Tests load small texts, look up expected lines by content, put the mouse on
// a line and column, and read return codes, status texts and the receiving view. Here two files
// are named main.cpp; their lines begin with m and s, so the line reached tells which file was
// chosen.
const std::vector<cliptest::File> kProject = {
    {"c:\\proj\\main.cpp", {"m1", "m2", "m3", "m4", "m5"}},
    {"c:\\proj\\notes.txt",
     {"see main.cpp:2 there", "abc12 is no line", "ok", "src\\main.cpp(4) too"}},
    {"c:\\proj\\other.txt", {"o1"}},
    {"c:\\proj\\src\\main.cpp", {"s1", "s2", "s3", "s4", "s5"}},
};

TEST_F(SelectTest, AReferenceShowsItsLineInTheNeighbourView) {
  TextView *v = open(kProject, 2);
  ASSERT_NE(v, nullptr);
  TextView *right = viewTable[1];
  const int32_t see = lineOf("see main.cpp:2 there");
  // Column 5 lies inside "main.cpp:2", which fills columns 4 to 13. Those are the bounds the view
  // marks after the jump.
  pointAt(v, see, 5);
  EXPECT_EQ(v->jumpToReference(0), 0);
  EXPECT_EQ(right->positionHighlightLine, lineOf("m2"));
  EXPECT_TRUE(logHas("[blue] \"main.cpp\" line 2"));
  EXPECT_EQ(v->markedRangeLine, see);
  EXPECT_EQ(v->markedFirstColumn, 4);
  EXPECT_EQ(v->markedLastColumn, 13);
  EXPECT_STREQ(v->markedText, "main.cpp:2");
  EXPECT_TRUE(timerArmed(v, 9));
  EXPECT_EQ(viewCount, 2);

  // With the mouse on src the name has its folder; on main it is main.cpp, and the nearer of the
  // two files wins.
  const int32_t src = lineOf("src\\main.cpp(4) too");
  pointAt(v, src, 1);
  EXPECT_EQ(v->jumpToReference(0), 0);
  EXPECT_EQ(right->positionHighlightLine, lineOf("s4"));
  // Column 6 is in "main", past the backslash, so the folder is not part of the name and both
  // files match. The first main.cpp stands right before notes.txt in the load, while other.txt
  // lies between notes.txt and the second.
  pointAt(v, src, 6);
  EXPECT_EQ(v->jumpToReference(0), 0);
  EXPECT_EQ(right->positionHighlightLine, lineOf("m4"));

  pointAt(v, lineOf("abc12 is no line"), 2);
  // The code tells the failures apart: 5 for a name that matches no file, 1 for text that cannot
  // be used, 9 for a mouse outside the text.
  EXPECT_EQ(v->jumpToReference(0), 5) << "abc12 is a name without a line";
  EXPECT_STREQ(v->statusText, "no matching file: \"abc12\"");
  pointAt(v, lineOf("ok"), 0);
  EXPECT_EQ(v->jumpToReference(0), 1) << "too short";
  v->mouseX = v->mouseY = 0;
  EXPECT_EQ(v->jumpToReference(0), 9);
  EXPECT_STREQ(v->statusText, "place mouse within a text area first.");

  // Only the path: the neighbour lists the files of that name.
  pointAt(v, see, 5);
  // The argument 1 drops the line number: the neighbour gets the name as its path mask, an empty
  // find mask and the file list.
  EXPECT_EQ(v->jumpToReference(1), 0);
  EXPECT_STREQ(right->pos.pathMask, "main.cpp");
  EXPECT_STREQ(right->pos.findMask, "");
  EXPECT_EQ(right->filterMode, VIEW_FILE_LIST);
}

// 4294967298 is 2 to the power of 32 plus 2. Cut to 32 bits it would become 2 and the jump would
// land on m2, so the number has to be refused before it is narrowed.
TEST_F(SelectTest, ALineNumberBeyondThirtyTwoBitsMakesNoJump) {
  TextView *v = open({{"c:\\proj\\main.cpp", {"m1", "m2", "m3"}},
                      {"c:\\proj\\notes.txt", {"see main.cpp:4294967298 there"}}},
                     2);
  ASSERT_NE(v, nullptr);
  TextView *right = viewTable[1];
  const int64_t before = right->positionHighlightLine;
  pointAt(v, lineOf("see main.cpp:4294967298 there"), 5);
  EXPECT_EQ(v->jumpToReference(0), 1);
  EXPECT_STREQ(v->statusText, "line number out of range: \"main.cpp:4294967298\"");
  EXPECT_EQ(right->positionHighlightLine, before);
}

TEST_F(SelectTest, FromASingleViewAJumpOpensASecondOneUnlessNoneCanBeMade) {
  TextView *v = open(kProject, 1);
  ASSERT_NE(v, nullptr);
  const int32_t see = lineOf("see main.cpp:2 there");
  char className[sizeof viewClassName];
  memcpy(className, viewClassName, sizeof className);
  // An unknown window class makes creating the second view fail. The real name is put back right
  // after the jump, since the second attempt below needs it.
  snprintf(viewClassName, sizeof viewClassName, "NoSuchClassHere");
  pointAt(v, see, 5);
  // The return value is 0 even though no view could be made; the status text and the view count
  // show the failure.
  EXPECT_EQ(v->jumpToReference(0), 0);
  memcpy(viewClassName, className, sizeof className);
  EXPECT_STREQ(v->statusText, "open another window first.");
  EXPECT_EQ(viewCount, 1);

  // The mouse has not moved, so the same reference is followed again, this time into a new view.
  EXPECT_EQ(v->jumpToReference(0), 0);
  ASSERT_EQ(viewCount, 2);
  EXPECT_EQ(viewTable[1]->positionHighlightLine, lineOf("m2"));
}

// A reference to no loaded file still makes the second view, which stays in the background: the
// keys go on reaching the view the user works in.
TEST_F(SelectTest, AJumpToNoFileLeavesTheViewActive) {
  TextView *v = open(kProject, 1);
  ASSERT_NE(v, nullptr);
  v->activate(0);
  ASSERT_TRUE(v->active);
  pointAt(v, lineOf("abc12 is no line"), 2);
  // The code reports that no file matched, yet the second view exists by then. The checks below
  // make sure it took neither the active state nor the keyboard focus.
  EXPECT_EQ(v->jumpToReference(0), 5);
  ASSERT_EQ(viewCount, 2);
  EXPECT_TRUE(v->active);
  EXPECT_FALSE(viewTable[1]->active);
  EXPECT_EQ(GetFocus(), v->window);
}

TEST_F(SelectTest, GoingToALineOfAFile) {
  TextView *v = open(kProject, 1);
  ASSERT_NE(v, nullptr);
  TextBlock *block = mainText.blockAt(1);
  ASSERT_STREQ(block->fileName(), "c:\\proj\\main.cpp");
  const int32_t first = block->firstLine;
  ASSERT_EQ(block->lineCount, 8) << "header, name, five lines, closing blank";
  // The block is header, name, m1 to m5 and a blank, so line n of the file is first + 1 + n. Thus
  // 0 gives the name row, 5 gives first + 6 (m5) and 6 the closing blank at first + 7. Numbers
  // beyond that fall back to m5.
  struct {
    int32_t n, line;
  } cases[] = {{0, first + 1}, {1, lineOf("m1")}, {5, lineOf("m5")},
               {6, first + 7}, {7, lineOf("m5")}, {100, lineOf("m5")}};
  for (const auto &c : cases) {
    EXPECT_EQ(v->gotoLineInBlock(block, c.n), 0);
    EXPECT_EQ(v->positionHighlightLine, c.line) << c.n;
    // Worked out in signed 64 bits, because for a line near the start the result is below zero and
    // must become 0 before it is compared with the unsigned topLine.
    int64_t top = c.line - v->resultFocusRow();
    EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(top > 0 ? top : 0)) << c.n;
  }
  v->setFindMask("m", 1);
  v->toggleFilter(VIEW_FILTERED, 1, 0);
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  // The jump leaves the filtered view for the normal one, even though m2 itself matches the mask
  // "m".
  EXPECT_EQ(v->gotoLineInBlock(block, 2), 0);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_EQ(v->positionHighlightLine, lineOf("m2"));
  clearMessageRing();
  EXPECT_EQ(v->gotoLineInBlock(nullptr, 2), 9);
  EXPECT_TRUE(logHas("int. #2118191"));
}

// The target letter picks the receiver by the sender's place in the row. For 'r' it is the view to
// the right, and from the last view it goes round to the first.
TEST_F(SelectTest, HandingOverFollowsTheNeighbourRules) {
  TextView *v0 = open(kProject, 3);
  ASSERT_NE(v0, nullptr);
  TextView *v1 = viewTable[1], *v2 = viewTable[2];
  struct {
    TextView *from;
    char target;
    TextView *to;
  } cases[] = {{v0, 'm', v2}, {v1, 'm', v0}, {v0, 'r', v1}, {v1, ' ', v2}, {v2, 'r', v0}};
  for (const auto &c : cases) {
    EXPECT_EQ(c.from->handToView("needle", c.target, 2), c.to)
        << c.from->index << " " << c.target;
    EXPECT_STREQ(c.to->pos.findMask, "needle");
    // Emptied again, so that a mask found in the next case was put there by that case's own call.
    c.to->setFindMask("", 1);
  }
  // The rightmost view with 'b' gets a new view beside it.
  TextView *made = v2->handToView("", 'b', 2);
  ASSERT_EQ(viewCount, 4);
  EXPECT_EQ(made, viewTable[3]);

  // Without a text the receiver takes this view's place; bit 0 clears its shift, bit 4 keeps
  // its own state, bit 1 leaves it inactive.
  v0->pos.topLine = 17;
  v0->pos.hOffset = 4;
  v1->pos.topLine = 2;
  v1->pos.hOffset = 6;
  EXPECT_EQ(v0->handToView("", ' ', 16 | 2), v1);
  EXPECT_EQ(v1->pos.topLine, 2u);
  EXPECT_EQ(v1->pos.hOffset, 6);
  EXPECT_EQ(v0->handToView("", ' ', 1 | 2), v1);
  EXPECT_EQ(v1->pos.topLine, 17u);
  EXPECT_EQ(v1->pos.hOffset, 0);
  v0->activate(0);
  ASSERT_TRUE(v0->active);
  // Forgets the timers armed so far, so timer 1 found below belongs to this hand-over.
  viewtest::timerCalls().clear();
  EXPECT_EQ(v0->handToView("x", ' ', 0), v1);
  EXPECT_TRUE(v1->active);
  EXPECT_TRUE(timerArmed(v1, 1)) << "the search is armed";

  // No editor view is near, so the target 'y' has no receiver: handToView() returns null and
  // explains it in the sender's status text.
  EXPECT_EQ(v0->nearbyEditorView(), nullptr);
  EXPECT_EQ(v0->handToView("x", 'y', 0), nullptr);
  EXPECT_STREQ(v0->statusText, "no nearby editor found.");
}

// Help lines: a link to a chapter, one to a line, a web link, and the targets.
const std::vector<cliptest::File> kHelp = {
    {"// help",
     {"see <<this/Chapter 5*>> now", "go <<first/Chapter 1*>>", "web <<http://127.0.0.1/page>>",
      "plain text", "filler a", "filler b", "filler c", "Chapter 1: Start", "filler d",
      "Chapter 5: Links"}},
};

TEST_F(SelectTest, HelpLinksMoveTheViewOrOpenTheWeb) {
  TextView *v = open(kHelp, 1);
  ASSERT_NE(v, nullptr);
  const int32_t see = lineOf("see <<this/Chapter 5*>> now");
  const int32_t chapter5 = lineOf("Chapter 5: Links"), chapter1 = lineOf("Chapter 1: Start");
  int found = -1;
  // The last argument, 1, asks whether there is a link at this column: found becomes 1 and the
  // view stays where it is.
  EXPECT_EQ(v->followLink(see, 5, 0, &found, 1), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(v->pos.topLine, 0u) << "a probe moves nothing";
  // Column 2 is in "see", before the brackets. found goes back to 0, so a caller does not see the
  // result of the earlier probe.
  EXPECT_EQ(v->followLink(see, 2, 0, &found, 0), 3) << "beside the link";
  EXPECT_EQ(found, 0);
  EXPECT_EQ(v->followLink(lineOf("plain text"), 2, 0, &found, 0), 3);
  // The codes differ by cause: 3 for a help line without a link at the column, 2 for a line
  // outside the help text, 1 for a negative line.
  EXPECT_EQ(v->followLink(1, 2, 0, &found, 0), 2) << "a line outside the help text";
  EXPECT_EQ(v->followLink(-1, 2, 0, &found, 0), 1);

  EXPECT_EQ(v->followLink(see, 5, 0, &found, 0), 0);
  EXPECT_EQ(v->selectedLine, chapter5);
  // The target with that many text rows above it, below the header and title rows.
  EXPECT_EQ(v->firstVisibleLine() + v->otherFocusRows, chapter5);
  EXPECT_EQ(v->followLink(lineOf("go <<first/Chapter 1*>>"), 4, 0, &found, 0), 0);
  EXPECT_EQ(v->selectedLine, chapter1);
  // The "first/" link is placed by chapterFocusRows, whereas the "this/" link above used
  // otherFocusRows.
  EXPECT_EQ(v->firstVisibleLine() + v->chapterFocusRows, chapter1);

  const int32_t web = lineOf("web <<http://127.0.0.1/page>>");
  EXPECT_EQ(v->followLink(web, 6, 0, &found, 0), 0);
  // A web link starts one program with the verb "open" and passes on the text between the brackets
  // unchanged.
  ASSERT_EQ(selecttest::starts().size(), 1u);
  EXPECT_EQ(selecttest::starts()[0].verb, "open");
  EXPECT_EQ(selecttest::starts()[0].line, "http://127.0.0.1/page");

  // With the new-view flag: from a single view into a new one, then between the two.
  EXPECT_EQ(v->followLink(see, 5, 1, &found, 0), 0);
  ASSERT_EQ(viewCount, 2);
  TextView *other = viewTable[1];
  EXPECT_EQ(other->selectedLine, chapter5);
  // Both selections are cleared, so the chapter line seen afterwards can come only from the calls
  // that follow. With two views open, each one's link moves the other and no third view is made.
  other->selectedLine = -1;
  v->selectedLine = -1;
  EXPECT_EQ(other->followLink(see, 5, 1, &found, 0), 0);
  EXPECT_EQ(v->selectedLine, chapter5);
  EXPECT_EQ(v->followLink(see, 5, 1, &found, 0), 0);
  EXPECT_EQ(other->selectedLine, chapter5);
  EXPECT_EQ(viewCount, 2);
}

}  // namespace
