#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/file_system.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/file_status.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

TEST(FileStatus, FilesAndFoldersGiveSizeTimeAndKind) {
  TempTree tree;
  std::string f = tree.file("a.txt", "hello");
  std::string d = tree.dir("sub");
  TempTree::setWriteTime(f, 1300000000);

  uint8_t dir = 9, r = 0, w = 0;
  int64_t mtime = 0, size = 0, times[2] = {0, 0};
  ASSERT_EQ(getFileStat(f.c_str(), &dir, &r, &w, &mtime, &size, times), 0);
  EXPECT_EQ(dir, 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(mtime, 1300000000);
  EXPECT_NE(times[0], 0);

  ASSERT_EQ(getFileStat(d.c_str(), &dir, &r, &w, &mtime, &size), 0);
  EXPECT_EQ(dir, 1);

  // The attribute path gives the same answers.
  ASSERT_EQ(getFileStat(f.c_str(), &dir, &r, &w, &mtime, &size, nullptr, nullptr, 0,
                        STAT_BY_ATTRIBUTES), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(mtime, 1300000000);

  EXPECT_EQ(getFileSize(f.c_str()), 5);
  EXPECT_EQ(getFileTime(f.c_str()), 1300000000);
  EXPECT_EQ(getFileSizeBySeek(f.c_str()), 5);
}

TEST(FileStatus, MissingNamesAndBareServerNamesAreUnreadable) {
  TempTree tree;
  std::string missing = tree.path("nope.txt");
  uint8_t dir, r, w;
  int64_t mtime, size;
  EXPECT_EQ(getFileStat(missing.c_str(), &dir, &r, &w, &mtime, &size), -1);
  EXPECT_EQ(getFileStat("\\\\server", &dir, &r, &w, &mtime, &size), -1);
  EXPECT_EQ(getFileSize(missing.c_str()), -1);
  EXPECT_EQ(getFileTime(missing.c_str()), 0);
  EXPECT_EQ(getFileSizeBySeek(missing.c_str()), -1);
}

TEST(FileStatus, RawRecordMustFit) {
  TempTree tree;
  std::string f = tree.file("a.txt", "x");
  uint8_t dir, r, w;
  int64_t mtime, size;
  char small[4];
  MessageCapture messages;
  EXPECT_EQ(getFileStat(f.c_str(), &dir, &r, &w, &mtime, &size, nullptr, small, sizeof(small)),
            9);
  EXPECT_TRUE(messages.has("internal #1090: statbuf too small"));
}

TEST(FileStatus, FolderAndExistenceTests) {
  TempTree tree;
  std::string f = tree.file("a.txt", "x");
  std::string d = tree.dir("sub");
  std::string missing = tree.path("none");
  EXPECT_TRUE(isDir(d.c_str()));
  EXPECT_FALSE(isDir(f.c_str()));
  EXPECT_FALSE(isDir(missing.c_str()));
  // A wildcard name is never a folder, even when it matches one.
  EXPECT_FALSE(isDir(tree.path("su?").c_str()));
  EXPECT_FALSE(isDir(tree.path("*").c_str()));

  EXPECT_TRUE(fileExists(f.c_str(), false));
  EXPECT_FALSE(fileExists(d.c_str(), false));
  EXPECT_TRUE(fileExists(d.c_str(), true));
  EXPECT_FALSE(fileExists(missing.c_str(), true));
  EXPECT_TRUE(coiExists(d.c_str(), true));
  EXPECT_FALSE(coiExists(d.c_str(), false));

  selfTestMode = 1;
  EXPECT_TRUE(isDir("."));
  EXPECT_TRUE(isDir("no such subdir"));
  EXPECT_FALSE(isDir(d.c_str()));
  selfTestMode = 0;
}

TEST(FileStatus, NameShapes) {
  struct Case {
    const char *name;
    bool serverRoot, dotOrRoot;
  } cases[] = {
      {"\\\\srv", true, false},      {"\\\\srv\\", true, true},  {"\\\\srv\\share", false, false},
      {"\\\\", false, true},         {".", false, true},         {"..", false, true},
      {"C:", false, true},           {"C:\\", false, true},      {"C:\\a", false, false},
      {"", false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isServerRoot(c.name), c.serverRoot) << c.name;
    EXPECT_EQ(isDotOrRootName(c.name), c.dotOrRoot) << c.name;
  }
}

TEST(FileStatus, CreateDirPathMakesEachMissingFolderInOrder) {
  TempTree tree;
  tree.dir("a");
  createdDirs.reset();
  int32_t countBefore = toolSettings.commandDirCount;
  ASSERT_EQ(createDirPath(tree.root().c_str(), "a\\b\\c"), 0);
  EXPECT_TRUE(isDir(tree.path("a\\b\\c").c_str()));
  ASSERT_EQ(createdDirs.numberOfEntries(), 2);
  EXPECT_STREQ(createdDirs.getEntry(0, __LINE__), tree.path("a\\b").c_str());
  EXPECT_STREQ(createdDirs.getEntry(1, __LINE__), tree.path("a\\b\\c").c_str());
  EXPECT_EQ(toolSettings.commandDirCount, countBefore + 2);

  // Nothing left to make: nothing listed.
  ASSERT_EQ(createDirPath(tree.root().c_str(), "a\\b\\c"), 0);
  EXPECT_EQ(createdDirs.numberOfEntries(), 2);
  createdDirs.reset();
}

TEST(FileStatus, CreateDirPathStopsAtTheFirstFailure) {
  TempTree tree;
  tree.file("plain", "x");
  MessageCapture messages;
  EXPECT_EQ(createDirPath(tree.root().c_str(), "plain\\x\\y"), 9);
  EXPECT_TRUE(messages.has("cannot create dir: " + tree.path("plain"))) << messages.joined();
  EXPECT_FALSE(isDir(tree.path("plain\\x\\y").c_str()));
  createdDirs.reset();
}

TEST(FileStatus, CreateParentDirsMakesTheFoldersAboveAFile) {
  TempTree tree;
  createdDirs.reset();
  ASSERT_EQ(createParentDirs(tree.path("p\\q\\file.txt").c_str()), 0);
  EXPECT_TRUE(isDir(tree.path("p\\q").c_str()));
  EXPECT_FALSE(fileExists(tree.path("p\\q\\file.txt").c_str(), true));
  EXPECT_EQ(createdDirs.numberOfEntries(), 0);
  EXPECT_EQ(createParentDirs("nobackslash"), 0);
}

TEST(FileStatus, LoadFileGivesTheContentWithZerosBehind) {
  TempTree tree;
  std::string f = tree.file("a.bin", std::string("ab\0cd", 5));
  std::string e = tree.file("empty", "");
  char *b = loadFile(f.c_str(), false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(memcmp(b, "ab\0cd", 5), 0);
  for (int i = 5; i < 15; i++) EXPECT_EQ(b[i], 0) << i;
  free(b);

  char *empty = loadFile(e.c_str(), false);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  free(empty);

  int64_t size = -1;
  char *w = loadFileWithSize(f.c_str(), &size);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(size, 5);
  free(w);
}

TEST(FileStatus, LoadFileOfAMissingFileReportsUnlessQuiet) {
  TempTree tree;
  std::string missing = tree.path("gone.txt");
  {
    MessageCapture messages;
    EXPECT_EQ(loadFile(missing.c_str(), false), nullptr);
    EXPECT_TRUE(messages.has("file not found: " + missing));
  }
  {
    MessageCapture messages;
    EXPECT_EQ(loadFile(missing.c_str(), true), nullptr);
    int64_t size = 7;
    EXPECT_EQ(loadFileWithSize(missing.c_str(), &size), nullptr);
    EXPECT_EQ(messages.count(), 0u) << messages.joined();
  }
}

TEST(FileStatus, EmptyFolders) {
  TempTree tree;
  std::string empty = tree.dir("empty");
  std::string holder = tree.dir("holder");
  tree.dir("holder\\inner");
  std::string withFile = tree.dir("withfile");
  tree.file("withfile\\x", "1");
  EXPECT_TRUE(isEmptyDir(empty.c_str()));
  EXPECT_FALSE(isEmptyDir(holder.c_str()));
  EXPECT_FALSE(isEmptyDir(withFile.c_str()));
  EXPECT_TRUE(isEmptyDir(tree.path("missing").c_str()));
}

TEST(FileStatus, VolumeInformation) {
  TempTree tree;
  int64_t total = 0, freeBytes = 0;
  char fsName[64], label[64];
  uint32_t serial = 1;
#ifdef _WIN32
  const char *root = "C:\\";
#else
  const char *root = "/";
#endif
  ASSERT_EQ(getVolumeInfo(root, &total, &freeBytes, fsName, sizeof(fsName), label, sizeof(label),
                          &serial), 0);
  EXPECT_GT(total, 0);
  EXPECT_GE(freeBytes, 0);
  EXPECT_NE(fsName[0], 0);
  ASSERT_GE(strlen(label), 9u);
  for (int i = 0; i < 8; i++) EXPECT_TRUE(isxdigit((unsigned char)label[i])) << label;
  EXPECT_EQ(label[8], ' ');

  MessageCapture messages;
  std::string bad = tree.path("no-volume\\");
  EXPECT_EQ(getVolumeInfo(bad.c_str(), &total, &freeBytes, fsName, sizeof(fsName), label,
                          sizeof(label), &serial), 9);
  EXPECT_EQ(total, -1);
  EXPECT_EQ(serial, 0u);
  EXPECT_TRUE(messages.has("unable to get volume information for " + bad));
  EXPECT_EQ(getVolumeInfoOfPath("\\\\srv\\share\\x", &total, &freeBytes, fsName, sizeof(fsName),
                                label, sizeof(label), &serial), -1);
}
