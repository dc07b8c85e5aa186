/*
 * Checks path slashes, the conversion between file times and Unix seconds, seeking, and opening
 * files for writing, including the register that remembers one open output file. The file tests
 * work on real temporary files and look at the bytes, return codes and captured messages. A file
 * counts as registered from openForWrite until it is closed or deleted through the matching
 * functions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/file_utils.h"
#include "base/write_file.h"
#include "util_test_support.h"

namespace {

using utiltest::MessageCapture;
using utiltest::TempFile;

TEST(FileUtils, SlashConversions) {
  char a[] = "a/b\\c/d";
  toBackslashes(a);
  EXPECT_STREQ(a, "a\\b\\c\\d");
  char b[] = "a/b\\c";
  slashesToBackslashes(b);
  EXPECT_STREQ(b, "a\\b\\c");
  toForwardSlashes(a);
  EXPECT_STREQ(a, "a/b/c/d");
}

TEST(FileUtils, FileTimeRoundTrip) {
  EXPECT_EQ(fileTimeValueToUnix(116444736000000000), 0);
  FileTimeWords words;
  unixToFileTime(0, &words);
  EXPECT_EQ((uint64_t(words.high) << 32) | words.low, 116444736000000000u);
  // Past 2038 and before 1970: a 32-bit time would lose these.
  for (int64_t t : {int64_t(1330000000), int64_t(4102444800), int64_t(-86400), int64_t(1)}) {
    unixToFileTime(t, &words);
    EXPECT_EQ(fileTimeToUnix(words), t) << t;
  }
  // A part of a second is cut, toward zero.
  EXPECT_EQ(fileTimeValueToUnix(116444736000000000 + 19999999), 1);
}

TEST(FileUtils, SeekOnlyFromTheStart) {
  TempFile file("seek.bin", "0123456789");
  FILE *f = fopen(file.path(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(myfseek(f, 7), 0);
  EXPECT_EQ(fgetc(f), '7');
  MessageCapture messages;
  // Reading the 7 left the position at 8. The refused seek returns 9 and must not move it, so the
  // next byte is 8; a step forward would have given 9.
  EXPECT_EQ(myfseek(f, 1, SEEK_CUR), 9);
  EXPECT_EQ(messages.joined(), "internal: myfseek: supports only SEEK_SET|");
  EXPECT_EQ(fgetc(f), '8');
  fclose(f);
}

TEST(FileUtils, ReadOnlyFileIsOpenedForWriteAfterClearing) {
  TempFile file("readonly.txt", "old");
  chmod(file.path(), S_IREAD);
  FILE *f = openForWrite(file.path(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  closeWriteFile(f);
  FILE *r = fopen(file.path(), "rb");
  ASSERT_NE(r, nullptr);
  char buf[8] = {};
  // One byte of the zeroed buffer is kept back, so the text stays terminated for the comparison
  // below.
  EXPECT_EQ(fread(buf, 1, sizeof buf - 1, r), 3u);
  fclose(r);
  EXPECT_STREQ(buf, "new");

  // The file is writable by now, and clearing it again still counts as success. A missing file
  // gives 9.
  EXPECT_EQ(clearReadOnly(file.path()), 0);
  EXPECT_EQ(clearReadOnly((file.path() + std::string(".missing")).c_str()), 9);
  EXPECT_EQ(openForWrite((testing::TempDir() + "no/such/dir/x.txt").c_str(), "wb"), nullptr);
}

TEST(WriteFile, TheRegisteredFileIsWarnedAboutAndDeleted) {
  std::string path = utiltest::uniqueTempPath("written.txt");
  std::string second = utiltest::uniqueTempPath("second.txt");
  MessageCapture messages;
  FILE *f = openForWrite(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  FILE *g = openForWrite(second.c_str(), "wb");  // only one file is registered
  ASSERT_NE(g, nullptr);
  closeWriteFile(g);  // not the registered one: the first stays registered
  remove(second.c_str());
  warnOpenWriteFile();
  deleteOpenWriteFile();
  // A failed open for reading is the proof that the file is gone from disk.
  EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr);
  warnOpenWriteFile();  // nothing registered any more
  EXPECT_EQ(messages.joined(), "open for write on " + second + " not registered|" +
                                   "unexpected: file left open for write: " + path + "|");

  // The ordinary path: closing the registered file takes it off the register, so the warning call
  // has nothing to say.
  messages.clear();
  f = openForWrite(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  closeWriteFile(f);
  warnOpenWriteFile();
  EXPECT_TRUE(messages.all().empty());
  remove(path.c_str());
}

}  // namespace
