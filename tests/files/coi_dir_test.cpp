/*
 * Checks how a folder is walked through its Coi: openDir() starts the listing, nextEntry() returns
 * one child per call until it gives null, and closeDir() ends it. A child is an object of its own
 * with one reference, which the caller must drop before deleting it, and it already carries size,
 * time and kind from the listing. The open listing belongs to the folder's Coi, so misuse shows
 * there as a message. Guards and path helpers are tested at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/coi.h"
#include "files/coi_dir.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

static std::vector<std::string> listAll(Coi *folder) {
  std::vector<std::string> names;
  EXPECT_EQ(openDir(folder), 0);
  while (Coi *child = nextEntry(folder)) {
    EXPECT_EQ(child->refCount(), 1);
    names.push_back(child->leafName());
    // decRef() only returns the remaining count; deleting at 0 is up to the caller.
    if (child->decRef() == 0) delete child;
  }
  closeDir(folder);
  return names;
}

TEST(CoiDir, EmptyFolder) {
  TempTree tree;
  std::string d = tree.dir("empty");
  Coi folder(d.c_str());
  MessageCapture messages;
  ASSERT_EQ(openDir(&folder), 0);
  EXPECT_TRUE(folder.isDirOpen());
  // Null at the very first call: the entries "." and ".." are not handed out.
  EXPECT_EQ(nextEntry(&folder), nullptr);
  closeDir(&folder);
  EXPECT_FALSE(folder.isDirOpen());
  EXPECT_EQ(messages.count(), 0u) << messages.joined();
}

TEST(CoiDir, EntriesComeInWindowsNameOrderWithTheirValues) {
  TempTree tree;
  tree.file("b.txt", "bb");
  tree.file("A.txt", "a");
  tree.file("a_b", "");
  tree.file("ab", "");
  tree.file("Zed", "");
  tree.dir("c");
  tree.file("c\\inner.txt", "inner");
  // A fixed time in the past tells the listing's value apart from the moment of creation.
  TempTree::setWriteTime(tree.path("b.txt"), 1234567890);

  Coi folder(tree.root().c_str());
  // Case is ignored by comparing capitals: "B" (0x42) sorts before "_" (0x5F), so "ab" precedes
  // "a_b". In small letters "b" (0x62) would come after it.
  EXPECT_EQ(listAll(&folder),
            (std::vector<std::string>{"A.txt", "ab", "a_b", "b.txt", "c", "Zed"}));

  // Children are named below the folder, rooted at it, and carry the listing's values.
  ASSERT_EQ(openDir(&folder), 0);
  std::vector<Coi *> kids;
  while (Coi *child = nextEntry(&folder)) kids.push_back(child);
  closeDir(&folder);
  ASSERT_EQ(kids.size(), 6u);
  EXPECT_EQ(std::string(kids[3]->name()), tree.path("b.txt"));
  EXPECT_STREQ(kids[3]->root(), tree.root().c_str());
  EXPECT_STREQ(kids[3]->rootrelname(), "b.txt");
  EXPECT_EQ(kids[3]->status(), 1);
  EXPECT_EQ(kids[3]->getSize(), 2);
  EXPECT_EQ(kids[3]->getTime(), 1234567890);
  EXPECT_FALSE(kids[3]->isDir());
  EXPECT_TRUE(kids[4]->isDir());
  EXPECT_TRUE(kids[4]->isListedDir());

  // A sub-folder lists below the same root.
  Coi *sub = kids[4];
  // The child serves as a folder in turn and passes on the root it was given, so the relative name
  // below spans both levels.
  ASSERT_EQ(openDir(sub), 0);
  Coi *inner = nextEntry(sub);
  ASSERT_NE(inner, nullptr);
  EXPECT_STREQ(inner->root(), tree.root().c_str());
  EXPECT_STREQ(inner->rootrelname(), "c\\inner.txt");
  EXPECT_EQ(nextEntry(sub), nullptr);
  closeDir(sub);
  inner->decRef();
  delete inner;
  for (Coi *k : kids) {
    // The children outlive closeDir(). Each has just its one reference, so the delete can follow
    // without looking at the count.
    k->decRef();
    delete k;
  }
}

TEST(CoiDir, ListedFolderNamedLikeAnArchiveStaysAFolder) {
  TempTree tree;
  tree.dir("pack.zip");
  Coi folder(tree.root().c_str());
  ASSERT_EQ(openDir(&folder), 0);
  Coi *child = nextEntry(&folder);
  closeDir(&folder);
  ASSERT_NE(child, nullptr);
  // The listing knows that this is a folder, and that outweighs the archive ending of the name.
  EXPECT_FALSE(child->isArchive(true));
  EXPECT_TRUE(child->isDir());
  child->decRef();
  delete child;
}

TEST(CoiDir, AFreshTraversalStartsAgain) {
  TempTree tree;
  tree.file("one", "1");
  Coi folder(tree.root().c_str());
  EXPECT_EQ(listAll(&folder).size(), 1u);
  EXPECT_EQ(listAll(&folder).size(), 1u);
}

TEST(CoiDir, Misuse) {
  TempTree tree;
  std::string f = tree.file("file.txt", "x");
  Coi folder(tree.root().c_str());
  {
    MessageCapture messages;
    // Misuse returns the same null as the end of a listing; only the message tells them apart.
    EXPECT_EQ(nextEntry(&folder), nullptr);
    EXPECT_TRUE(messages.has("nextEntry() called without openDir()"));
  }
  {
    ASSERT_EQ(openDir(&folder), 0);
    closeDir(&folder);
    MessageCapture messages;
    closeDir(&folder);
    EXPECT_TRUE(messages.has("closeDir() called on non-open dir"));
  }
  {
    MessageCapture messages;
    Coi file(f.c_str());
    EXPECT_EQ(openDir(&file), 9);
    EXPECT_TRUE(messages.has("no filesystem directory, cannot open: " + f));
    EXPECT_EQ(nextEntry(&file), nullptr);
    EXPECT_TRUE(messages.has("no directory, cannot read: " + f));
  }
  {
    MessageCapture messages;
    Coi *open = new Coi(tree.root().c_str());
    ASSERT_EQ(openDir(open), 0);
    // Deleting the object while its listing is open brings the message.
    delete open;
    EXPECT_TRUE(messages.has("missing closeDir() after dir traversal"));
  }
}

TEST(CoiDir, GuardsCloseAndRelease) {
  TempTree tree;
  Coi folder(tree.root().c_str());
  {
    // The guard closes the listing when its scope ends, so no closeDir() is needed.
    PtrGuard guard(&folder);
    ASSERT_EQ(openDir(&folder), 0);
  }
  EXPECT_FALSE(folder.isDirOpen());
  {
    PtrGuard buffer(malloc(100));
  }
  Coi *held = new Coi("x");
  held->incRef("test");
  { CoiHolder holder(held, true); }  // deleted at count 0; the sanitizer sees a leak otherwise
  // The holder takes off one of two references, and the object survives with the other.
  Coi *kept = new Coi("y");
  kept->incRef("a");
  kept->incRef("b");
  { CoiHolder holder(kept, true); }
  EXPECT_EQ(kept->refCount(), 1);
  kept->decRef();
  delete kept;
}

TEST(CoiDir, JoinPathAndAbsolutePaths) {
  // No backslash goes behind "C:", as "C:x" and "C:\x" are different paths in Windows. With size 8
  // there is room for 7 characters and the final NUL: four of the folder, the backslash and two of
  // the name. The status is 0 even when the result was cut.
  struct Case {
    const char *folder, *name;
    int size;
    const char *expected;
  } cases[] = {
      {"C:", "x", 100, "C:x"},         {"C:\\", "x", 100, "C:\\x"}, {"", "x", 100, "x"},
      {"a\\b", "c", 100, "a\\b\\c"},   {"C:", "*", 100, "C:*"},
      {"abcdefgh", "xyz", 8, "abcd\\xy"},
  };
  for (const Case &c : cases) {
    char buf[100];
    EXPECT_EQ(joinPath(buf, c.size, c.folder, c.name), 0);
    EXPECT_STREQ(buf, c.expected) << c.folder << " + " << c.name;
  }
  char buf[100];
  shadowPath(buf, sizeof(buf), "C:\\r", "f.txt");
  EXPECT_STREQ(buf, "C:\\r\\zz-shadow-01\\f.txt");

  // A drive letter with its colon is enough, as is a leading backslash. "1:" fails because a digit
  // is no drive letter, and "C" because the colon is missing.
  struct Abs {
    const char *path;
    bool absolute;
  } abs[] = {{"C:\\x", true}, {"c:", true}, {"\\x", true}, {"x\\y", false},
             {"1:\\x", false}, {"C", false}, {"", false}};
  for (const Abs &a : abs) EXPECT_EQ(isAbsolutePath(a.path), a.absolute) << a.path;
}
