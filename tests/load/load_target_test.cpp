/*
 * Checks the way of a loaded line from onSnapLine into a TextStore or a single TextBlock, and what
 * a load reports about itself: progress rows, tab size, speed, load limit and summary. The tests
 * drive global state. loadTarget says where lines go, loadState says what becomes of a header, and
 * userBreak makes the sink refuse, so a test sets these before it feeds the first line. Row texts
 * are built from plain ProgressFigures without a view, while onLoadProgress is tested with a
 * FakeView. Tests that depend on time install a FakeClock first and move it by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/archive_entry.h"
#include "files/files_test_support.h"
#include "files/walk_checks.h"
#include "load_test_support.h"
#include "text/snapshot_format.h"
#include "text/text_block.h"
#include "text/text_speed.h"

using namespace loadtest;
using Strings = std::vector<std::string>;

namespace {

// A stored line ends in a blank where its line end was, so the expected header line carries one
// too.
const std::string kHeader = std::string(kDefaultSnapHeader) + " ";

// A length of 0 lets the sink measure the text itself, so these texts cannot hold a NUL. The
// return codes are dropped: a refused line shows only when the caller compares the store.
void feed(const Strings &texts) {
  for (const std::string &t : texts) onSnapLine(t.c_str(), 0, 0);
}

}  // namespace

// The first line decides the header. As "abc" is none, the default header and an empty line go in
// before it, all three in one block because no file header has come, and the state moves on to
// LOAD_PASS.
TEST_F(LoadTest, FreshLoadWithoutHeaderGetsTheDefaultHeaderBlock) {
  loadTarget.store = newStore();
  EXPECT_EQ(onSnapLine("abc", 0, 0), 0);
  EXPECT_EQ(loadState, LOAD_PASS);
  EXPECT_EQ(lines(store_.get()), (Strings{kHeader, "", "abc "}));
  EXPECT_EQ(store_->blockCount(), 1);
}

// The header given here takes the place of the default one. The ":file:" line opens block 1, and
// the line behind it becomes the block's file name, without the blank that the stored line ends
// in.
TEST_F(LoadTest, FreshLoadKeepsASnapshotHeaderAsItComes) {
  loadTarget.store = newStore();
  feed({":snapfile zmt,1.0.7,lprefix=:file:\n", ":file:\n", "a.txt\n", "one\n", "\n"});
  EXPECT_EQ(lines(store_.get()),
            (Strings{":snapfile zmt,1.0.7,lprefix=:file: ", ":file: ", "a.txt ", "one ", " "}));
  ASSERT_EQ(store_->blockCount(), 2);
  EXPECT_STREQ(store_->blockAt(1)->fileName(), "a.txt");
}

TEST_F(LoadTest, LineEndsOfTheSink) {
  // CR becomes the blank; LF gets one before it; the flag adds an LF; a long text is cut.
  struct Case {
    std::string text;
    int flag;
    Strings lines;
  } cases[] = {
      {"cr\r", 0, {"cr "}},
      {"lf\n", 0, {"lf "}},
      {"flag", 1, {"flag "}},
      {"", 1, {" "}},
      {std::string(5000, 'x'), 0, {std::string(4096, 'x') + " "}},
  };
  for (const Case &c : cases) {
    reset();
    loadTarget.store = newStore();
    // In LOAD_PASS no default header is put in front, so the store holds just the one line of the
    // case.
    loadState = LOAD_PASS;
    onSnapLine(c.text.c_str(), (int)c.text.size(), c.flag);
    EXPECT_EQ(lines(store_.get()), c.lines) << c.text.substr(0, 10);
  }
}

// Inside a file the store takes each line as a block target does (which copies it into a line
// of its own first): the same bytes, the same line ends.
TEST_F(LoadTest, TheStoreTakesEveryLineAsABlockTargetDoes) {
  // Each text goes through both targets and the raw bytes are compared, so a difference in
  // cutting, blanks or line ends shows up. The lengths of 5000 and 4096 lie at and beyond the
  // place where long text is cut.
  struct Case {
    std::string text;
    int flag;
  } cases[] = {
      {"cr\r", 0},     {"cr\r", 1},       {"lf\n", 0},  {"lf\n", 1},   {"flag", 1},
      {"plain", 0},    {"", 1},           {"\r", 0},    {"\n", 0},     {"ends blank ", 0},
      {":fi", 0},      {":file:x\n", 0},  {std::string("a\0b\n", 4), 0},
      // The prefix is ":file: ": the first ends in the blank the store adds.
      {":file:\n", 0}, {":file: x\n", 0},
      {std::string(5000, 'x'), 0},        {std::string(4095, 'y') + "\n", 1},
  };
  for (const Case &c : cases) {
    reset();
    TextStore *store = newStore();
    loadTarget.store = store;
    feed({":snapfile zmt,1.0.7,lprefix=:file:\n", ":file:\n", "a.txt\n"});
    // The length is passed along because one case has a NUL in the middle, where a length measured
    // up to the terminator would stop after the "a".
    int length = static_cast<int>(c.text.size());
    EXPECT_EQ(onSnapLine(c.text.data(), length, c.flag), 0);
    TextBlock *last = store->blockAt(store->blockCount() - 1);
    std::string stored(last->text, static_cast<size_t>(last->length));

    TextBlock block(store);
    block.openForAdding();
    // Starting from an empty LoadTarget drops the store, so that the block is the only target of
    // the second call.
    loadTarget = LoadTarget();
    loadTarget.block = &block;
    EXPECT_EQ(onSnapLine(c.text.data(), length, c.flag), 0);
    std::string expected(block.text, static_cast<size_t>(block.length));
    // A header line opens a block of its own.
    bool header = c.text == ":file:\n" || c.text == ":file: x\n";
    // The store's last block already holds the header and name lines fed above, which the lone
    // block never got. They make the line count 2 + 1 = 3, while a header line starts a new block
    // and is its only line.
    if (!header) expected = ":file: \na.txt \n" + expected;
    EXPECT_EQ(stored, expected) << c.text.substr(0, 12);
    EXPECT_EQ(last->lineCount, header ? 1 : 3) << c.text.substr(0, 12);
  }
}

// LOAD_APPEND drops the second header and the three blank lines behind it, up to the ":file:" line
// that switches to LOAD_PASS. The blank line after "b.txt" comes later and is therefore kept. The
// three blocks are the first header, a.txt and b.txt.
TEST_F(LoadTest, AppendDropsTheHeaderAndTheBlankLinesBehindIt) {
  loadTarget.store = newStore();
  feed({":snapfile zmt,1.0.7,lprefix=:file:\n", ":file:\n", "a.txt\n", "one\n"});
  loadState = LOAD_APPEND;
  feed({":snapfile zmt,1.0.7,lprefix=:file:\n", " \n", "\n", "\t\n", ":file:\n", "b.txt\n",
        "\n", "two\n"});
  EXPECT_EQ(loadState, LOAD_PASS);
  EXPECT_EQ(lines(store_.get()),
            (Strings{":snapfile zmt,1.0.7,lprefix=:file: ", ":file: ", "a.txt ", "one ",
                     ":file: ", "b.txt ", " ", "two "}));
  EXPECT_EQ(store_->blockCount(), 3);
}

// The first line that is neither header nor blank ends the append state and is itself stored, so
// no text is lost when the appended input has no header.
TEST_F(LoadTest, AppendPassesATextThatIsNoHeader) {
  loadTarget.store = newStore();
  loadState = LOAD_APPEND;
  feed({"plain\n"});
  EXPECT_EQ(loadState, LOAD_PASS);
  EXPECT_EQ(lines(store_.get()), (Strings{"plain "}));
}

// A missing target and a user break both give 19, but only the missing target is logged as an
// error. The break is tested with a valid store, which has to stay without blocks.
TEST_F(LoadTest, SinkWithoutTargetOrAfterABreakStops) {
  EXPECT_EQ(onSnapLine("abc", 0, 0), 19);
  EXPECT_TRUE(logged("missing load target"));
  loadTarget.store = newStore();
  userBreak = 1;
  EXPECT_EQ(onSnapLine("abc", 0, 0), 19);
  EXPECT_EQ(store_->blockCount(), 0);
}

// The 9 comes from the block and reaches the caller unchanged, so it can be told from the 19 that
// the sink returns for its own reasons.
TEST_F(LoadTest, SinkRefusalIsPassedOn) {
  loadTarget.block = new TextBlock(newStore());  // a block that was never opened for adding
  EXPECT_EQ(onSnapLine("abc", 0, 0), 9);
  delete loadTarget.block;
}

TEST_F(LoadTest, LoadFileIntoAStoreAndIntoABlock) {
  texttest::TempFile file("lf.txt", "first\nsecond\n");
  TextStore *store = newStore();
  loadTarget.store = store;
  int64_t lineCount = 0, bytes = 0;
  EXPECT_EQ(onLoadFile(file.path(), &lineCount, &bytes), 0);
  EXPECT_EQ(loadState, LOAD_PASS);
  store->finish();
  ASSERT_EQ(store->blockCount(), 2);
  EXPECT_STREQ(store->line(0), kHeader.c_str());
  EXPECT_STREQ(store->blockAt(1)->fileName(), file.path());
  EXPECT_EQ(lineCount, store->blockAt(1)->lineCount);
  EXPECT_GT(bytes, 0);

  TextBlock block(store);
  loadTarget = LoadTarget();
  loadTarget.block = &block;
  EXPECT_EQ(onLoadFile(file.path(), &lineCount, &bytes), 0);
  EXPECT_STREQ(block.fileName(), file.path());
  EXPECT_STREQ(block.line(2), "first ");
  EXPECT_STREQ(block.line(3), "second ");
  EXPECT_EQ(lineCount, block.lineCount);

  loadTarget = LoadTarget();
  EXPECT_EQ(onLoadFile(file.path(), &lineCount, &bytes), 19);
  EXPECT_TRUE(logged("missing load target"));
  userBreak = 1;
  loadTarget.block = &block;
  EXPECT_EQ(onLoadFile(file.path(), &lineCount, &bytes), 19);
  // The block is a local of this test, so the global target must let go of its address before the
  // block is destroyed.
  loadTarget = LoadTarget();
}

// ---- progress rows

namespace {

ProgressRows rowsOf(const ProgressFigures &f) {
  ProgressRows rows;
  buildProgressRows(f, &rows);
  return rows;
}

// The result points into rows, which must outlive it. A nullptr means that no such row was built.
const ProgressRow *rowAt(const ProgressRows &rows, int32_t row) {
  for (const ProgressRow &r : rows.rows)
    if (r.row == row) return &r;
  return nullptr;
}

// The middle row of 40 puts the count row at row 20, and the row numbers expected in the tests
// below depend on it. Fields not set here keep their defaults, so a test switches on only what it
// checks.
ProgressFigures figures(int32_t files, int64_t lines, int32_t mb) {
  ProgressFigures f;
  f.files = f.filesShown = files;
  f.lines = lines;
  f.megabytes = mb;
  f.middleRow = 40;
  return f;
}

}  // namespace

// The row leaves out the line count when it is 0, and it takes the number of files from
// filesShown: the last case has 0 files but shows 17.
TEST_F(LoadTest, CountRowTexts) {
  struct Case {
    ProgressFigures f;
    std::string text;
  };
  ProgressFigures noLines = figures(3, 0, 2);
  ProgressFigures withLines = figures(3, 1200, 2);
  ProgressFigures skipped = withLines;
  skipped.skipped = 2;
  skipped.skippedExtensions = "exe  dll       ";
  ProgressFigures shown = figures(0, 20000, 5);
  shown.filesShown = 17;
  Case cases[] = {
      {noLines, "          loading 3 files, 2 mb."},
      {withLines, "          loading 3 files, 1200 lines, 2 mb."},
      {skipped,
       "          loading 3 files, 1200 lines, 2 mb.     2 binary files skipped (exe  dll       )."},
      {shown, "          loading 17 files, 20000 lines, 5 mb."},
  };
  for (const Case &c : cases) {
    ProgressRows rows = rowsOf(c.f);
    const ProgressRow *row = rowAt(rows, 20);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text, c.text);
    // 120 plain attributes, and 50 highlighted ones from six characters behind the first ".".
    size_t at = c.text.find('.') + 6;
    // In the skipped case the "." is at index 43, so the highlight starts at 49, exactly on the
    // "2" of "2 binary files skipped". Its end at 99 stays below 120, which therefore remains the
    // length.
    EXPECT_EQ(row->attrs.substr(0, at), std::string(at, '2'));
    EXPECT_EQ(row->attrs.substr(at, 50), std::string(50, 'g'));
    EXPECT_EQ(row->attrs.size(), std::max<size_t>(120, at + 50));
  }
}

// One km in 10 seconds is 0.1 km a second, thus 360 kmh or 224 mph. Ten km in the same time would
// be 3600 kmh, and there the row gives mach instead: 1 km a second divided by 0.343 is 2.9, the
// same for km and miles.
TEST_F(LoadTest, SpeedRowInKmMilesAndMach) {
  // 10 seconds; 275,591 lines are 1 km of paper.
  struct Case {
    int64_t lines;
    bool miles;
    std::string text;
  } cases[] = {
      {275591, false, "          1.0 km, 10 seconds, 360 kmh"},
      {275591, true, "          0.6 miles, 10 seconds, 224 mph"},
      {2755906, false, "          10.0 km, 10 seconds, mach 2.9"},
      {2755906, true, "          6.2 miles, 10 seconds, mach 2.9"},
  };
  for (const Case &c : cases) {
    ProgressFigures f = figures(1, c.lines, 1);
    f.showSpeed = f.speedDue = true;
    f.miles = c.miles;
    f.elapsedMs = 10000;
    ProgressRows rows = rowsOf(f);
    const ProgressRow *row = rowAt(rows, 22);
    ASSERT_TRUE(row) << c.text;
    EXPECT_EQ(row->text, c.text);
    EXPECT_EQ(row->attrs, std::string(200, 'g'));
  }
  ProgressFigures f = figures(1, 100, 1);
  f.showSpeed = true;
  EXPECT_FALSE(rowAt(rowsOf(f), 22));  // the same second as the last row
}

TEST_F(LoadTest, RootAndFilterRowsMoveTheFileRow) {
  ProgressFigures f = figures(1, 10, 1);
  f.rootPath = "C:\\one";
  f.fileFilter = ".txt !.bak";
  f.dirFilter = "*src";
  f.fileName = "C:\\one\\a.txt";
  f.openedMs = 5000;
  ProgressRows rows = rowsOf(f);
  // The 24 places in "g" are the ten leading blanks and the 14 characters of the label with its
  // colon. The three labels are padded to one length, so the same attributes fit each row.
  const std::string attrs = std::string(24, 'g') + std::string(200, '8');
  ASSERT_TRUE(rowAt(rows, 22));
  EXPECT_EQ(rowAt(rows, 22)->text, "          root   folder: C:\\one");
  EXPECT_EQ(rowAt(rows, 23)->text, "          file   filter: .txt !.bak");
  EXPECT_EQ(rowAt(rows, 24)->text, "          subdir filter: *src");
  EXPECT_EQ(rowAt(rows, 24)->attrs, attrs);
  // Two rows less for the folder display, which starts behind one spare row.
  EXPECT_EQ(rows.width, 34);
  ASSERT_TRUE(rowAt(rows, 26));
  EXPECT_EQ(rowAt(rows, 26)->text, "          C:\\one\\a.txt");
  EXPECT_EQ(rowAt(rows, 26)->attrs, std::string(790, 'g'));

  // Without the three rows the folder display gets its two rows back, and the file row moves with
  // folderRow alone.
  f.rootPath = f.fileFilter = f.dirFilter = nullptr;
  f.folderRow = 3;
  rows = rowsOf(f);
  EXPECT_EQ(rows.width, 36);
  ASSERT_TRUE(rowAt(rows, 25));  // 20 + 1 + 1 + the rotating row
  EXPECT_TRUE(rows.folderWritten);
}

TEST_F(LoadTest, FileRowShortensLongNamesAndShowsOnlyTheFolderAtFirst) {
  // The name has 136 characters. Its last 97 begin inside the run of "d", so the text is cut again
  // at the next backslash and starts with a whole folder name.
  std::string deep = "C:\\" + std::string(120, 'd') + "\\sub\\leaf.txt";
  ProgressFigures f = figures(1, 10, 1);
  f.fileName = deep.c_str();
  f.openedMs = 5000;
  ProgressRows rows = rowsOf(f);
  ASSERT_TRUE(rows.folderWritten);
  // The last 97 characters, from the first backslash in them.
  EXPECT_EQ(rows.folderText, "          ...\\sub\\leaf.txt");

  // Here the last 97 characters hold no backslash, so there is nothing to align to and all 97 are
  // shown.
  std::string name = "C:\\" + std::string(150, 'n');
  f.fileName = name.c_str();
  EXPECT_EQ(rowsOf(f).folderText, "          ..." + std::string(97, 'n'));

  // A wide frame shows more.
  f.charWidth = 8;
  // 1600 pixels at 8 a character give 200 columns, enough for the 153 characters of the name and
  // the ten blanks before it.
  f.frameWidth = 1600;
  EXPECT_EQ(rowsOf(f).folderText, "          C:\\" + std::string(150, 'n'));

  f = figures(1, 10, 1);
  // Only 200 ms after the opening the file name is left off. The limit of 16 counts the ten
  // leading blanks: the last separator is at 24 here, so the name is cut there, while in
  // "C:\file.txt" it is at 12 and the text stays whole.
  f.fileName = "C:\\data\\folder\\file.txt";
  f.openedMs = 200;
  EXPECT_EQ(rowsOf(f).folderText, "          C:\\data\\folder");
  // A separator within the first 16 characters stays.
  f.fileName = "C:\\file.txt";
  EXPECT_EQ(rowsOf(f).folderText, "          C:\\file.txt");

  // An unchanged text is not written again.
  f.lastFolder = "          C:\\file.txt";
  EXPECT_FALSE(rowsOf(f).folderWritten);
}

TEST_F(LoadTest, ProgressFillsTheViewAndCountsTheStoreBlocks) {
  FakeView view;
  view.install();
  armLoadTimers();
  resetLoadStats(0);
  loadTarget.store = newStore();
  loadState = LOAD_PASS;
  feed({":snapfile zmt,1.0.7,lprefix=:file:\n"});
  for (int i = 0; i < 5; i++) feed({":file:\n", "f" + std::to_string(i) + ".txt\n"});
  // With 0 files reported, the row shows the store's block count instead: the header block and
  // five files make 6. loadedFiles still keeps the reported 0.
  EXPECT_EQ(onLoadProgress(nullptr, 0, 20000, 3, 0, ""), 0);
  EXPECT_EQ(view.rows[20], "          loading 6 files, 20000 lines, 3 mb.");
  EXPECT_EQ(loadedFiles, 0);
  EXPECT_EQ(loadedLines, 20000);
  EXPECT_EQ(view.redraws, 1);

  // Rows are rebuilt at most every 100 ms.
  texttest::FakeClock clock;
  progressInterval.setInterval(100);
  onLoadProgress(nullptr, 4, 300, 3, 0, "");
  // No time has passed on the fake clock since the call before, so these figures do not reach the
  // row until the clock has moved by 100 ms.
  onLoadProgress(nullptr, 5, 400, 3, 0, "");
  EXPECT_EQ(view.rows[20], "          loading 4 files, 300 lines, 3 mb.");
  clock.advance(100);
  onLoadProgress(nullptr, 5, 400, 3, 0, "");
  EXPECT_EQ(view.rows[20], "          loading 5 files, 400 lines, 3 mb.");

  // A single reload records its figures but writes no rows. The clock is moved on first, so that
  // the interval cannot be what keeps the rows empty.
  singleReload = 1;
  view.rows.clear();
  clock.advance(100);
  EXPECT_EQ(onLoadProgress(nullptr, 9, 900, 3, 0, ""), 0);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(loadedFiles, 9);
  singleReload = 0;
  userBreak = 1;
  EXPECT_EQ(onLoadProgress(nullptr, 9, 900, 3, 0, ""), 19);
}

// ---- statistics

TEST_F(LoadTest, TabSizeFromTheIndents) {
  // An indent counts for each candidate size that divides it, and a size takes the lead only with
  // more counts than the best so far. In the fourth case 3, 6 and 6 give size 3 three counts, and
  // the four indents of 5 then pass it with 4. Without any count the result is 3.
  struct Case {
    std::vector<int> indents;
    int32_t result;
  } cases[] = {
      {{8, 8, 0, 8}, 4},     // counted first for 4; 8 only ties
      {{7, 14, 7}, 3},       // 7 is no tab size
      {{0, 0}, 3},           // no indent at all
      {{3, 6, 6, 5, 5, 5, 5}, 5},
      {{6, 6, 6}, 3},        // 3 divides 6 first
  };
  for (const Case &c : cases) {
    TabSizeDetector d;
    for (int n : c.indents) d.feed((std::string(n, ' ') + "x").c_str());
    EXPECT_EQ(d.result(), c.result) << c.indents.size();
    EXPECT_EQ(d.lineCount(), (int64_t)c.indents.size());
  }
  TabSizeDetector d;
  d.feed((std::string(70, ' ') + "x").c_str());
  EXPECT_EQ(d.histogram[60], 1);  // counting stops at 60
  EXPECT_EQ(d.best, 3);           // 60: 3 comes first
  // Setting the count by hand saves feeding a million lines. A line that comes at 1,000,000 is
  // still taken; at 1,000,001 the detector takes no more, so the last line changes neither the
  // line count nor counts[4].
  d.scanned = 1000000;
  d.feed("    x");
  EXPECT_EQ(d.lineCount(), 1000001);
  d.feed("    x");
  EXPECT_EQ(d.lineCount(), 1000001);
  EXPECT_EQ(d.counts[4], 2);  // the 60 blanks and the 4
}

TEST_F(LoadTest, SinkFeedsTheDetectorUnlessTheTabSizeIsFixed) {
  loadTarget.store = newStore();
  loadState = LOAD_PASS;
  onSnapLine("    x", 0, 0);
  EXPECT_EQ(tabSizeDetector.lineCount(), 1);
  fixedTabSize = 4;
  onSnapLine("    x", 0, 0);
  EXPECT_EQ(tabSizeDetector.lineCount(), 1);
}

TEST_F(LoadTest, LoadShowBufferTakesPrintableTextAndFoldsLineBreaks) {
  LoadShowBuffer b;
  EXPECT_EQ(b.text[0], ' ');
  EXPECT_EQ(b.text[LoadShowBuffer::kSize - 1], ' ');
  // The literal is split behind \x01 because the "d" would otherwise be read as a further hex
  // digit. CR, LF and tab in a row become one blank, and the control character is dropped.
  b.append("ab\r\n\tc\x01" "d\n", -1);
  EXPECT_EQ(std::string(b.text, b.fill), "ab cd ");
  b.append("xyz", 2);
  EXPECT_EQ(std::string(b.text, b.fill), "ab cd xy");
  // skip counts whole calls of append, not characters: "one" and "two" are dropped, and "3" is
  // taken once it has reached 0.
  b.skip = 2;
  b.append("one", -1);
  b.append("two", -1);
  b.append("3", -1);
  EXPECT_EQ(std::string(b.text, b.fill), "ab cd xy3");
  EXPECT_EQ(b.skip, 0);

  // It fills up to 99,999 characters, then takes nothing more.
  std::string big(70000, 'q');
  b.append(big.c_str(), -1);
  b.append(big.c_str(), -1);
  EXPECT_EQ(b.fill, LoadShowBuffer::kSize - 1);
  b.append("more", -1);
  EXPECT_EQ(b.fill, LoadShowBuffer::kSize - 1);

  // The width is both input and output. Slice 999 covers 99900 to 99999 and just fits; slice 1000
  // gives the start of the buffer with width 0, so a caller has to set the width again before the
  // next call.
  int32_t width = 100;
  EXPECT_EQ(b.slice(3, &width), b.text + 300);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(b.slice(999, &width), b.text + 99900);
  EXPECT_EQ(b.slice(1000, &width), b.text);  // would pass the end
  EXPECT_EQ(width, 0);
}

TEST_F(LoadTest, SinkFeedsTheShowBufferWithTheTextAsReceived) {
  loadTarget.store = newStore();
  loadState = LOAD_PASS;
  onSnapLine("shown\n", 0, 0);
  EXPECT_EQ(std::string(loadShowBuffer.text, loadShowBuffer.fill), "shown ");
}

// The figures first get values that differ from those after a reset, so one that the reset passed
// over would show. The load number starts again at 1 as well.
TEST_F(LoadTest, ResetLoadStatsKeepsTheConfirmation) {
  texttest::FakeClock clock(50000);
  loadedFiles = 4;
  loadedLines = 40;
  loadLimitStop = 1;
  loadLimitConfirmed = 1;
  loadStopTick = 7;
  loadedBytes = 99;
  strcpy(lastFolderText, "old");
  EXPECT_EQ(nextLoadNumber(), 1);
  EXPECT_EQ(nextLoadNumber(), 2);
  resetLoadStats(3);
  EXPECT_EQ(loadedFiles, 0);
  EXPECT_EQ(loadedLines, 0);
  EXPECT_EQ(loadLimitStop, 0);
  EXPECT_EQ(loadLimitConfirmed, 1);
  EXPECT_EQ(loadStopTick, 0);
  EXPECT_EQ(loadedBytes, 0);
  EXPECT_STREQ(lastFolderText, "");
  EXPECT_EQ(loadStartTick, 50000);
  EXPECT_EQ(loadShowBuffer.mode, 3);
  EXPECT_EQ(loadShowBuffer.startTick, 50000);
  EXPECT_EQ(nextLoadNumber(), 1);
  clock.advance(1234);
  EXPECT_EQ(loadShowBuffer.elapsed(), 1234);
}

TEST_F(LoadTest, TextDistanceAndSpeed) {
  double km = 0, kmh = 0, miles = 0, mph = 0, mach = 0;
  textDistance(700000, &km, &miles);
  EXPECT_DOUBLE_EQ(km, 2.54);
  EXPECT_DOUBLE_EQ(miles, 2.54 / 1.609344);
  // 2000 ms make 1800 such spans in an hour, hence the factor. Mach divides the km of one second,
  // 2.54 / 2, by 0.343.
  textSpeed(700000, 2000, &km, &kmh, &miles, &mph, &mach);
  EXPECT_DOUBLE_EQ(kmh, 2.54 * 1800);
  EXPECT_DOUBLE_EQ(mph, 2.54 / 1.609344 * 1800);
  EXPECT_DOUBLE_EQ(mach, 2.54 / 2 / 0.343);
  // With no time elapsed the distance is still given and the speeds are set to 0, which avoids a
  // division by zero. The variables hold the earlier speeds, so the zeros prove that they are
  // written.
  textSpeed(700000, 0, &km, &kmh, &miles, &mph, &mach);
  EXPECT_DOUBLE_EQ(km, 2.54);
  EXPECT_EQ(kmh, 0);
  EXPECT_EQ(mph, 0);
  EXPECT_EQ(mach, 0);
}

// ---- small helpers

TEST_F(LoadTest, NetUrlsAndFileSetLines) {
  EXPECT_TRUE(isNetUrl("http://host/x"));
  EXPECT_TRUE(isNetUrl("ftp://host"));
  EXPECT_FALSE(isNetUrl("https://host"));
  EXPECT_FALSE(isNetUrl("C:\\http://"));
  EXPECT_FALSE(isNetUrl(nullptr));

  // Kind 0 is logged without a tag, odd kinds as blue, even ones as notes, and kind 7 not at all.
  // Six more messages follow "line0", which is then found in slot 6.
  for (int kind = 0; kind <= 7; kind++) describeFileSetLine(kind, ("line" + std::to_string(kind)).c_str());
  EXPECT_STREQ(messageRing[6], "line0");
  for (int kind : {1, 3, 5}) EXPECT_TRUE(logged("[blue] line" + std::to_string(kind)));
  for (int kind : {2, 4, 6}) EXPECT_TRUE(logged("[note] line" + std::to_string(kind)));
  EXPECT_FALSE(logged("line7"));
}

TEST_F(LoadTest, ClassifyLinesCountsHeadersAndMarksSections) {
  const char *text[] = {":snapfile zmt,1.0.7,lprefix=:file:", "intro", ":file: ", "a.txt",
                        "x", ":file: ", "b.txt", "y"};
  uint8_t families[8];
  // The array and same start with values other than the expected ones, so the zeros below show
  // that classifyLines wrote them.
  memset(families, 0xff, sizeof families);
  char prefix[20];
  uint8_t mode = 0, same = 1;
  EXPECT_EQ(classifyLines(text, families, 8, prefix, sizeof prefix, &mode, &same), 2);
  EXPECT_STREQ(prefix, ":file:");
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(same, 0);
  for (uint8_t f : families) EXPECT_EQ(f, 0);  // no syntax families are known yet

  // The prefix comes from the header in the first line. Without one it is empty, and the ":file:"
  // line does not count as a file.
  const char *plain[] = {"no header", ":file:"};
  EXPECT_EQ(classifyLines(plain, families, 2, prefix, sizeof prefix, &mode, &same), 0);
  EXPECT_STREQ(prefix, "");
}

TEST_F(LoadTest, FileSizeByOpen) {
  texttest::TempFile file("size.bin", std::string(12345, 'z'));
  EXPECT_EQ(fileSizeByOpen(file.path()), 12345);
  // A missing file gives -1, which keeps it apart from an empty one.
  EXPECT_EQ(fileSizeByOpen((std::string(file.path()) + ".missing").c_str()), -1);
}

// ---- load limit and summary

namespace {

struct BoxRecord {
  int asked = 0;
  std::string caption, text;
  unsigned flags = 0;
  int answer = ANSWER_YES;
};
// The hook is a plain function and can carry no state, so question and answer pass through this
// global. Each test assigns a fresh record first, which sets the count of questions back to 0.
BoxRecord box;

int answerBox(const char *text, const char *caption, unsigned flags) {
  box.asked++;
  box.caption = caption;
  box.text = text;
  box.flags = flags;
  return box.answer;
}

}  // namespace

TEST_F(LoadTest, LoadLimitIsAskedOnceAtTheFirstReportOfTheLimit) {
  configFile.maxLoad = 200;
  box = BoxRecord();
  messageBoxHook = answerBox;
  EXPECT_EQ(onLoadProgress(nullptr, 10, 100, 199, 0, ""), 0);
  EXPECT_EQ(box.asked, 0);
  EXPECT_EQ(onLoadProgress(nullptr, 11, 200, 200, 0, ""), 0);
  EXPECT_EQ(box.asked, 1);
  EXPECT_EQ(box.caption, "LOAD LIMIT REACHED");
  EXPECT_EQ(box.text,
            "file tree load limit of 200 mbytes reached.\n\nclick YES to continue, or NO to stop "
            "loading.\n\nto change the load limit permanently,\nset configuration file entry "
            "\"maxload\".\n\ndo you want to continue loading?");
  // Only the low four bits, which select the buttons, are compared; other flags of the box may
  // change freely.
  EXPECT_EQ(box.flags & 0xF, (unsigned)BOX_YESNO);
  EXPECT_EQ(loadLimitConfirmed, 1);
  // After YES never again in this run, also after the statistics were reset.
  resetLoadStats(0);
  // 5000 is far above the limit of 200, so only the kept confirmation can prevent a second
  // question.
  EXPECT_EQ(askLoadLimit(5000), 0);
  EXPECT_EQ(box.asked, 1);
  EXPECT_EQ(userBreak, 0);
}

TEST_F(LoadTest, NoAtTheLoadLimitStopsAndTheSummaryMeasuresUpToTheAnswer) {
  texttest::FakeClock clock;
  configFile.maxLoad = 200;
  box = BoxRecord();
  box.answer = ANSWER_NO;
  messageBoxHook = answerBox;
  resetLoadStats(0);
  clock.advance(700);
  EXPECT_EQ(onLoadProgress(nullptr, 3, 9000, 250, 0, ""), 19);
  EXPECT_EQ(box.asked, 1);
  EXPECT_EQ(userBreak, 1);
  EXPECT_EQ(loadLimitStop, 1);
  EXPECT_EQ(loadLimitConfirmed, 0);
  // The time after the answer must not count: the summary gives 700 msec and not 5700.
  clock.advance(5000);
  reportLoadSummary();
  EXPECT_TRUE(logged("loaded 3 files, 9000 lines, 700 msec."));
}

TEST_F(LoadTest, SummaryLinesWithTheDiagnosticsOncePerRun) {
  texttest::FakeClock clock;
  mainText.addText(":snapfile zmt,1.0.7,lprefix=:file:\n:file:\na\nx\n\n:file:\nb\ny\nz\n\n");
  mainText.finish();
  resetLoadStats(0);
  onLoadProgress(nullptr, 3, 275591, 1, 0, "");
  clock.advance(10000);
  // The indents are 0, 4 and 8. Size 4 divides both 4 and 8 and gets 2 counts, size 8 gets 1, and
  // the indent of 0 counts for none.
  for (const char *line : {"x", "    x", "        x"}) tabSizeDetector.feed(line);
  archiveExtractMs = 12;
  summaryFirst = 1;
  reportLoadSummary();
  EXPECT_TRUE(logged("loaded 3 files, 275591 lines, 10000 msec."));
  EXPECT_TRUE(logged("1.0 km, 360 kmh, mach 0.3"));
  EXPECT_TRUE(logged("total 2 files, " + std::to_string(mainText.textLineCount()) + " lines, 0 mb."));
  EXPECT_TRUE(logged("zip entry load time 12 msec"));
  EXPECT_TRUE(logged("indent scan over 4 lines:"));
  EXPECT_TRUE(logged("3=0 4=2 5=0 8=1"));

  clearMessageRing();
  settingsStore.setFlag(SET_SHOWMILES, 1);
  // summaryFirst is not set again before this report, so the extract time and the indent scan are
  // left out although their figures are still there.
  reportLoadSummary();
  EXPECT_TRUE(logged("0.6 miles, 224 mph, mach 0.3"));
  EXPECT_FALSE(logged("zip entry load time"));
  EXPECT_FALSE(logged("indent scan"));

  clearMessageRing();
  settingsStore.setFlag(SET_SHOWSPEED, 0);
  // The diagnostics are due again here, so their absence now comes from fastLoad and an extract
  // time of 0.
  summaryFirst = 1;
  configFile.fastLoad = 1;
  archiveExtractMs = 0;
  reportLoadSummary();
  EXPECT_TRUE(logged("loaded 3 files"));
  EXPECT_FALSE(logged("miles"));
  EXPECT_FALSE(logged("zip entry load time"));
  EXPECT_FALSE(logged("indent scan"));
  settingsStore.init();
}

// What a load left out gets one line a kind at its end, and no line when there was none.
TEST_F(LoadTest, TheSummaryCountsWhatTheLoadLeftOutByKind) {
  mainText.finish();
  resetLoadStats(0);
  reportLoadSummary();
  EXPECT_FALSE(logged("archives not opened"));
  EXPECT_FALSE(logged("could not be read"));
  loadOmissions.archives = 2104;
  loadOmissions.folders = 3;
  loadOmissions.names = 2;
  loadOmissions.nameReason = unopenableNameReason("??.txt");
  loadOmissions.vanished = 20000;
  // Emptying the ring makes sure that the lines found below come from the second report.
  clearMessageRing();
  reportLoadSummary();
  EXPECT_TRUE(logged("2104 archives not opened: give -arc, or set loadzips, to load their files"));
  EXPECT_TRUE(logged("3 folders could not be read"));
  EXPECT_TRUE(logged("2 files not loaded: their names hold characters that the code page cannot represent"));
  EXPECT_TRUE(logged("20000 files were deleted while the load ran"));
  resetLoadStats(0);
  EXPECT_EQ(loadOmissions.vanished.load(), 0);
}

