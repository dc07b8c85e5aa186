/*
 * Lists fixture archives by two routes, a scan over the local headers and a read of the central
 * directory, and compares names, sizes and failure codes. With 0 instead of 1 as its last argument
 * the scan compares the archive with a folder list instead of filling one. Outcomes land in the
 * return code, in the FileList passed in, and in the globals freezeKeptMessages and staleArchives,
 * which ZipRead empties around each test.
 */
#include "commands/zip_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/md5.h"
#include "commands/freeze_messages.h"
#include "files/file_list.h"
#include "support/message_capture.h"

namespace {

std::string fixture(const char *name) { return std::string(BVIEW_FIXTURES) + "/zip/" + name; }

// Flattens a list to "name=size;" pairs in stored order, so one string comparison covers names,
// sizes, order and count.
std::string entries(FileList &list) {
  std::string out;
  for (int32_t i = 0; i < list.size(); i++)
    out += std::string(list.names.getEntry(i, __LINE__)) + "=" +
           std::to_string(list.sizes.getEntry(i, __LINE__)) + ";";
  return out;
}

class ZipRead : public testing::Test {
 protected:
  ZipRead() {
    freezeKeptMessages.reset();
    staleArchives.reset();
  }
  ~ZipRead() override {
    freezeKeptMessages.reset();
    staleArchives.reset();
  }
  static std::string kept() {
    std::string out;
    for (int32_t i = 0; i < freezeKeptMessages.numberOfEntries(); i++)
      out += std::string(freezeKeptMessages.getEntry(i, __LINE__)) + "|";
    return out;
  }
};

TEST(ZipNumbers, LittleEndian) {
  // The 16-bit read starts at the odd offset 3 and takes 04 ff, low byte first, giving 0xff04
  // without sign extension.
  const uint8_t b[] = {0x50, 0x4b, 0x03, 0x04, 0xff};
  EXPECT_EQ(readLe32(b, 0), 0x04034b50u);
  EXPECT_EQ(readLe16(b, 3), 0xff04u);
}

TEST_F(ZipRead, LocalHeadersAndDirectoryListTheSameEntries) {
  std::string zip = fixture("mixed.zip");
  FileList local, central;
  ZMTMD5 md5;
  ASSERT_EQ(scanZipLocalHeaders(zip.c_str(), &md5, &local, 1), 0);
  EXPECT_EQ(entries(local), "short.txt=12;long.txt=14000;sub\\=0;sub\\inner.txt=12;");
  ASSERT_EQ(readZipDirectory(zip.c_str(), &central), 0);
  // The folder entry "sub\" is listed by the local scan only; the other three must agree.
  EXPECT_EQ(entries(central), "short.txt=12;long.txt=14000;sub\\inner.txt=12;");
  EXPECT_EQ(local.times.getEntry(0, __LINE__), central.times.getEntry(0, __LINE__));
}

TEST_F(ZipRead, CheckAgainstTheFolderReportsOutdatedAndWrongSizes) {
  std::string zip = fixture("mixed.zip");
  FileList folder;
  // Size 12 matches the archive, 13999 is one short of 14000, and new.txt is not archived. Leaving
  // out sub\inner.txt makes the archived one outdated.
  folder.addSorted("short.txt", "", 0, 12, 0);
  folder.addSorted("long.txt", "", 0, 13999, 0);
  folder.addSorted("new.txt", "", 0, 5, 0);
  ZMTMD5 md5;
  ASSERT_EQ(scanZipLocalHeaders(zip.c_str(), &md5, &folder, 0), 0);
  std::string k = kept();
  EXPECT_NE(k.find("error  : size mismatch of \"long.txt\" in archive \"" + zip + "\"|error  : "
                   "maybe the file is too large, empty, unaccessible, or not zip compatible.|"),
            std::string::npos) << k;
  EXPECT_NE(k.find("info   : outdated file \"sub\\inner.txt\" in archive \"" + zip + "\""),
            std::string::npos) << k;
  EXPECT_NE(k.find("info   : if you want to cleanup your archive tree later, see "
                   "10-stale-list.txt"),
            std::string::npos);
  EXPECT_EQ(staleArchives.numberOfEntries(), 1);
  // short.txt was found and cleared; new.txt is still waiting.
  EXPECT_STREQ(folder.names.getEntry(0, __LINE__), "");
  // A match empties the name in place and keeps the slot, so later indexes do not shift.
  EXPECT_STREQ(folder.names.getEntry(2, __LINE__), "new.txt");
  // A second scan: the hints are given once per run, the archive listed once.
  freezeKeptMessages.reset();
  // This empty list gives the scan reason to hint again, so silence shows that the once-per-run
  // state survives the message reset.
  FileList again;
  ASSERT_EQ(scanZipLocalHeaders(zip.c_str(), &md5, &again, 0), 0);
  EXPECT_EQ(kept().find("10-stale-list"), std::string::npos);
  EXPECT_EQ(staleArchives.numberOfEntries(), 1);
}

TEST_F(ZipRead, FailuresGiveEightAndNine) {
  FileList list;
  ZMTMD5 md5;
  EXPECT_EQ(scanZipLocalHeaders(fixture("prefixed.zip").c_str(), &md5, &list, 1), 8);
  EXPECT_EQ(scanZipLocalHeaders(fixture("missing.zip").c_str(), &md5, &list, 1), 9);
  testsupport::MessageCapture capture;
  EXPECT_EQ(readZipDirectory(fixture("missing.zip").c_str(), &list), 9);
  EXPECT_TRUE(capture.has("unable to open: "));
}

TEST_F(ZipRead, StaleArchiveNamesLoseTheirDotPrefix) {
  addStaleArchive(".\\a\\01-arc-part.zip");
  addStaleArchive("a\\01-arc-part.zip");
  // One entry means the prefix is cut before the duplicate check; comparing the raw names would
  // give two.
  ASSERT_EQ(staleArchives.numberOfEntries(), 1);
  EXPECT_STREQ(staleArchives.getEntry(0, __LINE__), "a\\01-arc-part.zip");
}

}  // namespace
