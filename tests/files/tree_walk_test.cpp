/*
 * Checks the walk over folder trees, archives, listed files and names read from a stream, as
 * started by runWalkAllTrees or walkFiles. With CMD_PER_FILE each visited path goes to
 * perFileHook, where HookLog records the order; with CMD_SNAPSHOT the loaded lines go to a
 * SinkCapture. The Walk fixture builds a temporary tree with fixed file times and runs the walk,
 * usually after parse() has set the options. Options, hook, walkAbort and overallStatus are
 * global, so tests that loop over cases reset the settings and install the hook again for each.
 */
#include "files/tree_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_list.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "files/snapshot_loader.h"
#include "files_test_support.h"
#include "snap_test_support.h"

namespace {

using filetest::TempTree;
using fstest::Strings;
using snaptest::LoaderTest;
using snaptest::SinkCapture;

// One fixed write time for the files made by file(), so that snapshot headers and time filters
// have known values.
constexpr int64_t kStamp = 1600000000;

// What the per-file hook saw, and what it answers.
struct HookLog {
  // hook() is static and has no object to keep state in, so the state sits in function-local
  // statics. They are shared by all tests and must be cleared with reset().
  static Strings &names() {
    static Strings list;
    return list;
  }
  static std::string &failOn() {
    static std::string name;
    return name;
  }
  static std::string &breakOn() {
    static std::string name;
    return name;
  }
  // Records the name first, then answers. The failOn name gets 19, a status that ends the walk.
  // The breakOn name raises userBreak but still gets 0, so the walk has to notice the break by
  // itself.
  static int hook(Coi *coi) {
    names().push_back(coi->name());
    if (!failOn().empty() && names().back() == failOn()) return 19;
    if (!breakOn().empty() && names().back() == breakOn()) userBreak = 1;
    return 0;
  }
  static void reset() {
    names().clear();
    failOn().clear();
    breakOn().clear();
  }
};

class Walk : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    HookLog::reset();
    perFileHook = HookLog::hook;
    setSnapAttrMask(0xffff);
  }
  // Writes a file below the tree, sets its time to kStamp and returns the full path. Folders in
  // the name are separated by backslashes.
  std::string file(const std::string &name, const std::string &bytes) {
    std::string p = tree.file(name, bytes);
    TempTree::setWriteTime(p, kStamp);
    return p;
  }
  // A small tree: two files in the root, a sub-folder with a file and a folder below it.
  void smallTree() {
    file("a.txt", "a\n");
    file("b.log", "b\n");
    tree.dir("sub");
    file("sub\\c.txt", "c\n");
    tree.dir("sub\\deeper");
    file("sub\\deeper\\d.txt", "d\n");
  }
  // Clears the totals first, so that each walk's counts stand alone when a test walks several
  // times.
  int walk(int32_t type) {
    files = folders = 0;
    bytes = 0;
    return runWalkAllTrees(type, &files, &folders, &bytes);
  }
  // Quoted for the option parser, as the temporary path may contain spaces.
  std::string root() const { return "\"" + tree.root() + "\""; }
  std::string p(const std::string &rel) const { return tree.path(rel); }

  TempTree tree;
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
};

// Mixes line ends, binaries, hidden names, an archive and sub-folders, and compares every line
// given to the sink. Names are visited in sorted order, whatever order they were made in, so
// archive.tgz leads and sub\deeper comes before sub\inner.txt. Each section is a header with time
// and size, the path, the content lines and an empty closing line.
TEST_F(Walk, AFolderTreeBecomesItsSnapshot) {
  const std::string z(1, '\0');
  const std::string data = z + z + "readable words" + z + "\x01";
  file("crlf.txt", "one\r\ntwo\r\n");
  file("lf.log", "alpha\nbeta\n");
  file("noend.txt", "no final line end");
  file("empty.txt", "");
  file("long.txt", std::string(10000, 'x') + "\n");
  // The first two lines look like lines of the snapshot format itself. They come out with a ' in
  // front, while the size in the header stays that of the file, 48 bytes.
  file("quote.txt", ":file:looks like a header\n:snapfile zmt,x\nplain\n");
  file("data.dat", data);
  // Selected by the *.bin mask but skipped as a binary, whereas data.dat, also binary, is loaded
  // with its readable text.
  file("skip.bin", z + "never shown" + z);
  file(".hidden.txt", "hidden\n");
  tree.dir(".hiddendir");
  file(".hiddendir\\h.txt", "hidden too\n");
  tree.dir("sub");
  file("sub\\inner.txt", "inner\n");
  tree.dir("sub\\deeper");
  file("sub\\deeper\\x.log", "deep\n");
  TempTree::setWriteTime(p("sub"), kStamp, true);
  std::string archive = fixtures::fileBytes(fixtures::archivePath("plain.tgz"));
  ASSERT_FALSE(archive.empty());
  file("archive.tgz", archive);
  std::map<std::string, std::string> entries = fixtures::tarContents("plain.tgz");
  ASSERT_EQ(parse("-dir " + root() + " -file .txt .log .dat *.bin -arc"), 0);
  // Static because the hook below captures nothing. It keeps the call with a null coi, which
  // carries the totals.
  static Strings progress;
  progress.clear();
  loadProgressHook = [](Coi *coi, int32_t files, int64_t lines, int32_t, int32_t skipped,
                        const char *) {
    if (!coi)
      progress.push_back(std::to_string(files) + " files " + std::to_string(lines) + " lines " +
                         std::to_string(skipped) + " skipped");
    return 0;
  };

  SinkCapture sink;
  ASSERT_EQ(walk(CMD_SNAPSHOT), 0);
  auto section = [&](const std::string &rel, int64_t size, Strings content) {
    Strings out = {header(kStamp, size), p(rel)};
    out.insert(out.end(), content.begin(), content.end());
    out.push_back("");
    return out;
  };
  Strings expected;
  auto add = [&](const Strings &lines) {
    expected.insert(expected.end(), lines.begin(), lines.end());
  };
  // The archive is walked like a folder; its entries carry the times of the archive.
  const int64_t tarTime = fixtures::utcSeconds(2012, 3, 4, 5, 6, 7);
  for (const char *entry : {"data/exact512.txt", "docs/notes/app.log", "docs/readme.txt"}) {
    std::string inside = entry, content = entries[entry];
    for (char &c : inside)
      if (c == '/') c = '\\';
    // Two backslashes divide the archive's path from the name inside it, whose own slashes become
    // single backslashes.
    Strings lines = {header(tarTime, (int64_t)content.size()), p("archive.tgz") + "\\\\" + inside};
    // Cuts at line feeds so that a final one adds no empty line: "a\nb\n" gives a and b, and the
    // loop ends as at reaches the size.
    for (size_t at = 0; at < content.size();) {
      size_t lf = content.find('\n', at);
      if (lf == std::string::npos) lf = content.size();
      lines.push_back(content.substr(at, lf - at));
      at = lf + 1;
    }
    lines.push_back("");
    add(lines);
  }
  // The empty entry and the empty file give nothing: a closing line would go to the file before.
  ASSERT_EQ(entries["empty.txt"], "");
  add(section("crlf.txt", 10, {"one", "two"}));
  add(section("data.dat", (int64_t)data.size(), {"readable words "}));
  add(section("lf.log", 11, {"alpha", "beta"}));
  // The 10000 characters are cut after 4086 each, which leaves 10000 - 2 * 4086 = 1828. The two
  // cuts cause the two warnings checked below.
  add(section("long.txt", 10001,
              {std::string(4086, 'x'), std::string(4086, 'x'), std::string(1828, 'x')}));
  add(section("noend.txt", 17, {"no final line end"}));
  add(section("quote.txt", 48, {"':file:looks like a header", "':snapfile zmt,x", "plain"}));
  add(section("sub\\deeper\\x.log", 5, {"deep"}));
  add(section("sub\\inner.txt", 6, {"inner"}));
  EXPECT_EQ(SinkCapture::lines(), expected);
  EXPECT_TRUE(SinkCapture::everyLineEnds());

  EXPECT_EQ(
      texts(MSG_WARNING),
      (Strings{"max line length 4096 reached, splitting. file " + p("long.txt") + ", line 1",
               "max line length 4096 reached, splitting. file " + p("long.txt") + ", line 2"}));
  // Equals the number of sections written: three archive entries and eight files. The empty ones
  // and the skipped binary are not in it.
  EXPECT_EQ(scanCounter.fileCount(), 11);
  EXPECT_EQ(scanCounter.skipCount(), 1);
  EXPECT_EQ(toolSettings.hiddenFilesSkipped, 1);
  // One folder is counted and the file inside it is not, as a hidden folder is passed over whole.
  EXPECT_EQ(toolSettings.hiddenDirsSkipped, 1);
  EXPECT_EQ(files, 10);   // every selected file whose step gave 0, the skipped binary too
  EXPECT_EQ(folders, 4);  // the root, sub, sub\deeper and the archive
  EXPECT_EQ(progress, Strings{"11 files 56 lines 1 skipped"});
  EXPECT_EQ(walkAbort.load(), 0);
}

// A folder's own step follows the steps of everything below it. The mask limits files but not
// folder steps, so b.log is missing while all three folders appear.
TEST_F(Walk, TheCallbackSeesEveryFileAndFolderAndTheRootLast) {
  smallTree();
  ASSERT_EQ(parse("-dir " + root() + " -file .txt"), 0);
  ASSERT_EQ(walk(CMD_PER_FILE), 0);
  EXPECT_EQ(HookLog::names(), (Strings{p("a.txt"), p("sub\\c.txt"), p("sub\\deeper\\d.txt"),
                                       p("sub\\deeper"), p("sub"), tree.root()}));
  EXPECT_EQ(files, 3);
  EXPECT_EQ(folders, 3);
}

// Each case gives the exact visits for one option. The excluded folder deeper gets no step of its
// own, unlike sub under -nosub.
TEST_F(Walk, OptionsAndMasksChooseWhatIsVisited) {
  smallTree();
  file(".hid.txt", "h\n");
  tree.dir(".hdir");
  file(".hdir\\e.txt", "e\n");
  struct Case {
    std::string parms;
    Strings visited;
  } cases[] = {
      {"-hid",
       {p(".hdir\\e.txt"), p(".hdir"), p(".hid.txt"), p("a.txt"), p("b.log"), p("sub\\c.txt"),
        p("sub\\deeper\\d.txt"), p("sub\\deeper"), p("sub"), tree.root()}},
      // Sub-folders are not entered, but their per-folder step still runs.
      {"-nosub", {p("a.txt"), p("b.log"), p("sub"), tree.root()}},
      {"!deeper", {p("a.txt"), p("b.log"), p("sub\\c.txt"), p("sub"), tree.root()}},
      // A '+' folder mask leaves out the files directly in the root (a second '+' keeps it from
      // being taken for a chain command).
      {"++sub",
       {p("sub\\c.txt"), p("sub\\deeper\\d.txt"), p("sub\\deeper"), p("sub"), tree.root()}},
  };
  for (const Case &c : cases) {
    // Drops the options of the case before; the hook is installed again after that.
    restore();
    resetLoader();
    perFileHook = HookLog::hook;
    HookLog::reset();
    ASSERT_EQ(parse("-dir " + root() + " " + c.parms), 0) << c.parms;
    EXPECT_EQ(walk(CMD_PER_FILE), 0) << c.parms;
    EXPECT_EQ(HookLog::names(), c.visited) << c.parms;
  }
}

// An exclusion also applies to the root named by -dir. The walk still succeeds, with no file
// counted.
TEST_F(Walk, ARootThatMatchesAnExclusionYieldsNothingBelowIt) {
  tree.dir("keepout");
  file("keepout\\a.txt", "a\n");
  tree.dir("keepout\\sub");
  file("keepout\\sub\\b.txt", "b\n");
  ASSERT_EQ(parse("-dir \"" + p("keepout") + "\" !keepout"), 0);
  EXPECT_EQ(walk(CMD_PER_FILE), 0);
  // Only the root's own per-folder step runs.
  EXPECT_EQ(HookLog::names(), Strings{p("keepout")});
  EXPECT_EQ(files, 0);
}

// The 19 for b.log reaches the caller as 9 and sets walkAbort, and the steps of the enclosing
// folders are left out too. The flag outlasts the walk, so it must be cleared before another can
// run. The seven visits at the end are the tree's four files and three folders.
TEST_F(Walk, AStopStatusEndsTheWalkAndLeavesItAborted) {
  smallTree();
  ASSERT_EQ(parse("-dir " + root()), 0);
  HookLog::failOn() = p("b.log");
  EXPECT_EQ(walk(CMD_PER_FILE), 9);
  EXPECT_EQ(walkAbort.load(), 1);
  EXPECT_EQ(HookLog::names(), (Strings{p("a.txt"), p("b.log")}));
  // Until the viewer clears it, every further walk fails at once.
  HookLog::reset();
  EXPECT_EQ(walk(CMD_PER_FILE), 9);
  EXPECT_TRUE(HookLog::names().empty());
  walkAbort = 0;
  EXPECT_EQ(walk(CMD_PER_FILE), 0);
  EXPECT_EQ(HookLog::names().size(), 7u);
}

TEST_F(Walk, TheSinksStopEndsTheLoad) {
  smallTree();
  ASSERT_EQ(parse("-dir " + root()), 0);
  SinkCapture sink;
  // Lines count from 0: the header, the path, then the content at 2. The section still gets its
  // empty closing line after the failure, but b.log is not begun.
  sink.failAt(2, 19);  // the first content line
  EXPECT_EQ(walk(CMD_SNAPSHOT), 9);
  EXPECT_EQ(walkAbort.load(), 1);
  EXPECT_EQ(SinkCapture::lines(), (Strings{header(kStamp, 2), p("a.txt"), "a", ""}));
}

// The break is raised during the step for a.txt, which itself still ends with 0.
TEST_F(Walk, AUserBreakStopsBeforeTheNextFile) {
  smallTree();
  ASSERT_EQ(parse("-dir " + root()), 0);
  HookLog::breakOn() = p("a.txt");
  // The root's own step sees the break and fails; a break is no stop, so the walk is not aborted.
  EXPECT_EQ(walk(CMD_PER_FILE), 9);
  EXPECT_EQ(HookLog::names(), Strings{p("a.txt")});
  EXPECT_EQ(walkAbort.load(), 0);
}

// By default 9 and 18 are passed over while 19 and 25 stop the walk; -stoponerr makes 9 a stop as
// well, but not 8. -rcfromerr puts an ordinary status into overallStatus, capped at 7: 5 stays 5,
// while 8, 9 and 18 become 7. A stop is counted as 9 in each of these cases, with or without
// options.
TEST_F(Walk, WhichStepStatusesEndTheWalkAndWhatTheyCount) {
  smallTree();
  const Strings all = {p("a.txt"), p("b.log"), p("sub\\c.txt"), p("sub\\deeper\\d.txt"),
                       p("sub\\deeper"), p("sub"), tree.root()};
  const Strings upToB = {p("a.txt"), p("b.log")};
  // Static so that the hook lambda below can read it without a capture.
  static int answer;
  struct Case {
    const char *options;
    int status;  // what the step answers for b.log
    int walkRc;
    int32_t counted;  // overallStatus afterwards
    const Strings &visited;
  } cases[] = {
      {"", 9, 0, 0, all},
      {"", 18, 0, 0, all},
      {"", 19, 9, 9, upToB},
      {"", 25, 9, 9, upToB},
      {"-stoponerr", 9, 9, 9, upToB},
      {"-stoponerr", 8, 0, 0, all},
      {"-stoponerr", 19, 9, 9, upToB},
      {"-rcfromerr", 5, 0, 5, all},
      {"-rcfromerr", 9, 0, 7, all},
      {"-rcfromerr", 18, 0, 7, all},
      {"-rcfromerr", 19, 9, 9, upToB},
      {"-stoponerr -rcfromerr", 8, 0, 7, all},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.options) + " status " + std::to_string(c.status));
    restore();
    resetLoader();
    HookLog::reset();
    overallStatus = 0;
    answer = c.status;
    // HookLog::hook still records the name, but its fixed 19 for the failOn name is replaced by
    // the status of this case.
    perFileHook = [](Coi *coi) {
      int rc = HookLog::hook(coi);
      return HookLog::names().back() == HookLog::failOn() ? answer : rc;
    };
    HookLog::failOn() = p("b.log");
    ASSERT_EQ(parse("-dir " + root() + " " + c.options), 0);
    EXPECT_EQ(walk(CMD_PER_FILE), c.walkRc);
    EXPECT_EQ(walkAbort.load(), c.walkRc == 9 ? 1 : 0);
    EXPECT_EQ(overallStatus, c.counted);
    EXPECT_EQ(HookLog::names(), c.visited);
  }
  overallStatus = 0;
}

// Calls walkFiles directly, so commandType is set by hand. A single file gives one step, a count
// of 1 and an entry in the list. A missing root gives a warning and still returns 0.
TEST_F(Walk, ASingleFileOrAMissingRoot) {
  std::string single = file("one.txt", "1\n");
  int32_t f = 0, d = 0;
  int64_t b = 0, value = 0, newest = 0;
  commandType = CMD_PER_FILE;
  {
    FileList list;
    Coi coi(single.c_str());
    EXPECT_EQ(walkFiles(&coi, 0, &f, &list, &d, &b, &value, &newest), 0);
    EXPECT_EQ(HookLog::names(), Strings{single});
    EXPECT_EQ(f, 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_STREQ(list.names.getEntry(0, __LINE__), single.c_str());
  }
  HookLog::reset();
  {
    FileList list;
    Coi coi(p("missing.txt").c_str());
    EXPECT_EQ(walkFiles(&coi, 0, &f, &list, &d, &b, &value, &newest), 0);
    EXPECT_TRUE(HookLog::names().empty());
    EXPECT_EQ(texts(MSG_WARNING), Strings{"cannot read.6: " + p("missing.txt")});
  }
}

// walkFiles makes no step here for the folder it was given, so the hook sees nothing and the note
// is the trace of the visit.
TEST_F(Walk, AnEmptyFolderIsReportedAtVerboseTwo) {
  tree.dir("nothing");
  toolSettings.verbose = 2;
  int32_t f = 0, d = 0;
  int64_t b = 0, value = 0, newest = 0;
  FileList list;
  Coi coi(p("nothing").c_str());
  commandType = CMD_PER_FILE;
  EXPECT_EQ(walkFiles(&coi, 0, &f, &list, &d, &b, &value, &newest), 0);
  EXPECT_TRUE(HookLog::names().empty());
  EXPECT_EQ(texts(MSG_NOTE), Strings{"empty dir: " + p("nothing")});
}

// A file named in flist loads as if it alone had been asked for, so a .bin that a folder walk
// skips now gives its readable text. The size 17 is 15 characters and a zero byte on each side.
// The single-file flag must be down again after the walk.
TEST_F(Walk, ListedFilesLoadAsSingleFilesBinariesToo) {
  const std::string z(1, '\0');
  std::string bin = file("listed.bin", z + "some words here" + z);
  Coi entry(bin.c_str());
  ASSERT_EQ(flist.insertCopy(&entry, -1), 0);
  SinkCapture sink;
  ASSERT_EQ(walk(CMD_SNAPSHOT), 0);
  EXPECT_EQ(SinkCapture::lines(), (Strings{header(kStamp, 17), bin, "some words here ", ""}));
  EXPECT_EQ(singleFileLoadFlag.load(), 0);
  EXPECT_EQ(files, 1);
}

// Empty lines and those starting with # are ignored, and a CR before the line feed is cut off. The
// names take the place of the -dir root, whose own step does not run. A folder among them is
// walked with its contents, a file is visited by itself.
TEST_F(Walk, NamesFromStandardInput) {
  smallTree();
  FILE *in = tmpfile();
  ASSERT_NE(in, nullptr);
  std::string names = "# a comment\n\n" + p("sub\\deeper") + "\n" + p("b.log") + "\r\n";
  fwrite(names.data(), 1, names.size(), in);
  // Without this the stream would still stand at its end, where the writing left it.
  rewind(in);
  walkInputStream = in;
  generalOptions.readNamesFromStdin = 1;
  ASSERT_EQ(parse("-dir " + root()), 0);
  EXPECT_EQ(walk(CMD_PER_FILE), 0);
  fclose(in);
  EXPECT_EQ(HookLog::names(), (Strings{p("sub\\deeper\\d.txt"), p("sub\\deeper"), p("b.log")}));
}

// A command told that it has input files but given none fails with 9.
TEST_F(Walk, AChainWithoutFilesStops) {
  commandChain.haveInFiles = 1;
  EXPECT_EQ(walk(CMD_PER_FILE), 9);
  EXPECT_EQ(errors(), Strings{"no filenames to process. command chaining stopped."});
  // The files a command collected are the next command's input.
  Coi entry(file("chained.txt", "x\n").c_str());
  commandChain.init();
  // Collecting is switched on before the file is added, and switchToNext then makes the collected
  // files the input of the next walk.
  commandChain.collectFiles = 1;
  commandChain.addFile(&entry);
  EXPECT_EQ(commandChain.switchToNext("run"), 0);
  EXPECT_EQ(walk(CMD_PER_FILE), 0);
  EXPECT_EQ(HookLog::names(), Strings{entry.name()});
}

// bin.txt starts with a zero byte and so counts as binary in spite of its suffix. new.txt is 100
// seconds younger than the rest, and both time filters cut halfway, at kStamp + 50. filesSeen
// leaves out the root's own step.
TEST_F(Walk, TimeAndKindFilters) {
  file("old.txt", "old\n");
  std::string young = tree.file("new.txt", "new\n");
  TempTree::setWriteTime(young, kStamp + 100);
  file("bin.txt", std::string("\0bin", 4));
  TempTree::setWriteTime(tree.root(), kStamp, true);
  auto filesSeen = [&] {
    Strings out;
    for (const std::string &n : HookLog::names())
      if (n != tree.root()) out.push_back(n);
    return out;
  };
  struct Case {
    const char *what;
    void (*set)();
    Strings visited;
  } cases[] = {
      {"since", [] { toolSettings.sinceTime = kStamp + 50; }, {p("new.txt")}},
      {"before", [] { toolSettings.beforeTime = kStamp + 50; }, {p("bin.txt"), p("old.txt")}},
      {"text", [] { toolSettings.textOnly = 1; }, {p("new.txt"), p("old.txt")}},
      {"bin", [] { toolSettings.binaryOnly = 1; }, {p("bin.txt")}},
  };
  for (const Case &c : cases) {
    restore();
    resetLoader();
    perFileHook = HookLog::hook;
    HookLog::reset();
    ASSERT_EQ(parse("-dir " + root() + " -file .txt"), 0);
    // Set after the resets and the parsing, so that neither replaces the value.
    c.set();
    EXPECT_EQ(walk(CMD_PER_FILE), 0) << c.what;
    EXPECT_EQ(filesSeen(), c.visited) << c.what;
  }
  EXPECT_EQ(toolSettings.newestTime, 0);
  restore();
  resetLoader();
  ASSERT_EQ(parse("-dir " + root() + " -file .txt"), 0);
  // With a since time set, the walk also records the newest write time it met, here that of
  // new.txt.
  toolSettings.sinceTime = kStamp;
  EXPECT_EQ(walk(CMD_PER_FILE), 0);
  EXPECT_EQ(toolSettings.newestTime, kStamp + 100);
}

// The mode is a sum of bits: 1 takes files absent from the reference, 2 those with other content,
// 4 those where only the time differs, and 7 all three. content.txt has 5 bytes on both sides, so
// its size cannot tell the difference. Its time differs as well, yet it does not come under 4.
TEST_F(Walk, TheReferenceFolderDecidesWhatChanged) {
  TempTree ref;
  auto both = [&](const std::string &name, const std::string &mine, const std::string &theirs,
                  int64_t theirTime) {
    file(name, mine);
    std::string r = ref.file(name, theirs);
    TempTree::setWriteTime(r, theirTime);
  };
  both("same.txt", "same\n", "same\n", kStamp);
  both("content.txt", "mine\n", "them\n", kStamp - 10);
  both("touched.txt", "equal\n", "equal\n", kStamp - 10);
  file("added.txt", "new\n");
  const Strings timeOnly = {p("touched.txt")};
  struct Case {
    int32_t mode;
    Strings visited;
  } cases[] = {
      {7, {p("added.txt"), p("content.txt"), p("touched.txt")}},
      {1, {p("added.txt")}},
      {2, {p("content.txt")}},
      {4, timeOnly},
  };
  for (const Case &c : cases) {
    restore();
    resetLoader();
    perFileHook = HookLog::hook;
    HookLog::reset();
    ASSERT_EQ(parse("-dir " + root() + " -file .txt"), 0);
    generalOptions.refDir = const_cast<char *>(ref.root().c_str());
    generalOptions.refCompareMode = c.mode;
    EXPECT_EQ(walk(CMD_PER_FILE), 0) << c.mode;
    // refDir points at the path of a folder local to this test, so it must not stay set
    // afterwards.
    generalOptions.refDir = nullptr;
    Strings seen = HookLog::names();
    // The last visit is the root's own folder step, which comes in every mode.
    seen.pop_back();
    EXPECT_EQ(seen, c.visited) << c.mode;
  }
}

}  // namespace
