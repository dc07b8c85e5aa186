/*
 * Runs real loads from temporary folders into a store of the test's own, then checks return codes,
 * log lines, global counters and the blocks that arrived. The fixture installs the real line sink
 * and progress hook, and tests swap single hooks to refuse a thread, hold the load in mid-file,
 * set the user break or answer a message box. Those hooks are plain function pointers, so the
 * lambdas capture nothing and share state through globals and function-local statics. After a
 * load, names and bodies finish the store and copy its blocks out as strings for comparison.
 * Separate tests cover the busy wait, the intro check and the text built for folder and file
 * filters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/tables.h"
#include "base/process_exit.h"
#include "base/tool_settings.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/files_test_support.h"
#include "files/read_ahead.h"
#include "files/tree_walk.h"
#include "files/walk_checks.h"
#include "text/text_block.h"
#include "load_test_support.h"
#include "load/worker_thread.h"
#include "support/temp_file.h"

using namespace loadtest;
using Strings = std::vector<std::string>;

namespace {

// A load into a store of its own through the real hooks, as the start-up sets them.
class LoaderThreadTest : public LoadTest {
 protected:
  // The base SetUp has to run first: its reset() sets snapLineSink and loadProgressHook to null
  // and clears loadTarget, so installing them earlier would leave the load without a sink or a
  // store.
  void SetUp() override {
    LoadTest::SetUp();
    resetFileSet();
    walkAbort = 0;
    startThreadHook = nullptr;
    setArchiveSupport(1);
    snapLineSink = onSnapLine;
    loadProgressHook = onLoadProgress;
    loadTarget.store = newStore();
    loadState = LOAD_FRESH;
    armLoadTimers();
    resetLoadStats(0);
    // The condition lives in a static that outlasts the fixture, so one left over from a test
    // whose sink was never called would hold up the next load.
    heldSink() = nullptr;
  }
  // The base TearDown clears loadTarget while store_ still exists. The store is only freed
  // afterwards, with the fixture object, so the global does not outlive what it points to.
  void TearDown() override {
    startThreadHook = nullptr;
    resetFileSet();
    walkAbort = 0;
    LoadTest::TearDown();
  }

  // File names in load order. Counting starts at block 1, so entry i of the result belongs to
  // block i + 1. A null name becomes an empty string, because building a std::string from null is
  // undefined.
  static Strings names(TextStore *store) {
    store->finish();
    Strings out;
    for (int32_t i = 1; i < store->blockCount(); i++) {
      const char *n = store->blockAt(i)->fileName();
      out.push_back(n ? n : "");
    }
    return out;
  }

  // A sink that waits on its first line until the condition holds (at most 10 s).
  using Condition = bool (*)();
  // Not atomic: it is set before the load starts or from within the sink call itself, and the sink
  // clears it.
  static Condition &heldSink() {
    static Condition c = nullptr;
    return c;
  }
  // Tells a hold that ended because its condition came true from one that merely ran out of time.
  static std::atomic<bool> &sawCondition() {
    static std::atomic<bool> seen{false};
    return seen;
  }
  // What the real sink returned for the held line; the test reads it after the load, since the
  // load's own return code can differ from it.
  static std::atomic<int> &heldResult() {
    static std::atomic<int> rc{0};
    return rc;
  }
  // Set by the sink and polled by the repaint hook on the waiting thread, hence atomic. SetUp does
  // not clear it, so a test that uses it must do so first; a stale true would let the first
  // repaint break the load before any line arrived.
  static std::atomic<bool> &holding() {
    static std::atomic<bool> flag{false};
    return flag;
  }
  // The condition is polled every 10 ms up to 1000 times, then asked once more to record whether
  // it held. Clearing heldSink before passing the line on means that one line is held and later
  // ones go straight to onSnapLine. The held line is not lost: it reaches the real sink after the
  // wait, which then sees whatever the condition waited for.
  static int holdingSink(const char *text, int length, int addLineEnd) {
    if (heldSink()) {
      holding() = true;
      for (int i = 0; i < 1000 && !heldSink()(); i++) sleepMs(10);
      sawCondition() = heldSink()();
      heldSink() = nullptr;
      heldResult() = onSnapLine(text, length, addLineEnd);
      return heldResult();
    }
    return onSnapLine(text, length, addLineEnd);
  }
};

}  // namespace

TEST_F(LoaderThreadTest, WorkerLoadsATreeIntoTheStore) {
  filetest::TempTree tree;
  std::string a = tree.file("a.txt", "alpha\n");
  tree.dir("sub");
  std::string b = tree.file("sub\\b.txt", "beta\n");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  // Starting at -1 lets the test tell an untouched out value from a count of zero.
  int32_t files = -1, folders = -1;
  int64_t bytes = -1;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  EXPECT_FALSE(isLoadingBusy());
  EXPECT_EQ(names(store_.get()), (Strings{a, b}));
  EXPECT_EQ(treeLoadJob.files, 2);
  // A threaded run leaves the out values alone.
  EXPECT_EQ(files, -1);
  EXPECT_EQ(loadedFiles, 2);
}

// A start hook that returns false stands for a thread that could not be created. The walk then
// runs inside the call, and in that case the out values are filled in, unlike in a threaded run.
TEST_F(LoaderThreadTest, WithoutAThreadTheWalkRunsHere) {
  filetest::TempTree tree;
  std::string a = tree.file("a.txt", "alpha\n");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  startThreadHook = [](void (*)()) { return false; };
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  EXPECT_TRUE(logged("[note] failed to create loader thread."));
  EXPECT_EQ(files, 1);
  EXPECT_EQ(names(store_.get()), (Strings{a}));
}

TEST_F(LoaderThreadTest, UserBreakFromTheWaitingThreadStopsTheWorker) {
  filetest::TempTree tree;
  for (int i = 0; i < 5; i++) tree.file("f" + std::to_string(i) + ".txt", "text\n");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  // The waiting thread's repaint sets the break; the worker holds until it sees it.
  FakeView view;
  view.install();
  holding() = false;
  // Must follow view.install(), which sets a redraw hook of its own. The break is raised only once
  // the sink is holding, so it falls in the middle of a line and not before the walk has begun.
  viewHooks.redraw = [](TextView *) {
    if (holding()) userBreak = 1;
  };
  heldSink() = [] { return userBreak != 0; };
  sawCondition() = false;
  snapLineSink = holdingSink;
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  // The sink stops on the break with 19; the walk reports a stopped walk as 9.
  EXPECT_EQ(startTreeLoadThread(view.handle(), CMD_SNAPSHOT, &files, &folders, &bytes), 9);
  // Without this check a hold that timed out could pass for one ended by the break.
  EXPECT_TRUE(sawCondition());
  EXPECT_EQ(heldResult(), 19);
  EXPECT_EQ(walkAbort, 1);
  EXPECT_GE(busyPaintCount, 1);
  EXPECT_LT(names(store_.get()).size(), 5u);
}

namespace {

// The content lines of each block, by the file's name.
std::vector<std::pair<std::string, Strings>> bodies(TextStore *store) {
  // The loop leaves out the first two lines of a block and its last one. A block of four lines
  // therefore gives one content line, index 2, and a block of three or fewer gives none.
  store->finish();
  std::vector<std::pair<std::string, Strings>> out;
  for (int32_t i = 1; i < store->blockCount(); i++) {
    TextBlock *b = store->blockAt(i);
    Strings body;
    for (int32_t j = 2; j + 1 < b->lineCount; j++) {
      // Trailing blanks are stripped so that comparisons see the text as it was written to the
      // file; a line of blanks only becomes empty.
      std::string l = b->line(j);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      body.push_back(l);
    }
    out.push_back({b->fileName() ? b->fileName() : "", body});
  }
  return out;
}

}  // namespace

// The user stops while the walk waits for the read-ahead: the load ends at once, and the store
// holds whole files only, the first ones of the walk.
TEST_F(LoaderThreadTest, AStopWhileTheWalkWaitsEndsTheLoadWithWholeFiles) {
  filetest::TempTree tree;
  Strings paths;
  // The names run from f100.txt to f159.txt, all with three digits, so that name order and
  // creation order agree. Index 44 is f144.txt, the 45th file.
  for (int i = 0; i < 60; i++) {
    std::string name = "f" + std::to_string(100 + i) + ".txt";
    paths.push_back(tree.file(name, loadtest::numberedLines(name, 20)));
  }
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  // Past the first batch the helper that reads the 45th file waits until the walk took the 44
  // files before it (and the folder's listing) and waits for that one, and stops.
  readAhead.beforeRead = [](const char *name) {
    if (!strstr(name, "f144.txt")) return;
    for (int i = 0; i < 1000 && !(readAhead.walkWaiting() && readAhead.taken() >= 45); i++)
      sleepMs(10);
    userBreak = 1;
  };
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  // The hook above can wait up to 10 s, so the 5 s bound also fails a run in which the walk never
  // reached the expected waiting state.
  const int64_t start = currentTick();
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 9);
  EXPECT_LT(currentTick() - start, 5000);
  readAhead.beforeRead = nullptr;
  userBreak = 0;
  auto loaded = bodies(store_.get());
  EXPECT_GE(loaded.size(), 1u);
  // At most f100.txt to f143.txt can be there, 44 files; the one the walk was waiting for must not
  // appear.
  EXPECT_LT(loaded.size(), 45u);
  // Comparing by index proves there is no gap: block i must be file 100 + i with all of its 20
  // lines. The size is asserted first because back() on an empty body is undefined.
  for (size_t i = 0; i < loaded.size(); i++) {
    std::string name = "f" + std::to_string(100 + i) + ".txt";
    EXPECT_EQ(loaded[i].first, paths[i]);
    ASSERT_EQ(loaded[i].second.size(), 20u) << name;
    EXPECT_EQ(loaded[i].second.back(), "line 20 of " + name);
  }
}

// An empty file adds no line to the file before it, also at the end of the walk.
TEST_F(LoaderThreadTest, OneLineAndTwoEmptyFilesGiveTheOneLine) {
  filetest::TempTree tree;
  std::string a = tree.file("a.txt", "the one line\n");
  tree.file("b.txt", "");
  tree.file("c.txt", "");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  auto loaded = bodies(store_.get());
  // Neither empty file gets a block of its own.
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].second, Strings{"the one line"});
  // Only content is counted here: the block itself has four lines, of which bodies returns one.
  EXPECT_EQ(store_->textLineCount(), 1);
}

// A file whose block can grow no further ends with the line that says how much of it is there,
// and the load goes on with the next file.
TEST_F(LoaderThreadTest, AFileCutByMemoryEndsWithItsCutLine) {
  filetest::TempTree tree;
  const std::string text = loadtest::numberedLines("big.txt", 5000);
  std::string big = tree.file("big.txt", text);
  std::string after = tree.file("c.txt", "after it\n");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  // Answers any message box at once, so the run does not stop for a user.
  messageBoxHook = [](const char *, const char *, unsigned) { return (int)ANSWER_OK; };
  // The limit is 32768 bytes, while the 5000 lines come to 103893 bytes, so the file is cut at
  // roughly a third or less.
  textBufferLimit = 32 << 10;
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  // LoadTest::reset() restores neither the limit nor the flag, so both are put back here before
  // other tests run.
  textBufferLimit = 0;
  outOfMemoryFlag = 0;
  messageBoxHook = nullptr;
  auto loaded = bodies(store_.get());
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].first, big);
  const Strings &body = loaded[0].second;
  ASSERT_GT(body.size(), 100u);
  // The last body line is the cut message, so the lines kept are one fewer than the body holds.
  const size_t kept = body.size() - 1;
  ASSERT_LT(kept, 5000u);
  // Lines are numbered from 1, so the one at index kept - 1 must carry the number kept. That shows
  // nothing was skipped and that the cut fell between two lines.
  EXPECT_EQ(body[kept - 1], "line " + std::to_string(kept) + " of big.txt");
  size_t keptBytes = 0;
  for (size_t i = 1; i <= kept; i++) keptBytes += ("line " + std::to_string(i) + " of big.txt\n").size();
  EXPECT_EQ(body.back(), "[cut after " + std::to_string(kept) + " lines and " + std::to_string(keptBytes) +
                             " of " + std::to_string(text.size()) + " bytes: out of memory]");
  EXPECT_TRUE(logged("while loading " + big));
  EXPECT_EQ(loaded[1].second, Strings{"after it"});
}

// What a folder walk leaves out is counted for the summary: here an archive without -arc.
TEST_F(LoaderThreadTest, AnArchiveInAFolderIsCountedAsNotOpened) {
  filetest::TempTree tree;
  tree.file("a.txt", "text\n");
  // The length 10 is passed because the literal contains zero bytes; without it the string would
  // end after the third byte.
  tree.file("b.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "rest");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  EXPECT_EQ(loadOmissions.archives.load(), 1);
  EXPECT_EQ(bodies(store_.get()).size(), 1u);
}

// One nesting entry still counts as idle and returns 0; two make the call wait and then give up
// with 1. The bounds leave 100 ms for timer rounding below three seconds and ample time above for
// a slow machine.
TEST_F(LoaderThreadTest, WaitNotBusyGivesUpAfterThreeSeconds) {
  FakeView view;
  view.install();
  viewNestingEntries = 1;
  EXPECT_EQ(waitNotBusy(view.handle(), "reload"), 0);
  viewNestingEntries = 2;
  int64_t start = currentTick();
  EXPECT_EQ(waitNotBusy(view.handle(), "reload"), 1);
  int64_t waited = currentTick() - start;
  EXPECT_GE(waited, 2900);
  EXPECT_LT(waited, 6000);
  EXPECT_TRUE(logged("busy timeout reached (2)"));
  EXPECT_TRUE(logged("... reload cancelled."));
  EXPECT_EQ(view.status, "#busy timeout error");
  viewNestingEntries = 0;
}

TEST_F(LoaderThreadTest, OnlyIntroTest) {
  TextStore *store = store_.get();
  // A non-null marker that is never dereferenced. It shows that the call really writes null to the
  // out value, which a null start value could not show.
  TextBlock *block = reinterpret_cast<TextBlock *>(1);
  EXPECT_FALSE(storeHasOnlyIntro(nullptr, &block));
  EXPECT_EQ(block, nullptr);
  EXPECT_FALSE(storeHasOnlyIntro(store, &block));
  store->finish();  // nothing loaded: the intro
  EXPECT_TRUE(storeHasOnlyIntro(store, &block));
  EXPECT_EQ(block, nullptr);
  // A reload in progress turns the answer to false even though the store still holds nothing but
  // the intro.
  reloadBusy = 1;
  EXPECT_FALSE(storeHasOnlyIntro(store, &block));
  reloadBusy = 0;

  // newStore() replaces store_ and thereby destroys the first store, so the pointer in store must
  // not be used from here on.
  TextStore *other = newStore();
  other->addText(":snapfile zmt,1.0.7,lprefix=:file:\n:file:\nC:\\one.txt\nx\n");
  other->finish();
  EXPECT_FALSE(storeHasOnlyIntro(other, &block));
  // The out value has a use of its own: with exactly one file it points to that file's block
  // although the answer is false. The second file added below turns it back to null.
  EXPECT_EQ(block, other->blockAt(1));
  other->addText(":file:\nC:\\two.txt\ny\n");
  other->finish();
  EXPECT_FALSE(storeHasOnlyIntro(other, &block));
  EXPECT_EQ(block, nullptr);
}

// ---- the file core's parameter text

TEST(FileCoreParms, DirMaskWords) {
  // Each word gets a leading '*' unless it starts with '!', and runs of blanks shrink to one.
  char out[100];
  EXPECT_EQ(dirMaskToZmt("src !test", out, sizeof out), 0);
  EXPECT_STREQ(out, "*src !test");
  EXPECT_EQ(dirMaskToZmt("  a   b  ", out, sizeof out), 0);
  EXPECT_STREQ(out, "*a *b");
  EXPECT_EQ(dirMaskToZmt("", out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  // This test has no fixture to empty the log, so an earlier message could otherwise satisfy the
  // check.
  clearMessageRing();
  // "*ok *" and 95 letters make 100 characters, and the terminating zero needs one more than out
  // holds.
  std::string longWord(95, 'w');
  EXPECT_EQ(dirMaskToZmt(("ok " + longWord).c_str(), out, sizeof out), 9);
  EXPECT_TRUE(logged("sub dir mask is too long"));
}

// A leading '+' or '-' is what makes a word read as an option. A folder such as +odd is led by
// ".\", and folder mask words are led by '*', so +x becomes *+x. File mask words get no such
// prefix and are refused with 9. C:\+odd needs no change, because the sign is not at its start.
// Parts that are left out still leave their separating blanks, which is why the expected texts end
// in two or three of them.
TEST(FileCoreParms, FilterTextKeepsUserWordsFromReadingAsOptions) {
  struct Case {
    const char *folder, *dirMask, *fileMask;
    int rc;
    std::string text;
  } cases[] = {
      {"C:\\src", "src !test", ".cpp .h", 0, "-dir \"C:\\src\" *src !test -file .cpp .h"},
      {"", nullptr, ".txt", 0, "-dir \".\"  -file .txt"},
      {"\"C:\\quoted\"", "x", nullptr, 0, "-dir \"C:\\quoted\" *x  "},
      {"+odd", nullptr, nullptr, 0, "-dir \".\\+odd\"   "},
      {"-odd\\sub", nullptr, nullptr, 0, "-dir \".\\-odd\\sub\"   "},
      {"C:\\+odd", nullptr, nullptr, 0, "-dir \"C:\\+odd\"   "},
      {"C:\\src", "+x -y", nullptr, 0, "-dir \"C:\\src\" *+x *-y  "},
      {"C:\\src", nullptr, ".txt +x", 9, ""},
      {"C:\\src", nullptr, "-dir", 9, ""},
  };
  for (const Case &c : cases) {
    clearMessageRing();
    char out[3100];
    EXPECT_EQ(buildFilterParms(c.folder, c.dirMask, c.fileMask, out, sizeof out), c.rc) << c.folder;
    if (c.rc == 0) EXPECT_EQ(std::string(out), c.text);
    else EXPECT_TRUE(logged(std::string("may not begin with"))) << c.fileMask;
  }
  // Cut at 1990 characters.
  std::string big(3000, 'f');
  // The whole text, a little over 3010 characters, would fit into this buffer, so the cut comes
  // from the function's own limit. It is not reported: the result is still 0.
  char out[3100];
  EXPECT_EQ(buildFilterParms(("C:\\" + big).c_str(), nullptr, nullptr, out, sizeof out), 0);
  EXPECT_EQ(strlen(out), 1990u);
}

// ---- the file core

namespace {

#ifdef _WIN32
#include <direct.h>
int changeDir(const char *path) { return _chdir(path); }
#else
#include <unistd.h>
// The tests write paths with backslashes, which chdir here would take as part of a name, so they
// are turned into slashes first.
int changeDir(const char *path) {
  std::string native(path);
  for (char &c : native)
    if (c == '\\') c = '/';
  return chdir(native.c_str());
}
#endif

// Runs in a folder for its lifetime.
class InFolder {
 public:
  // old_ is initialised before the body runs, so it holds the folder from before the change. The
  // current folder belongs to the whole process, so the object has to live until a load with
  // relative paths has ended, worker included.
  explicit InFolder(const std::string &path) : old_(fsCurrentFolder()) { changeDir(path.c_str()); }
  ~InFolder() { changeDir(old_.c_str()); }

 private:
  std::string old_;
};

// The size test comes first because the unsigned subtraction would wrap around for a text shorter
// than the tail.
bool endsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST_F(LoaderThreadTest, FileCoreLoadsAListOfFoldersInTurn) {
  filetest::TempTree one, two;
  std::string a = one.file("a.txt", "alpha\n");
  std::string b = two.file("b.txt", "beta\n");
  std::string c = two.file("c.txt", "gamma\n");
  StringTable list;
  list.addEntry(one.root().c_str());
  list.addEntry(two.root().c_str());
  // Names come out in list order and, within a folder, in walk order.
  EXPECT_EQ(startFileCoreThread(nullptr, nullptr, &list, 1), 0);
  EXPECT_FALSE(isLoadingBusy());
  EXPECT_EQ(names(store_.get()), (Strings{a, b, c}));
}

TEST_F(LoaderThreadTest, FileCoreBreakDuringTheFirstFolderStopsTheList) {
  filetest::TempTree one, two;
  std::string a = one.file("a.txt", "alpha\n");
  one.file("b.txt", "b-content\n");
  two.file("c.txt", "gamma\n");
  StringTable list;
  list.addEntry(one.root().c_str());
  list.addEntry(two.root().c_str());
  FakeView view;
  view.install();
  holding() = false;
  viewHooks.redraw = [](TextView *) {
    if (holding()) userBreak = 1;
  };
  // Hold on the second file, so that the first one is loaded.
  snapLineSink = [](const char *text, int length, int flag) {
    if (strstr(text, "b-content")) {
      // Armed from inside the sink, when the content of b.txt arrives; the lines of a.txt have
      // gone through untouched by then.
      heldSink() = [] { return userBreak != 0; };
      return holdingSink(text, length, flag);
    }
    return onSnapLine(text, length, flag);
  };
  EXPECT_EQ(startFileCoreThread(view.handle(), nullptr, &list, 1), 1);
  EXPECT_TRUE(logged("[note] file collection aborted"));
  // The file core clears both flags after a break, whereas a plain startTreeLoadThread leaves
  // walkAbort at 1.
  EXPECT_EQ(userBreak, 0);
  EXPECT_EQ(walkAbort, 0);
  Strings loaded = names(store_.get());
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded[0], a);
  // No block may come from the second folder, which shows that the break ends the list and not
  // just the folder being walked.
  for (const std::string &n : loaded) EXPECT_EQ(n.find(two.root()), std::string::npos) << n;
}

TEST_F(LoaderThreadTest, FileCoreLoadsArchiveEntriesByNameAndTheCurrentFolder) {
  setArchiveContents(0, 0);
  std::string archive = std::string(BVIEW_FIXTURES) + "/archives/plain.tar.gz";
#ifdef _WIN32
  for (char &ch : archive)
    if (ch == '/') ch = '\\';
#endif
  EXPECT_EQ(startFileCoreThread(nullptr, archive.c_str(), nullptr, 1), 0);
  Strings loaded = names(store_.get());
  ASSERT_GE(loaded.size(), 2u);
  bool entry = false;
  for (const std::string &n : loaded)
    if (endsWith(n, "exact512.txt")) entry = true;
  EXPECT_TRUE(entry) << loaded[0];
  setArchiveContents(0, 0);

  filetest::TempTree tree;
  tree.file("here.txt", "here\n");
  // A second load in one test needs what SetUp gave the first: an empty store and a fresh header
  // state. The old store is freed here, but loaded holds copies of its names.
  loadTarget.store = newStore();
  loadState = LOAD_FRESH;
  {
    InFolder in(tree.root());
    EXPECT_EQ(startFileCoreThread(nullptr, "", nullptr, 1), 0);
  }
  loaded = names(store_.get());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(endsWith(loaded[0], "here.txt")) << loaded[0];
}

TEST_F(LoaderThreadTest, ADamagedArchiveTakesBackItsEntriesAndTheLoadGoesOn) {
  std::string good;
  for (int i = 1; i <= 50; i++) good += "good line " + std::to_string(i) + "\n";
  struct Case {
    const char *fixture;
    int32_t takenOut;  // entries that were loaded before the damage showed
  } cases[] = {
      {"badcheck-first.tgz", 2},  // only the check at the end fails, damage in the first member
      {"badcheck-last.tgz", 2},   // the same in the last member
      {"damaged.tgz", 0},         // the inflate fails right at the start
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fixture);
    filetest::TempTree tree;
    std::string bad = tree.file("bad.tgz", testsupport::readFileBytes(std::string(BVIEW_FIXTURES) +
                                                                       "/archives/" + c.fixture));
    std::string text = tree.file("good.txt", good);
    tree.file("zz-plain.tgz", testsupport::readFileBytes(std::string(BVIEW_FIXTURES) + "/archives/plain.tgz"));
    // File set, store, header state and log are renewed for each case, so that blocks or messages
    // of one fixture cannot satisfy the checks of the next.
    resetFileSet();
    loadTarget.store = newStore();
    loadState = LOAD_FRESH;
    clearMessageRing();
    ASSERT_EQ(processFlatDirParms(nullptr, ("-dir " + tree.root() + " -file .txt .log .tgz").c_str(),
                                  PARMS_COMPLETE_MASKS),
              0);
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes);
    EXPECT_TRUE(logged("damaged archive dropped from the load, " + std::to_string(c.takenOut) +
                       " files taken out: " + bad));
    Strings loaded = names(store_.get());
    int plainEntries = 0;
    TextBlock *goodBlock = nullptr;
    for (int32_t i = 1; i < store_->blockCount(); i++) {
      const std::string name = loaded[i - 1];
      // rfind with position 0 only matches at the start, so this asks whether the name begins with
      // the damaged archive's path, as the names of its entries would.
      EXPECT_NE(name.rfind(bad, 0), 0u) << name;
      if (name.rfind(tree.path("zz-plain.tgz"), 0) == 0) plainEntries++;
      if (name == text) goodBlock = store_->blockAt(i);
    }
    // Every line of the file beside it, and the sound archive behind it, whole.
    ASSERT_NE(goodBlock, nullptr);
    std::string lines;
    for (int32_t j = 0; j < goodBlock->lineCount; j++) lines += goodBlock->lineWithClasses(j, nullptr) + std::string("|");
    for (int i = 1; i <= 50; i++)
      EXPECT_NE(lines.find("good line " + std::to_string(i) + " |"), std::string::npos) << i;
    EXPECT_EQ(plainEntries, 3) << testing::PrintToString(loaded);  // its empty file makes no block
    // Looks through all indexed lines of the store as well, because dropping the blocks must also
    // drop their text. The missing first letter makes the search fit either case.
    for (int32_t i = 0; i < store_->lineCount(); i++)
      EXPECT_EQ(std::string(store_->line(i)).find("irst entry"), std::string::npos) << store_->line(i);
  }
  setArchiveContents(0, 0);
}

TEST_F(LoaderThreadTest, FileCoreLoadsASingleFile) {
  filetest::TempTree tree;
  std::string a = tree.file("one.txt", "one\n");
  EXPECT_EQ(startFileCoreThread(nullptr, a.c_str(), nullptr, 1), 0);
  EXPECT_EQ(names(store_.get()), (Strings{a}));
  // Both mode flags must be back at 0, or they would still be set when the next load begins.
  EXPECT_EQ(singleFileLoadFlag, 0);
  EXPECT_EQ(snapLoadFlag, 0);
}

TEST_F(LoaderThreadTest, FilterTextOfOddNamesParsesWithoutEndingTheProgram) {
  filetest::TempTree tree;
  tree.dir("+odd");
  tree.dir("+odd\\a+x");
  tree.file("+odd\\a+x\\in.txt", "odd\n");
  tree.file("+odd\\skipped.txt", "not in a +x folder\n");
  static std::vector<int> exits;
  exits.clear();
  // Records the exit code in place of ending the process, so a parser that rejects the text shows
  // up as a failed check. The list is static because the hook cannot capture it, and is therefore
  // cleared by hand.
  exitHook = [](int code) { exits.push_back(code); };
  {
    InFolder in(tree.root());
    char text[3100];
    ASSERT_EQ(buildFilterParms("+odd", "+x", ".txt", text, sizeof text), 0);
    EXPECT_EQ(processFlatDirParms(nullptr, text, PARMS_COMPLETE_MASKS), 0);
    // The root stays relative, which is why the load below has to run inside the InFolder scope.
    EXPECT_STREQ(fileSet.RootDirs.getStringAt(0, 0), ".\\+odd");
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
    EXPECT_EQ(buildFilterParms("+odd", nullptr, ".txt +x", text, sizeof text), 9);
  }
  EXPECT_TRUE(exits.empty());
  exitHook = nullptr;
  Strings loaded = names(store_.get());
  // Only in.txt lies in a folder that matches *+x; skipped.txt sits directly under the root and is
  // left out.
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(endsWith(loaded[0], "in.txt")) << loaded[0];
}

TEST_F(LoaderThreadTest, FileCoreUsesTheConfiguredFilters) {
  filetest::TempTree tree;
  tree.dir("src");
  tree.dir("src\\test");
  tree.dir("other");
  std::string a = tree.file("src\\a.txt", "a\n");
  tree.file("src\\a.bak", "no\n");
  tree.file("src\\test\\t.txt", "no\n");
  tree.file("other\\o.txt", "no\n");
  settingsStore.setFlag(SET_USEFILEMASK, 1);
  settingsStore.setString(SET_FILEMASK, ".txt");
  settingsStore.setFlag(SET_USEDIRMASK, 1);
  settingsStore.setString(SET_DIRMASK, "src !test");
  settingsStore.setString(SET_BOOKMARKS_PATH, "");
  EXPECT_EQ(startFileCoreThread(nullptr, tree.root().c_str(), nullptr, 0), 0);
  EXPECT_TRUE(logged("[blue] using filename filter: .txt"));
  EXPECT_TRUE(logged("[blue] using sub dir filter: src !test"));
  // Of the four files a.txt alone passes both filters: a.bak fails the file mask, t.txt is shut
  // out by !test, and o.txt is not under src.
  EXPECT_EQ(names(store_.get()), (Strings{a}));
  EXPECT_STREQ(settingsStore.workspacePath(), tree.root().c_str());
  EXPECT_STREQ(settingsStore.bookmarksPath(), "zz-bookmarks");

  // Only the file filter: no folder filter line.
  clearMessageRing();
  settingsStore.setFlag(SET_USEDIRMASK, 0);
  loadTarget.store = newStore();
  loadState = LOAD_FRESH;
  EXPECT_EQ(startFileCoreThread(nullptr, tree.root().c_str(), nullptr, 1), 0);
  EXPECT_TRUE(logged("[blue] using filename filter: .txt"));
  EXPECT_FALSE(logged("using sub dir filter"));
  // Without the folder filter a.txt, t.txt and o.txt all come in, and a.bak is still kept out.
  EXPECT_EQ(names(store_.get()).size(), 3u);
  settingsStore.init();
}

TEST_F(LoaderThreadTest, FileCoreTakesOddFolderAndMaskWordsWithoutEndingTheProgram) {
  filetest::TempTree tree;
  tree.dir("+odd");
  tree.dir("+odd\\a+x");
  tree.file("+odd\\a+x\\in.txt", "odd\n");
  static std::vector<int> exits;
  exits.clear();
  exitHook = [](int code) { exits.push_back(code); };
  settingsStore.setFlag(SET_USEFILEMASK, 1);
  settingsStore.setString(SET_FILEMASK, ".txt");
  settingsStore.setFlag(SET_USEDIRMASK, 1);
  settingsStore.setString(SET_DIRMASK, "+x");
  {
    InFolder in(tree.root());
    // The same odd words as in the filter text test, here taken from the settings by the file core
    // itself.
    EXPECT_EQ(startFileCoreThread(nullptr, "+odd", nullptr, 1), 0);
    Strings loaded = names(store_.get());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(endsWith(loaded[0], "in.txt")) << loaded[0];

    // A file-mask word that would read as a chain word is refused; nothing is loaded.
    settingsStore.setString(SET_FILEMASK, ".txt +x");
    loadTarget.store = newStore();
    loadState = LOAD_FRESH;
    EXPECT_EQ(startFileCoreThread(nullptr, "+odd", nullptr, 1), 9);
    EXPECT_TRUE(logged("may not begin with '+': +x"));
    // Read without finish(), which would give the empty store its intro.
    EXPECT_EQ(store_->blockCount(), 0);
  }
  EXPECT_TRUE(exits.empty());
  exitHook = nullptr;
  settingsStore.init();
}

TEST_F(LoaderThreadTest, TheWorkerAsksTheLoadLimitQuestion) {
  filetest::TempTree tree;
  for (int i = 0; i < 3; i++) tree.file("f" + std::to_string(i) + ".txt", "text\n");
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  configFile.maxLoad = 0;  // reached at the first report
  static std::thread::id askedOn;
  static int asked;
  // A static is initialised only once per process, so the count is set to zero here for repeated
  // runs.
  asked = 0;
  messageBoxHook = [](const char *, const char *caption, unsigned) {
    askedOn = std::this_thread::get_id();
    asked += std::string(caption) == "LOAD LIMIT REACHED";
    return (int)ANSWER_NO;
  };
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes);
  // One question for three files. This check also supports the next one, since an askedOn that was
  // never set would differ from this thread as well.
  EXPECT_EQ(asked, 1);
  EXPECT_NE(askedOn, std::this_thread::get_id());
  // Answering no sets the limit's own stop flag and the general break together.
  EXPECT_EQ(loadLimitStop, 1);
  EXPECT_EQ(userBreak, 1);
}
