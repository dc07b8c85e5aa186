#include "files/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/clock.h"
#include "files/walk_checks.h"

#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_dir.h"
#include "files/coi_io.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"
#ifndef _WIN32
#include <unistd.h>
#endif
#include "files_test_support.h"
#include "snap_test_support.h"

namespace {

using filetest::TempTree;
using fstest::Strings;
using snaptest::LoaderTest;
using snaptest::SinkCapture;

constexpr int64_t kLimit = 64 << 20;

class ReadAheadTest : public LoaderTest {
 protected:
  void TearDown() override {
    readAhead.end();
    readAhead.setQueueLimits(0, 0);
    readAhead.beforeRead = nullptr;
    userBreak = 0;
    LoaderTest::TearDown();
  }
  // Before the thread reads its first file, it waits (up to 10 s) until the walk waits for
  // that file: the walk is then sure to wait while the queue fills.
  static std::atomic<int> &readsSeen() {
    static std::atomic<int> n{0};
    return n;
  }
  static void holdFirstReadForTheWalk(const char *) {
    if (readsSeen()++ > 0) return;
    for (int i = 0; i < 1000 && !readAhead.walkWaiting(); i++) sleepMs(10);
  }
  // A text file of the size (at least 2 bytes): lines of 50 bytes and a last one of 50 to 99.
  static std::string textOfSize(size_t size) {
    std::string text;
    while (size - text.size() >= 100) text += std::string(49, 'w') + "\n";
    text += std::string(size - text.size() - 1, 'v') + "\n";
    return text;
  }
  static size_t linesOfSize(size_t size) { return size < 100 ? 1 : size / 50; }
  // The content lines of a snapshot walk: every line but headers, names and closing lines.
  static size_t contentLines() {
    size_t n = 0;
    for (const std::string &l : SinkCapture::lines())
      if (!l.empty() && l.compare(0, 6, ":file:") != 0 && l.find("bvfo") == std::string::npos) n++;
    return n;
  }
  int walkSnapshot() {
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    return runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes);
  }
  // A tree whose files and folders alternate in the listing order, with a hidden file, a file
  // too large for the limit below and a large file that starts like a binary one.
  void tree1() {
    tree.file("a.txt", "alpha\n");
    tree.dir("b");
    tree.file("b\\c.txt", "gamma\n");
    tree.dir("b\\d");
    tree.file("b\\d\\e.txt", "epsilon\n");
    tree.file("B2.txt", "second b\n");
    tree.file("f.txt", "phi\n");
    tree.file(".hidden.txt", "not read ahead\n");
    binary = std::string(1, '\0') + std::string(100000, 'x');
    tree.file("g.bin", binary);
    large = std::string(70000, 'y') + "\n";
    tree.file("h.txt", large);
  }
  // The bytes the read-ahead gave for the file, "<none>" when it gave none.
  std::string taken(const std::string &rel, bool *partial = nullptr) {
    Coi coi(tree.path(rel).c_str(), tree.root().c_str());
    bool head = false;
    if (!readAhead.take(&coi, &head)) return "<none>";
    if (partial) *partial = head;
    EXPECT_TRUE(coi.hasContent());
    std::string bytes(static_cast<size_t>(coi.contentSize()), '\0');
    EXPECT_EQ(coi.open("rb"), 0);
    EXPECT_EQ(coi.read(&bytes[0], static_cast<int64_t>(bytes.size())), static_cast<int64_t>(bytes.size()));
    coi.close();
    readAhead.giveBack(&coi);
    EXPECT_FALSE(coi.hasContent());
    return bytes;
  }
  Strings listing(const std::string &rel, int *rc) {
    std::vector<FsFindRecord> entries;
    *rc = readAhead.takeListing(tree.path(rel).c_str(), entries);
    Strings names;
    for (const FsFindRecord &e : entries) names.push_back(e.name);
    return names;
  }
  TempTree tree;
  std::string binary, large;
};

TEST_F(ReadAheadTest, GivesListingsAndFilesInTheOrderOfTheWalk) {
  tree1();
  ASSERT_TRUE(readAhead.begin(tree.root().c_str(), false, true, kLimit));
  int rc = -9;
  // The listing as the walk orders it: upper-cased names first, then as they are.
  EXPECT_EQ(listing("", &rc), (Strings{".hidden.txt", "a.txt", "b", "B2.txt", "f.txt", "g.bin", "h.txt"}));
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(taken("a.txt"), "alpha\n");
  EXPECT_EQ(listing("b", &rc), (Strings{"c.txt", "d"}));
  EXPECT_EQ(taken("b\\c.txt"), "gamma\n");
  EXPECT_EQ(listing("b\\d", &rc), Strings{"e.txt"});
  EXPECT_EQ(taken("b\\d\\e.txt"), "epsilon\n");
  EXPECT_EQ(taken("B2.txt"), "second b\n");
  EXPECT_EQ(taken("f.txt"), "phi\n");
  // Of a larger file that may be binary only the head comes; a larger text comes whole.
  bool partial = false;
  EXPECT_EQ(taken("g.bin", &partial), binary.substr(0, static_cast<size_t>(PRELOAD_HEAD)));
  EXPECT_TRUE(partial);
  EXPECT_EQ(taken("h.txt", &partial), large);
  EXPECT_FALSE(partial);
  EXPECT_EQ(readAhead.missed(), 0);
  readAhead.end();
  EXPECT_EQ(taken("a.txt"), "<none>") << "nothing after the end";
}

TEST_F(ReadAheadTest, WhatTheWalkLeavesOutIsDroppedAndWhatItNeverReadIsLeftToTheWalk) {
  tree1();
  tree.file("huge.txt", std::string(5000, 'z'));
  ASSERT_TRUE(readAhead.begin(tree.root().c_str(), false, false, 4096));
  int rc = -9;
  EXPECT_EQ(listing("", &rc).size(), 8u);
  // Folder b and its files are passed over: the thread does not enter it without sub-folders,
  // and the walk skips a.txt.
  EXPECT_EQ(listing("b", &rc), Strings{}) << "not listed ahead";
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(taken("B2.txt"), "second b\n");
  EXPECT_EQ(taken("a.txt"), "<none>") << "behind the walk now";
  EXPECT_EQ(taken(".hidden.txt"), "<none>") << "hidden files are not read ahead";
  EXPECT_EQ(taken("f.txt"), "phi\n");
  EXPECT_EQ(taken("huge.txt"), "<none>") << "beyond the limit";
  EXPECT_EQ(readAhead.missed(), 4);
}

TEST_F(ReadAheadTest, AUserBreakStopsTheThread) {
  for (int i = 0; i < 200; i++) tree.file("f" + std::to_string(1000 + i) + ".txt", "line\n");
  userBreak = 1;
  ASSERT_TRUE(readAhead.begin(tree.root().c_str(), false, true, kLimit));
  readAhead.end();  // returns: the thread saw the break
  userBreak = 0;
  EXPECT_EQ(taken("f1100.txt"), "<none>");
}

TEST_F(ReadAheadTest, ASnapshotWalkTakesEveryFileFromTheReadAhead) {
  tree1();
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\" -allbin"), 0);
  SinkCapture sink;
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  ASSERT_EQ(runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  // Three listings and seven files; the binary's head came ahead, its words from the file.
  EXPECT_EQ(readAhead.taken(), 10);
  EXPECT_EQ(readAhead.missed(), 0);
  Strings lines = SinkCapture::lines();
  auto has = [&](const std::string &line) {
    for (const std::string &l : lines)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(has("epsilon"));
  EXPECT_TRUE(has(std::string(4086, 'y')));
  EXPECT_FALSE(has("not read ahead"));
  // The binary's words come from the file itself, beyond the head that came ahead.
  size_t xs = 0;
  for (const std::string &l : lines)
    if (!l.empty() && l.find_first_not_of("x ") == std::string::npos) xs += l.size();
  EXPECT_GT(xs, static_cast<size_t>(PRELOAD_HEAD));
}

// The walk waits for the first file while the thread fills the queue up to its limits, in bytes
// and in places (a listing takes a place too), just below, at and just above them, with the files
// at the first places of the walk. Whatever the thread finds no room for, the walk must be woken
// to make room: each walk ends (the runner's limit would catch a hang) with every line.
TEST_F(ReadAheadTest, AQueueAtItsLimitsNeverHoldsTheWaitingWalk) {
  constexpr int64_t kBytes = 4000;
  struct Case {
    const char *what;
    int places;
    std::vector<std::pair<std::string, size_t>> files;
  } cases[] = {
      {"bytes: limit - 1", 100, {{"a.txt", 1000}, {"b.txt", 2999}}},
      {"bytes: limit", 100, {{"a.txt", 1000}, {"b.txt", 3000}}},
      {"bytes: limit + 1", 100, {{"a.txt", 1000}, {"b.txt", 3001}}},
      {"bytes: after a small file", 100, {{"a.txt", 50}, {"b.txt", 1000}, {"c.txt", 2951}}},
      {"bytes: in the first folder", 100, {{"d\\a.txt", 1000}, {"d\\b.txt", 3001}, {"e.txt", 100}}},
      {"places: limit - 1", 4, {{"a.txt", 100}, {"b.txt", 100}}},
      {"places: limit", 4, {{"a.txt", 100}, {"b.txt", 100}, {"c.txt", 100}}},
      {"places: limit + 1", 4, {{"a.txt", 100}, {"b.txt", 100}, {"c.txt", 100}, {"d.txt", 100}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree t;
    size_t lines = 0;
    for (const auto &f : c.files) {
      if (f.first.find('\\') != std::string::npos) t.dir(f.first.substr(0, f.first.find('\\')));
      t.file(f.first, textOfSize(f.second));
      lines += linesOfSize(f.second);
    }
    resetFileSet();
    ASSERT_EQ(parse("-dir \"" + t.root() + "\""), 0);
    readAhead.setQueueLimits(c.places, kBytes);
    readsSeen() = 0;
    readAhead.beforeRead = holdFirstReadForTheWalk;
    SinkCapture sink;
    EXPECT_EQ(walkSnapshot(), 0);
    EXPECT_EQ(contentLines(), lines);
    EXPECT_EQ(readAhead.missed(), 0);
  }
}

#ifndef _WIN32
// The folder of the first report: a small file and one of 64 MiB less 200 bytes, with the queue's
// own limits.
TEST_F(ReadAheadTest, ASmallFileBeforeOneJustBelowTheQueueSizeLoadsBoth) {
  tree.file("a.txt", textOfSize(960));
  tree.file("b.txt", textOfSize((64 << 20) - 200));
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\""), 0);
  static std::atomic<int64_t> lines{0};
  lines = 0;
  snapLineSink = [](const char *, int, int) {
    lines++;
    return 0;
  };
  EXPECT_EQ(walkSnapshot(), 0);
  snapLineSink = nullptr;
  // Header, name and closing line of each file around its lines.
  EXPECT_EQ(lines.load(), static_cast<int64_t>(linesOfSize(960) + linesOfSize((64 << 20) - 200) + 6));
}
#endif

// With masks the thread reads only what the walk keeps: the bytes read from files stay close to
// the bytes loaded.
TEST_F(ReadAheadTest, AMaskedLoadReadsLittleMoreThanItKeeps) {
  tree.dir("doc");
  tree.dir("src");
  for (int i = 0; i < 3; i++) {
    tree.file("doc\\big" + std::to_string(i) + ".txt", textOfSize(300000));
    tree.file("src\\large" + std::to_string(i) + ".txt", textOfSize(200000));
    tree.file("src\\s" + std::to_string(i) + ".css", textOfSize(3000));
  }
  tree.file("doc\\d.css", textOfSize(3000));
  struct Case {
    const char *masks;
    int64_t kept;
  } cases[] = {{"-file .css", 4 * 3000}, {"!doc", 3 * 203000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.masks);
    resetFileSet();
    ASSERT_EQ(parse("-dir \"" + tree.root() + "\" " + c.masks), 0);
    localBytesRead = 0;
    loadedBytes = 0;
    SinkCapture sink;
    EXPECT_EQ(walkSnapshot(), 0);
    EXPECT_EQ(loadedBytes.load(), c.kept);
    EXPECT_LE(localBytesRead.load(), c.kept * 11 / 10);
  }
}

// Files deleted after the thread listed their folder: each is said and counted, the others load.
TEST_F(ReadAheadTest, FilesDeletedAfterTheListingAreSaidAndCounted) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; i++)
    paths.push_back(tree.file("f" + std::to_string(100 + i) + ".txt", "line " + std::to_string(i) + "\n"));
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\""), 0);
  static std::vector<std::string> *deleteThese = nullptr;
  std::vector<std::string> second(paths.begin() + 20, paths.end());
  deleteThese = &second;
  readAhead.beforeRead = [](const char *) {
    if (!deleteThese) return;
    for (const std::string &p : *deleteThese) fsRemoveFile(p.c_str());
    deleteThese = nullptr;
  };
  loadOmissions.reset();
  SinkCapture sink;
  EXPECT_EQ(walkSnapshot(), 0);
  EXPECT_EQ(contentLines(), 20u);
  EXPECT_EQ(loadOmissions.vanished.load(), 20);
  Strings warnings = texts(MSG_WARNING);
  ASSERT_EQ(warnings.size(), 20u);
  EXPECT_EQ(warnings[0], "cannot read.24: " + paths[20] + " (deleted since its folder was listed)");
}

// Once an open failed, the folder is listed again; later names are answered from that listing.
TEST_F(ReadAheadTest, AFolderIsListedAgainOnceForItsVanishedFiles) {
  std::string a = tree.file("a.txt", "a\n"), b = tree.file("b.txt", "b\n"), c = tree.file("c.txt", "c\n");
  VanishedFiles gone;
  EXPECT_FALSE(gone.knownGone(a.c_str())) << "not listed again yet";
  fsRemoveFile(a.c_str());
  EXPECT_TRUE(gone.confirmGone(a.c_str()));
  EXPECT_FALSE(gone.knownGone(b.c_str()));
  fsRemoveFile(b.c_str());
  // The listing of the first failure stands: b was there then.
  EXPECT_FALSE(gone.knownGone(b.c_str()));
  EXPECT_FALSE(gone.confirmGone(c.c_str()));
  EXPECT_TRUE(gone.knownGone(a.c_str()));
}

#ifndef _WIN32
// A link to the root and one to a parent folder: every file once, each link said.
TEST_F(ReadAheadTest, ASymlinkLoopLoadsEachFileOnce) {
  tree.file("a.txt", "alpha\n");
  tree.file("b.txt", "beta\n");
  tree.dir("sub");
  tree.file("sub\\c.txt", "gamma\n");
  auto native = [](std::string p) {
    for (char &ch : p)
      if (ch == '\\') ch = '/';
    return p;
  };
  ASSERT_EQ(symlink(".", native(tree.path("loop")).c_str()), 0);
  ASSERT_EQ(symlink("..", native(tree.path("sub\\up")).c_str()), 0);
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\""), 0);
  SinkCapture sink;
  EXPECT_EQ(walkSnapshot(), 0);
  EXPECT_EQ(contentLines(), 3u);
  EXPECT_EQ(texts(MSG_NOTE),
            (Strings{"folder reached again through a link, not loaded again: " + tree.path("loop"),
                     "folder reached again through a link, not loaded again: " + tree.path("sub\\up")}));
  EXPECT_EQ(readAhead.missed(), 0);
}

// A name the system cannot open by its listed form is said with its reason and never read.
TEST_F(ReadAheadTest, ANameWithAQuestionMarkIsLeftOutWithItsReason) {
  tree.file("a?b.txt", "never read\n");
  tree.file("c.txt", "read\n");
  ASSERT_EQ(parse("-dir \"" + tree.root() + "\""), 0);
  loadOmissions.reset();
  localBytesRead = 0;
  SinkCapture sink;
  EXPECT_EQ(walkSnapshot(), 0);
  EXPECT_EQ(contentLines(), 1u);
  EXPECT_EQ(localBytesRead.load(), 5);
  EXPECT_EQ(texts(MSG_WARNING),
            Strings{"cannot read: " + tree.path("a?b.txt") +
                    " (its name holds characters that the code page cannot represent)"});
  EXPECT_EQ(loadOmissions.names.load(), 1);
}
#endif

}  // namespace
