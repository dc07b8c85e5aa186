#include "files/read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_dir.h"
#include "files/coi_io.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"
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
    userBreak = 0;
    LoaderTest::TearDown();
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

}  // namespace
