/*
 * Runs the snapshot loader on small files of a temporary tree and compares, call by call, what
 * reaches the line sink. A test writes a file with a fixed time, installs a SinkCapture, runs
 * snapPath and reads the recorded calls: a header line, a name line, the content and, for most
 * loaded files, an empty closing line. Hooks, load flags and scan counters are globals that the
 * fixture resets around each test, so blocks inside one test have to undo or restart them
 * themselves. A new SinkCapture drops the calls of the one before.
 */
#include "files/snapshot_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/file_set.h"
#include "files/tree_walk.h"
#include "files_test_support.h"
#include "snap_test_support.h"

namespace {

using filetest::TempTree;
using fstest::Strings;
using snaptest::LoaderTest;
using snaptest::SinkCall;
using snaptest::SinkCapture;

constexpr int64_t kStamp = 1600000000;

class SnapFile : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // Tests compare whole header lines, so the attribute mask is set again for each of them; one
    // test below changes it.
    setSnapAttrMask(0xffff);
  }
  // A file of the tree with a fixed time.
  std::string file(const std::string &name, const std::string &bytes) {
    std::string p = tree.file(name, bytes);
    // The header carries the modification time, so without a fixed one no expected header could be
    // written down.
    TempTree::setWriteTime(p, kStamp);
    return p;
  }
  // What the sink got: the header and the name line, then the rest.
  static std::vector<SinkCall> body() {
    std::vector<SinkCall> all = SinkCapture::calls();
    // With fewer than two calls there is no header and name to cut off; they are returned as they
    // are, so a failed comparison still shows them.
    if (all.size() < 2) return all;
    return std::vector<SinkCall>(all.begin() + 2, all.end());
  }
  // SinkCall has no comparison operator, while pairs of text and flag can be compared and printed
  // by the test macros.
  static std::vector<std::pair<std::string, int>> pairs(const std::vector<SinkCall> &calls) {
    std::vector<std::pair<std::string, int>> out;
    for (const SinkCall &c : calls) out.push_back({c.text, c.flag});
    return out;
  }
  using Pairs = std::vector<std::pair<std::string, int>>;

  TempTree tree;
};

TEST_F(SnapFile, ATextFileBecomesOneSection) {
  const std::string text = "line 1\r\nline 2\nline 3";
  std::string p = file("three.txt", text);
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  auto &calls = SinkCapture::calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].text, header(kStamp, (int64_t)text.size()));
  EXPECT_EQ(calls[0].text.size(), 78u);
  EXPECT_EQ(calls[1].text, p);
  EXPECT_EQ(calls[0].flag, 1);
  EXPECT_EQ(calls[1].flag, 1);
  // The flag is 1 just where the text has no LF of its own, which tells the sink to end the line.
  // The last call is the empty line that closes the section.
  EXPECT_EQ(pairs(body()), (Pairs{{"line 1\n", 0}, {"line 2\n", 0}, {"line 3", 1}, {"", 1}}));
  EXPECT_EQ(scanCounter.fileCount(), 1);
  EXPECT_EQ(toolSettings.snapLineCount, 3);
  // The header shows the 21 bytes of the file, but the loaded bytes leave out the dropped CR: 7 +
  // 7 + 6 = 20.
  EXPECT_EQ(loadedBytes.load(), 20);
}

TEST_F(SnapFile, AnEmptyFileGivesNothingInAWalkAndItsHeaderWhenNamedAlone) {
  std::string p = file("empty.txt", "");
  {
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    EXPECT_EQ(pairs(SinkCapture::calls()), Pairs{});
    EXPECT_TRUE(texts(MSG_NOTE).empty());
  }
  // Named alone, the empty file still gets its header, name and closing line, plus a note. It is
  // not counted as a loaded file in either case.
  singleFileLoadFlag = 1;
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  singleFileLoadFlag = 0;
  ASSERT_EQ(SinkCapture::calls().size(), 3u);
  EXPECT_EQ(SinkCapture::calls()[1].text, p);
  EXPECT_EQ(SinkCapture::calls()[2].text, "");
  EXPECT_EQ(texts(MSG_NOTE), Strings{"empty file: " + p});
  EXPECT_EQ(scanCounter.fileCount(), 0);
}

TEST_F(SnapFile, ALongLineIsSplitWithAWarningPerPiece) {
  std::string p = file("long.txt", "first\n" + std::string(10000, 'x') + "\nlast\n");
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  // Pieces hold 4086 bytes, ten fewer than the limit named in the warning: 4086 + 4086 + 1828 =
  // 10000. Only the last piece carries the LF, so the others need the flag.
  EXPECT_EQ(pairs(body()), (Pairs{{"first\n", 0},
                                  {std::string(4086, 'x'), 1},
                                  {std::string(4086, 'x'), 1},
                                  {std::string(1828, 'x') + "\n", 0},
                                  {"last\n", 0},
                                  {"", 1}}));
  EXPECT_EQ(texts(MSG_WARNING),
            (Strings{"max line length 4096 reached, splitting. file " + p + ", line 2",
                     "max line length 4096 reached, splitting. file " + p + ", line 3"}));
}

TEST_F(SnapFile, ALineOfExactlyOnePieceStaysOneLine) {
  std::string p = file("exact.txt", std::string(4086, 'y') + "\nnext\n");
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  // The LF comes right behind a full piece. It must not turn into an empty line of its own, so the
  // piece goes out with the flag and the line count is 2.
  EXPECT_EQ(pairs(body()), (Pairs{{std::string(4086, 'y'), 1}, {"next\n", 0}, {"", 1}}));
  EXPECT_EQ(toolSettings.snapLineCount, 2);
}

TEST_F(SnapFile, HeaderLikeLinesGetAQuote) {
  const std::string text = ":file:x\n:snapfile zmt,1.0.7\n:cluster zmt,prefix=+\nplain :file:\n";
  std::string p = file("quoted.txt", text);
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  // A quote goes in front of a line that starts like a snapshot header, so that a reader of the
  // snapshot cannot take content for a new section. The same text further inside a line is left
  // alone, and the size in the header does not count the added quotes.
  EXPECT_EQ(SinkCapture::lines(),
            (Strings{header(kStamp, (int64_t)text.size()), p, "':file:x", "':snapfile zmt,1.0.7",
                     "':cluster zmt,prefix=+", "plain :file:", ""}));
}

// A name comes from outside (an archive entry's header): a line break in it must not split the
// name line into lines, or headers, of their own.
TEST_F(SnapFile, ANameWithControlBytesStaysOneLine) {
  Coi *coi = new Coi("C:\\a.tar\\x\n:file:\r\tfake.txt");
  char *content = (char *)malloc(8);
  memcpy(content, "text\n", 5);
  coi->setContent(content, 5, 0);
  SinkCapture sink;
  EXPECT_EQ(snapFile(coi), 0);
  delete coi;
  auto &calls = SinkCapture::calls();
  ASSERT_EQ(calls.size(), 4u);
  // Each control byte becomes one question mark: LF gives the first, CR and tab the two before
  // "fake".
  EXPECT_EQ(calls[1].text, "C:\\a.tar\\x?:file:??fake.txt");
  EXPECT_EQ(pairs(body()), (Pairs{{"text\n", 0}, {"", 1}}));
}

TEST_F(SnapFile, TheWrapWidthCutsLinesBehindBlanks) {
  toolSettings.wrapColumns = 80;
  std::string words;
  // Every word is ten characters long with its blank, so a width of 80 falls exactly behind a
  // blank and the cuts can be calculated.
  for (int i = 0; i < 20; i++) words += "abcdefgh" + std::to_string(i % 10) + " ";
  std::string p = file(
      "wrap.txt", words + "\n" + std::string(79, 'a') + "    \n" + "tail " + std::string(90, 'b'));
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  Pairs got = pairs(body());
  ASSERT_EQ(got.size(), 8u);
  // 200 characters of words: 80, 80 and 40, each cut behind a blank.
  EXPECT_EQ(got[0], std::make_pair(words.substr(0, 80), 1));
  EXPECT_EQ(got[1], std::make_pair(words.substr(80, 80), 1));
  EXPECT_EQ(got[2], std::make_pair(words.substr(160) + "\n", 0));
  // The three blanks behind the cut are dropped.
  EXPECT_EQ(got[3], std::make_pair(std::string(79, 'a') + " ", 1));
  // A word longer than the width is cut at the width; the last line of the file, without its
  // own LF, still ends its line.
  EXPECT_EQ(got[4], std::make_pair(std::string("tail "), 1));
  // The 90 letters do not fit behind "tail ", so they start a line of their own and are cut at 80,
  // which leaves 10.
  EXPECT_EQ(got[5], std::make_pair(std::string(80, 'b'), 1));
  EXPECT_EQ(got[6], std::make_pair(std::string(10, 'b'), 1));
  EXPECT_EQ(got[7].first, "");
  EXPECT_TRUE(SinkCapture::everyLineEnds());
}

TEST_F(SnapFile, ALongWordStartsItsOwnPartAtTheWrapWidth) {
  toolSettings.wrapColumns = 5;
  std::string p = file("word.txt", "abcde fghijklmn\n");
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  // "abcde" fills the width by itself and the blank behind it is dropped. The nine letters that
  // follow are cut by width alone, 5 + 4, and the rest keeps the LF of the line.
  EXPECT_EQ(pairs(body()), (Pairs{{"abcde", 1}, {"fghij", 1}, {"klmn\n", 0}, {"", 1}}));
}

TEST_F(SnapFile, RunsOfCarriageReturnsLoseNothing) {
  // CRs are dropped as they are read; a run of them may fill the reader's whole window, before a
  // line or inside one.
  struct Case {
    std::string text;
    Strings lines;
  };
  const Case cases[] = {
      {"a\n" + std::string(20527, '\r') + "b\nc\n", {"a", "b", "c"}},
      {"a\n" + std::string(20528, '\r') + "b\nc\n", {"a", "b", "c"}},
      {"a\n" + std::string(45000, '\r') + "b\n", {"a", "b"}},
      {"x" + std::string(30000, '\r') + "y\nz\n", {"xy", "z"}},
      {"a\n" + std::string(20528, '\r'), {"a"}},
  };
  for (const Case &c : cases) {
    // The text sizes differ in all cases, so the size is enough to tell which one failed.
    SCOPED_TRACE(c.text.size());
    std::string p = file("crs.txt", c.text);
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    Strings got;
    for (const SinkCall &call : body()) {
      std::string t = call.text;
      if (!t.empty() && t.back() == '\n') t.pop_back();
      // Empty texts are left out, so this compares only lines with content; the closing empty line
      // does not show up in the expected lists.
      if (!t.empty()) got.push_back(t);
    }
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(SnapFile, BinaryFilesAreLoadedOnlyWhenAsked) {
  std::string bytes = std::string("\0\0", 2) + "readable words" + std::string("\0\x01", 2);
  std::string p = file("data.bin", bytes);
  Strings loaded = {header(kStamp, (int64_t)bytes.size()), p, "readable words ", ""};
  {
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    EXPECT_TRUE(SinkCapture::calls().empty());
    EXPECT_EQ(scanCounter.skipCount(), 1);
    EXPECT_EQ(std::string(scanCounter.skippedExtensions()).substr(0, 4), ".bin");
  }
  {
    SinkCapture sink;
    // Naming the file alone overrides the skipping of binary files. Only the readable run is
    // written, with the NUL behind it turned into a blank.
    singleFileLoadFlag = 1;
    ASSERT_EQ(snapPath(p), 0);
    singleFileLoadFlag = 0;
    EXPECT_EQ(SinkCapture::lines(), loaded);
    EXPECT_EQ(scanCounter.fileCount(), 1);
  }
  {
    // A file mask that names the extension without wildcards takes it too.
    ASSERT_EQ(parse("-dir \"" + tree.root() + "\" -file .bin"), 0);
    fileSet.selectRoot(0);
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    EXPECT_EQ(SinkCapture::lines(), loaded);
  }
  {
    // The setting that takes all binary files does not overrule the skip hook. The skip count goes
    // from 1 to 2, as the two loads in between added nothing, and the status stays 0.
    toolSettings.allBinaries = 1;
    skipFileHook = [](const char *) { return 1; };
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    EXPECT_TRUE(SinkCapture::calls().empty());
    EXPECT_EQ(scanCounter.skipCount(), 2);
  }
}

TEST_F(SnapFile, TheHeaderLineFollowsTheMaskAndThePrefix) {
  std::string p = file("h.txt", "x\n");
  struct Case {
    int32_t mask;
    const char *prefix;
    std::string expected;
  } cases[] = {
      {0, ":file:", ":file:"},
      {1, ":file:", ":file:" + std::string(78 - 6 - 17, ' ') + " mtime=1600000000"},
      {2, "##", "##" + std::string(78 - 2 - 7, ' ') + " size=2"},
      {3, nullptr, header(kStamp, 2)},
      {3, "", std::string(78 - 24, ' ') + " mtime=1600000000 size=2"},
      {2, "0123456789012345678901234567890123456789012345678901234567890123456789012345",
       "01234567890123456789012345678901234567890123456789" + std::string(21, ' ') + " size=2"},
  };
  // Attributes are pushed to the right edge of a 78 character line: for mask 1 that is 6 + 55 +
  // 17. Mask 0 gives the bare prefix without padding, a null prefix falls back to ":file:", and an
  // overlong one is cut to 50 characters, 50 + 21 + 7 = 78.
  for (const Case &c : cases) {
    setSnapAttrMask(c.mask);
    linePrefix = c.prefix;
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    ASSERT_FALSE(SinkCapture::calls().empty());
    EXPECT_EQ(SinkCapture::calls()[0].text, c.expected) << c.mask;
  }
}

TEST_F(SnapFile, AWideTextFileSaysItsCode) {
  toolSettings.wideText = 1;
  // The length has to be given because the text holds NUL bytes. The eight bytes are the mark ff
  // fe and three two-byte characters; they reach the sink as the three bytes of "hi" and LF.
  std::string p = file("wide.txt", std::string("\xff\xfeh\0i\0\n\0", 8));
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  ASSERT_GE(SinkCapture::calls().size(), 3u);
  std::string attrs = " mtime=1600000000 size=8 code=utf16le";
  EXPECT_EQ(SinkCapture::calls()[0].text,
            ":file:" + std::string(78 - 6 - attrs.size(), ' ') + attrs);
  EXPECT_EQ(SinkCapture::calls()[2].text, "hi\n");
}

TEST_F(SnapFile, SnapshotFilesAreCopiedOnlyWhenAsked) {
  std::string snap =
      ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file: mtime=1\nC:\\a.txt\nalpha\n"
      ":snapfile zmt,inner\n\n:file: mtime=2\nC:\\b.txt\nbeta";
  std::string p = file("saved.snap", snap);
  {
    SinkCapture sink;
    ASSERT_EQ(snapPath(p), 0);
    EXPECT_TRUE(SinkCapture::calls().empty());
    EXPECT_EQ(texts(MSG_NOTE), Strings{"skipping snap file: " + p});
  }
  snapLoadFlag = 1;
  SinkCapture sink;
  ASSERT_EQ(snapPath(p), 0);
  // The leading ":snapfile" line and the empty line behind it are dropped, and the ":file:" lines
  // pass without a quote because here they are real headers. A second ":snapfile" line further
  // down is quoted as content. No empty line is added at the end.
  EXPECT_EQ(SinkCapture::lines(),
            (Strings{":file: mtime=1", "C:\\a.txt", "alpha", "':snapfile zmt,inner", "",
                     ":file: mtime=2", "C:\\b.txt", "beta"}));
  EXPECT_TRUE(SinkCapture::everyLineEnds());
  // Files are counted by the sections inside the snapshot, not by the one file that was read.
  EXPECT_EQ(scanCounter.fileCount(), 2);
}

TEST_F(SnapFile, TheViewersHooksDecide) {
  std::string p = file("hooked.txt", "one\ntwo\n");
  {
    skipFileHook = [](const char *) { return 1; };
    SinkCapture sink;
    EXPECT_EQ(snapPath(p), 1);
    EXPECT_TRUE(SinkCapture::calls().empty());
    // Left in place, this hook would make the next blocks skip the file as well.
    skipFileHook = nullptr;
  }
  {
    static std::string named;
    // A lambda used as a plain function pointer cannot capture, hence the static. When this hook
    // answers 0 the file counts as loaded: its line and byte numbers are taken over and the sink
    // is not called.
    fileLoadHook = [](const char *name, int64_t *lines, int64_t *bytes) {
      named = name;
      *lines = 2;
      *bytes = 8;
      return 0;
    };
    SinkCapture sink;
    EXPECT_EQ(snapPath(p), 0);
    fileLoadHook = nullptr;
    EXPECT_TRUE(SinkCapture::calls().empty());
    EXPECT_EQ(named, p);
    EXPECT_EQ(toolSettings.snapLineCount, 2);
    EXPECT_EQ(loadedBytes.load(), 8);
    EXPECT_EQ(scanCounter.fileCount(), 1);
  }
  {
    static std::vector<std::string> progress;
    loadProgressHook = [](Coi *coi, int32_t files, int64_t lines, int32_t, int32_t, const char *) {
      progress.push_back(std::string(coi ? coi->name() : "-") + " " + std::to_string(files) + " " +
                         std::to_string(lines));
      return 0;
    };
    // The block above has already counted one file; starting again makes this one the first, and
    // the hook is told 1 file.
    resetScanCounter();
    SinkCapture sink;
    EXPECT_EQ(snapPath(p), 0);
    // The first file loaded makes a redraw due.
    EXPECT_EQ(progress, Strings{p + " 1 2"});
  }
}

// The progress hook's answer counts like the sink's: the viewer's stop (Escape, or "no" to the
// load-limit question) ends a long file at the next redraw, and a walk with it.
TEST_F(SnapFile, TheProgressHooksStopEndsALongFile) {
  static int64_t clock;
  static int answer;
  static int hookCalls;
  // Clears the clock hook even when an ASSERT leaves the test early; resetLoader does not touch
  // it.
  struct TickGuard {
    ~TickGuard() { tickHook = nullptr; }
  } tickGuard;
  clock = 0;
  tickHook = [] { return clock += 2000; };  // every redraw test finds a second gone
  loadProgressHook = [](Coi *, int32_t, int64_t, int32_t, int32_t, const char *) {
    hookCalls++;
    return answer;
  };
  std::string text;
  for (int i = 0; i < 300; i++) text += "line " + std::to_string(i) + "\n";
  std::string words;
  // Each run of 80 letters ends in a NUL and becomes one line, so the binary file also gives 300
  // lines.
  for (int i = 0; i < 300; i++) words += std::string(80, 'w') + std::string(1, '\0');
  const std::string textFile = file("long.txt", text);
  const std::string binFile = file("long.bin", words);
  // A stopped binary file ends without the empty line, a text file always has it.
  struct Case {
    const std::string &path;
    int answer;
    bool emptyLineLast;
  } cases[] = {{textFile, 0, true},
               {textFile, 19, true},
               {textFile, 9, true},
               {binFile, 0, true},
               {binFile, 19, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path + " answer " + std::to_string(c.answer));
    resetScanCounter();
    answer = c.answer;
    hookCalls = 0;
    // Without this flag the binary file would be skipped and the hook's answer would not be tested
    // on it.
    singleFileLoadFlag = 1;
    SinkCapture sink;
    EXPECT_EQ(snapPath(c.path), c.answer);
    singleFileLoadFlag = 0;
    EXPECT_GE(hookCalls, 1);
    std::vector<SinkCall> got = body();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().text == "", c.emptyLineLast);
    // The closing empty line is not content. A stopped file may have written a few lines before
    // the first redraw, so the test only asks for fewer than 30 of the 300.
    size_t contentLines = got.size() - (c.emptyLineLast ? 1 : 0);
    if (c.answer == 0)
      EXPECT_EQ(contentLines, 300u);
    else
      EXPECT_LT(contentLines, 30u);
  }
  // In a walk the viewer's 19 stops everything: the walk fails and stays aborted.
  resetScanCounter();
  answer = 19;
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\" -file .txt"), 0);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  {
    SinkCapture sink;
    // For a single file the hook's 19 comes back unchanged; the walk turns it into 9.
    EXPECT_EQ(runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes), 9);
  }
  EXPECT_EQ(walkAbort.load(), 1);
}

TEST_F(SnapFile, AStopFromTheSinkEndsTheFileWithItsEmptyLine) {
  std::string p = file("stopped.txt", "one\ntwo\nthree\n");
  SinkCapture sink;
  // Calls are counted from 0: header, name, then "one". The capture records a call before it
  // answers, so "one" is still in the list, and the closing empty line is sent after the stop.
  sink.failAt(2, 19);
  EXPECT_EQ(snapPath(p), 19);
  EXPECT_EQ(pairs(body()), (Pairs{{"one\n", 0}, {"", 1}}));
  EXPECT_EQ(scanCounter.fileCount(), 0);
}

// The file is read once, after it was listed: what it holds then is loaded, under the listed size.
TEST_F(SnapFile, AFileThatChangedSinceItWasListedIsLoadedAsItIsNow) {
  for (int64_t listed : {2, 900000}) {
    std::string p = file("changed.txt", "one\ntwo\nthree\n");
    SinkCapture sink;
    Coi *coi = new Coi(p.c_str());
    ASSERT_EQ(coi->stat(), 0);
    // This has to follow stat, which fills in the real size. The file holds 14 bytes, so 2 stands
    // for a file that has grown and 900000 for one that has shrunk since.
    coi->setSize(listed);
    ASSERT_EQ(snapFile(coi), 0);
    delete coi;
    EXPECT_EQ(SinkCapture::calls()[0].text, header(kStamp, listed));
    EXPECT_EQ(pairs(body()), (Pairs{{"one\n", 0}, {"two\n", 0}, {"three\n", 0}, {"", 1}}));
  }
}

TEST_F(SnapFile, AnUnreadableFileIsWarnedAboutAndSkipped) {
  SinkCapture sink;
  // The status is 0, so one unreadable file does not look like a stop to the caller.
  EXPECT_EQ(snapPath(tree.path("missing.txt")), 0);
  EXPECT_TRUE(SinkCapture::calls().empty());
  ASSERT_EQ(texts(MSG_WARNING).size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // leaves the rest of the message open.
  EXPECT_EQ(texts(MSG_WARNING)[0].rfind("cannot read.24: " + tree.path("missing.txt"), 0), 0u);
}

TEST_F(SnapFile, WithoutASinkTheLinesGoToTheOutputFile) {
  FILE *out = tmpfile();
  ASSERT_NE(out, nullptr);
  snapOutputFile = out;
  toolSettings.lineEnd = "\r\n";
  // A length of 0 means the whole text, otherwise that many characters are taken; the last
  // argument adds the line end from the settings. So "cut" and "end" join into one line.
  snapOut("whole", 0, 1);
  snapOut("cut here", 3, 0);
  snapOut("end", 3, 1);
  EXPECT_EQ(addSnapfileTarget(".\\dir\\target.txt"), 0);
  // Fills the list up to its 990 entries, so that the next target is the first to be refused.
  for (int i = snapfileTargetCount(); i < 990; i++) ASSERT_EQ(addSnapfileTarget("t"), 0);
  EXPECT_EQ(addSnapfileTarget("one too many"), 9);
  EXPECT_EQ(errors(), Strings{"too many snapfile targets"});
  snapOutputFile = nullptr;
  // A stream that was written to must be repositioned before it is read.
  rewind(out);
  char buffer[64] = {};
  // 43 bytes reach just behind the second ":# t" line: 7 + 8 + 18 + 5 + 5. Target lines end in a
  // plain LF whatever the line end setting is, and a leading ".\" is removed.
  size_t n = fread(buffer, 1, 43, out);
  fclose(out);
  EXPECT_EQ(std::string(buffer, n), "whole\r\ncutend\r\n:# dir\\target.txt\n:# t\n:# t\n");
}

TEST(SnapHelpers, BlankTextsAndNulBytes) {
  EXPECT_TRUE(isAllBlank(" \t\r\n", 4));
  EXPECT_TRUE(isAllBlank("  x", 2));
  EXPECT_FALSE(isAllBlank("  x", 3));
  // The length is only an upper bound; the check also ends at the terminator.
  EXPECT_TRUE(isAllBlank("", 10));
  TempTree tree;
  std::string late = std::string(20520, 'a') + std::string(1, '\0');
  // Only the start of a file is searched, so a NUL behind 20520 other bytes goes unnoticed. A file
  // that cannot be opened counts as having none.
  EXPECT_FALSE(fileHasNulByte(tree.file("late.bin", late).c_str()));
  EXPECT_TRUE(fileHasNulByte(tree.file("early.bin", "ab" + std::string(1, '\0')).c_str()));
  EXPECT_FALSE(fileHasNulByte(tree.path("none").c_str()));
}

}  // namespace
