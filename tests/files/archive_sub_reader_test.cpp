/*
 * Checks how ArchiveSubReader picks one entry out of a tar archive and delivers its content,
 * piecewise through read() or whole through extract(). A test selects an entry with open() and
 * compares what comes out with the fixture's known content. Until an open() has succeeded, and
 * again after close(), both calls answer 0 and deliver nothing.
 */
#include "files/archive_sub_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "archive_fixtures.h"

using fixtures::TarLogScope;
using fixtures::archivePath;
using fixtures::fileBytes;
using fixtures::logTexts;

namespace {

int countEntry(void *user, const char *, uint32_t, int64_t, int64_t, char *, uint32_t) {
  ++*static_cast<int *>(user);
  return 0;
}

// piece must not exceed the 700 bytes of buf. A negative result ends the loop just like the end of
// the data, so only the comparison with the expected text shows a failed read.
std::string readAll(ArchiveSubReader &r, int64_t piece) {
  std::string out;
  char buf[700];
  int64_t n;
  while ((n = r.read(buf, piece)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(ArchiveSubReader, OpenSelectsTheEntryAndReadsDeliverItsBytes) {
  std::string path = archivePath("plain.tgz");
  std::string expected = fixtures::tarContents("plain.tgz")["docs/notes/app.log"];
  std::string bytes = fileBytes(path);
  for (bool memory : {false, true}) {
    SCOPED_TRACE(memory ? "memory" : "file");
    ArchiveSubReader r;
    // bytes is declared outside the loop, so the pointer given here stays valid for the whole life
    // of r.
    if (memory) r.setInput(bytes.data(), bytes.size(), 0);
    ASSERT_EQ(r.open(path.c_str(), "docs\\notes\\app.log"), 0);
    EXPECT_STREQ(r.path(), "docs/notes/app.log");
    EXPECT_EQ(readAll(r, 700), expected);  // in pieces that do not divide it
    char c;
    EXPECT_EQ(r.read(&c, 1), 0);  // done
  }
}

TEST(ArchiveSubReader, ExtractHandsOverTheSelectedEntry) {
  std::string path = archivePath("plain.tar");
  ArchiveSubReader r;
  char *buf = nullptr;
  int64_t size = -1, time = -1;
  // Status 0 does not mean that something was delivered; the pointer has to be checked as well.
  EXPECT_EQ(r.extract(&buf, &size, &time), 0);  // nothing selected yet
  EXPECT_EQ(buf, nullptr);
  ASSERT_EQ(r.open(path.c_str(), "docs\\readme.txt"), 0);
  ASSERT_EQ(r.extract(&buf, &size, &time), 0);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(std::string(buf, size), "Read me first.\n");
  EXPECT_EQ(time, fixtures::utcSeconds(2012, 3, 4, 5, 6, 7));
  // The buffer belongs to the caller and goes back through free(), one for each extract().
  free(buf);
  // once handed over, a second extract reads the archive again
  ASSERT_EQ(r.extract(&buf, &size, &time), 0);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(std::string(buf, size), "Read me first.\n");
  free(buf);
  r.close();
  char c;
  EXPECT_EQ(r.read(&c, 1), 0);
}

TEST(ArchiveSubReader, OpenFailsWithoutNamesOrEntry) {
  std::string path = archivePath("plain.tar");
  TarLogScope log;
  ArchiveSubReader r;
  EXPECT_EQ(r.open(nullptr, "x"), 9);
  EXPECT_EQ(r.open(path.c_str(), nullptr), 9);
  EXPECT_EQ(r.open(path.c_str(), "no\\such.txt"), 9);
  char c;
  EXPECT_EQ(r.read(&c, 1), 0);
  std::string broken = archivePath("damaged.tar");
  EXPECT_EQ(r.open(broken.c_str(), "app.log"), 1);  // the reader's own verdict
  EXPECT_EQ(logTexts(), std::vector<std::string>{"error: broken archive: " + broken});
}

TEST(ArchiveSubReader, ListAndWalkPassUnknownKindsOver) {
  int count = 0;
  ArchiveSubReader r;
  // Neither file exists, yet the status is 0 and the callback is not called: an ending that is not
  // recognised, .TAR in capitals included, is no error.
  EXPECT_EQ(r.list("/nonexistent/a.zip", countEntry, &count), 0);
  EXPECT_EQ(r.list("/nonexistent/LOGS.TAR", countEntry, &count), 0);
  EXPECT_EQ(r.walk("/nonexistent/a.zip", countEntry, countEntry, &count), 0);
  EXPECT_EQ(count, 0);
  std::string path = archivePath("plain.tar");
  EXPECT_EQ(r.list(path.c_str(), countEntry, &count), 0);
  EXPECT_EQ(count, 7);
}

}  // namespace
