// Composition of a view's rows: header and title rows, hits, highlights, marks, syntax codes.
#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/config_file.h"
#include "marks/bookmarks.h"
#include "render/syntax_colouring.h"
#include "view/compose_test_support.h"
#include "view/view_messages.h"

using composetest::ComposeTest;
using composetest::snapshot;

TEST_F(ComposeTest, IntroHasEmptyRowsButItsBottomLines) {
  TextView *v = load("");
  ASSERT_TRUE(v->hasOnlyIntro());
  v->fillScreen();
  for (int32_t r = 0; r < v->rows - 2; r++) EXPECT_STREQ(v->rowText[r], "") << r;
  EXPECT_EQ(row(v->rows - 2), "find: ><");
  EXPECT_EQ(row(v->rows - 1), "path: ><");
}

TEST_F(ComposeTest, AssistanceHeaderRowsFollowTheLineHeight) {
  TextView *v = load("one\ntwo\nthree\nfour\nfive\n");
  EXPECT_EQ(v->headerRowCount(), 0);
  settingsStore.setFlag(SET_ASSIST, 1);
  v->lineHeight = 21;
  EXPECT_EQ(v->headerRowCount(), 2);
  v->pos.topLine = 1;
  v->fillScreen();
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "four") << "row r shows line top + r";
  // Without a title the title row position shows a line and takes clicks like the rows below.
  EXPECT_FALSE(v->isTextRow(1));
  EXPECT_TRUE(v->isTextRow(2));
  EXPECT_TRUE(v->isTextRow(3));
  EXPECT_FALSE(v->isTextRow(v->rows - 2));
  v->lineHeight = 22;
  EXPECT_EQ(v->headerRowCount(), 1);
  v->fillScreen();
  EXPECT_EQ(row(1), "three");
}

TEST_F(ComposeTest, TitleRulesInFilePrefixMode) {
  TextView *v = load(snapshot({{"C:\\a.txt", "alpha\nbeta\ngamma\ndelta"}}));
  ASSERT_TRUE(v->prefixMode);
  // Lines: 0 snapshot header, 1 ":file:", 2 the name, 3 alpha, 4 beta ...
  const struct {
    uint32_t top;
    bool titleShown;
    const char *row0, *row1;
  } cases[] = {{0, true, "", ":file:"},
               {1, true, "", "C:\\a.txt"},
               {2, false, "C:\\a.txt", "alpha"},
               {3, true, "C:\\a.txt", "beta"}};
  for (const auto &c : cases) {
    v->pos.topLine = c.top;
    v->fillScreen();
    EXPECT_EQ(v->titleRowShown != 0, c.titleShown) << c.top;
    EXPECT_EQ(row(0), c.row0) << c.top;
    EXPECT_EQ(row(1), c.row1) << c.top;
    EXPECT_EQ(v->rowKind[0], c.titleShown ? 1 : 0) << c.top;
  }
}

TEST_F(ComposeTest, LongTitleShowsItsLastCharacters) {
  TextView *v = load(snapshot({{"C:\\folder\\a-rather-long-name.txt", "alpha\nbeta\ngamma"}}));
  // The width loses 18 pixels before it is divided by 8: 98 - 18 = 80 gives 10 columns, so the
  // title keeps its last ten characters, "g-name.txt". At width 18 nothing is left, yet the title
  // row still counts as shown.
  v->innerWidth = 10 * 8 + 18;  // 10 columns
  v->pos.topLine = 3;
  v->fillScreen();
  EXPECT_EQ(row(0), "g-name.txt");
  v->innerWidth = 18;  // no column at all
  v->fillScreen();
  EXPECT_EQ(row(0), "");
  EXPECT_TRUE(v->titleRowShown);
}

TEST_F(ComposeTest, HitLeftOfTheOffsetIsMarkedFromCellZero) {
  TextView *v = load("foo bar foo\n");
  copyBounded(v->pos.findMask, "foo", sizeof v->pos.findMask);
  // Columns 1 and 2 of the first "foo" land in cells 0 and 1, so the hit is cut at the left edge,
  // not dropped. The second one, in columns 8 to 10, takes cells 7 to 9.
  v->pos.hOffset = 1;
  v->fillScreen();
  EXPECT_EQ(row(0), "oo bar foo");
  EXPECT_EQ(codes(0, 10), "xx     xxx");
}

TEST_F(ComposeTest, AtMost1000HitsPerLine) {
  std::string line;
  // Hit n, counted from 0, starts at column 2n. With offset 1800, hit 999 at column 1998 falls in
  // cell 198 and hit 1000 at column 2000 in cell 200, the first one past the limit.
  for (int i = 0; i < 2000; i++) line += "a ";
  TextView *v = load(line + "\n");
  copyBounded(v->pos.findMask, "a", sizeof v->pos.findMask);
  traceMode = 1;
  v->pos.hOffset = 1800;  // cells 0.. show hits 900 and on
  v->fillScreen();
  EXPECT_EQ(v->rowAttrs[0][198], 'x') << "hit 999";
  EXPECT_EQ(v->rowAttrs[0][200], ' ') << "hit 1000 is not marked";
  EXPECT_TRUE(logged("bail (2)"));
}

TEST_F(ComposeTest, WordHighlightsTakeNamedAndAutomaticColours) {
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 1);
  TextView *v = load("foo a b\n");
  StringTable *list = v->highlightList();
  for (const char *e : {"Green foo", "any a", "Pink b"}) list->addEntry(e);
  v->fillScreen();
  EXPECT_EQ(codes(0, 7), std::string("\x11\x11\x11 : ;"));
  EXPECT_FALSE(logged("wcf"));
  list->reset();
  list->addEntry("foo");
  v->fillScreen();
  EXPECT_EQ(codes(0, 4), ":::" + std::string(" "));
  EXPECT_TRUE(logged("wcf foo"));
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 0);
}

// "foo bar" with TAB marking: the blank in cell 3 is coded 'u'.
TEST_F(ComposeTest, TabMarksSurviveHitsWordsAndHighlightsOnly) {
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 1);
  int32_t delay = configFile.wordShowDelay;
  int32_t bookmarkSet = activeBookmarkSet;
  struct Case {
    const char *what;
    void (*set)(TextView *);
    char marked;  // the code of cell 2
    char blank;   // the code of cell 3
  };
  // The match in the first three cases covers cells 2 to 4, blank included, yet cell 3 keeps its
  // 'u'. The other cases, which mark a line or a range of columns, overwrite that code.
  const Case cases[] = {
      {"hit",
       [](TextView *v) {
         v->search.allowops = 1;
         copyBounded(v->pos.findMask, "o*b", sizeof v->pos.findMask);
       },
       'x', 'u'},
      {"mouse word",
       [](TextView *) {
         configFile.wordShowDelay = 100;
         hoverWordShown = 1;
         copyBounded(mouseWord, "o b", sizeof mouseWord);
       },
       '@', 'u'},
      {"highlight", [](TextView *v) { v->highlightList()->addEntry("Red o b"); }, 16, 'u'},
      {"spot line",
       [](TextView *v) {
         activeBookmarkSet = 1;
         v->pos.inUse = 1;
         v->pos.spotLine = 0;
       },
       'm', 'm'},
      {"marked line", [](TextView *v) { v->markedLine = 0; }, 'm', 'm'},
      {"selection",
       [](TextView *v) {
         v->selection.firstLine = 0;
         v->selection.firstColumn = 0;
         v->selection.lastColumn = 6;
       },
       's', 's'},
      {"marked range",
       [](TextView *v) {
         v->markedRangeLine = 0;
         v->markedFirstColumn = 1;
         v->markedLastColumn = 5;
       },
       '@', '@'},
  };
  for (const Case &c : cases) {
    TextView *v = load("foo bar\n");
    v->showTabs = 1;
    c.set(v);
    v->fillScreen();
    EXPECT_EQ(v->rowAttrs[0][2], c.marked) << c.what;
    EXPECT_EQ(v->rowAttrs[0][3], c.blank) << c.what;
    // Put back after each case, because a hover word or bookmark set left on would also mark the
    // next case's text.
    v->highlightList()->reset();
    configFile.wordShowDelay = delay;
    hoverWordShown = 0;
    mouseWord[0] = 0;
    activeBookmarkSet = bookmarkSet;
  }
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 0);
}

TEST_F(ComposeTest, FileHeadersAndSyntaxCodesOfACFile) {
  if (!keywordSets[1]) buildKeywordSets();
  TextView *v = load(snapshot({{"C:\\x.c", "#include <a.h>\nint x;"}}));
  ASSERT_EQ(syntaxHighlighting, 1);
  v->fillScreen();
  ASSERT_EQ(row(3), "#include <a.h>");
  EXPECT_EQ(codes(1, 6), "ffffff") << "the header line";
  EXPECT_EQ(codes(2, 6), "ffffff") << "the name line below it";
  EXPECT_EQ(codes(3, 8), "bbbbbbbb");
  syntaxHighlighting = 0;
  v->fillScreen();
  EXPECT_EQ(codes(3, 8), "        ") << "the syntax switch";
  syntaxHighlighting = 1;
}

TEST_F(ComposeTest, FlashLineAndFocusLine) {
  TextView *v = load("  one two  \nfocus\n");
  // The flash covers the text from its first to its last non-blank character: columns 2 to 8, with
  // the blank between the words but not the ones around them.
  v->flashLine = 0;
  v->focusLine = 1;
  v->focusLineExpiry = currentTick() + 60000;
  v->fillScreen();
  EXPECT_EQ(codes(0, 10), "  @@@@@@@ ");
  EXPECT_EQ(v->rowKind[0], 1);
  EXPECT_EQ(v->rowAttrs[1][0], 31);
  // The expiry is an absolute tick, so one tick in the past is enough. Composing the rows is what
  // clears focusLine.
  v->focusLineExpiry = currentTick() - 1;
  v->fillScreen();
  EXPECT_EQ(v->rowAttrs[1][0], ' ');
  EXPECT_EQ(v->focusLine, -1) << "an expired focus line is cleared";
}

TEST_F(ComposeTest, ColumnHitsAndTheKeptTabs) {
  TextView *v = load("a\tbx\tc\n");
  v->search.allowops = 1;
  copyBounded(v->pos.findMask, "COL2 bx", sizeof v->pos.findMask);
  // The first TAB fills cells 1 to 3 and the second cells 6 and 7; each is coded in its last cell,
  // here 3 and 7, while the hit takes 4 and 5.
  v->fillScreen();
  EXPECT_EQ(codes(0, 9), "   \txx \t ");
  copyBounded(v->pos.findMask, "bx", sizeof v->pos.findMask);
  v->fillScreen();
  EXPECT_EQ(codes(0, 9), "    xx   ") << "without a column operator the TABs are blanks";
}

TEST_F(ComposeTest, InterleavedAttributesAreReadOnlyForColourText) {
  const char *kHeader = "<interleaved-attributes-text version=\"1.0\" prefix=\"\">\n";
  // Each text line is followed by a line with one code per character. For "a", TAB, "b", "c" the
  // codes are r, g, b, b; the TAB fills cells 1 to 3, which show blanks instead of g, and the last
  // two codes go to cells 4 and 5.
  TextView *v = load(std::string(kHeader) + "a\tbc\nrgbb\nplain\nbbbbb\n");
  v->fillScreen();
  ASSERT_EQ(row(0), "a   bc");
  EXPECT_EQ(codes(0, 6), "r   bb") << "the TAB cell takes the TAB's width";
  EXPECT_EQ(codes(1, 5), "bbbbb");
  v->pos.hOffset = 4;
  v->fillScreen();
  EXPECT_EQ(codes(0, 2), "bb");
  TextView *plain = load("rr\nxx\n");
  plain->fillScreen();
  EXPECT_EQ(codes(0, 2), "  ") << "plain text has no attribute lines";
}
