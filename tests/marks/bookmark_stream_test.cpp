// Bookmark record streams: writing, reading back, and streams from outside that are broken.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "marks/bookmark_records.h"
#include "marks/bookmark_stream.h"
#include "text/message_list.h"

namespace {

// Most significant byte first; each cast keeps the low eight bits of the shifted value. 0x01020304
// gives the bytes 1, 2, 3, 4.
std::string be32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The length 4 takes the tag without its terminator, so an int record is always eight bytes.
std::string intRecord(const char *tag, uint32_t v) { return std::string(tag, 4) + be32(v); }
// The count covers the text alone and no terminator is written, so the reader has to end the
// string itself.
std::string textRecord(const char *tag, const std::string &text) {
  return std::string(tag, 4) + be32(static_cast<uint32_t>(text.size())) + text;
}

struct Reading {
  std::unique_ptr<RecordReader> reader = std::make_unique<RecordReader>();
  std::unique_ptr<BookmarkRecord> record = std::make_unique<BookmarkRecord>();
  int read(const std::string &bytes, size_t *stoppedAt = nullptr) {
    RecordSource in;
    in.data = reinterpret_cast<const uint8_t *>(bytes.data());
    in.size = bytes.size();
    // 2 and 7 are the defaults for focusMode and focusRow, used when the stream has no record for
    // them.
    int result = readBookmarkStream(in, *reader, 2, 7, *record);
    if (stoppedAt) *stoppedAt = in.at;
    return result;
  }
};

// Fills most fields with values of their own, so a value that is lost or read into a wrong field
// shows up in the comparison.
std::unique_ptr<BookmarkRecord> fullBookmark() {
  auto b = std::make_unique<BookmarkRecord>();
  b->caseSensitive = 1;
  // The longest find mask a user can type, and a path mask of full length.
  memset(b->findMask, 'f', 304);
  memset(b->pathMask, 'p', 300);
  b->partCount = 2;
  snprintf(b->parts[0], sizeof b->parts[0], "alpha");
  snprintf(b->parts[1], sizeof b->parts[1], "beta");
  b->selectedFiles = 3;
  b->firstSelectedLine = 40;
  snprintf(b->pickedWord, sizeof b->pickedWord, "word");
  snprintf(b->label, sizeof b->label, "a label [with] brackets");
  b->cursorLine = 77;
  b->hitCount = 12;
  b->overviewSize = 5;
  const uint8_t cells[5] = {1, 0, 1, 1, 0};
  memcpy(b->overview, cells, sizeof cells);
  b->tabSize = 8;
  b->hOffset = 16;
  b->pathCursor = 4;
  b->focusMode = 1;
  b->focusRow = 9;
  b->searchMillis = -5;
  b->hasFile = 1;
  snprintf(b->fileName, sizeof b->fileName, "sub\\b.txt");
  b->relativeLine = 33;
  snprintf(b->lineText, sizeof b->lineText, "the line itself ");
  b->used = 1;
  return b;
}

TEST(BookmarkStream, ABookmarkAndARemarkReadBackEqual) {
  auto written = fullBookmark();
  auto remark = std::make_unique<BookmarkRecord>();
  remark->remark = 1;
  remark->ignoreContext = 1;
  snprintf(remark->label, sizeof remark->label, "  Chapter two");
  remark->used = 1;
  RecordSink out;
  writeBookmarkStream(out, *written);
  // The stream writer does not add the end tag. The caller must, or reading fails and two
  // bookmarks in a row could not be told apart.
  writeTag(out, "bme0");
  writeBookmarkStream(out, *remark);
  writeTag(out, "bme0");

  Reading r;
  // One source serves both reads: its position moves on, so the second read starts right behind
  // the first end tag.
  RecordSource in;
  in.data = reinterpret_cast<const uint8_t *>(out.bytes.data());
  in.size = out.bytes.size();
  // The defaults are 0 here, so the 1 and 9 expected for the focus fields can only come from the
  // stream.
  ASSERT_EQ(readBookmarkStream(in, *r.reader, 0, 0, *r.record), 0);
  const BookmarkRecord &b = *r.record;
  EXPECT_EQ(b.caseSensitive, 1);
  EXPECT_EQ(strlen(b.findMask), 304u) << "the whole typed mask survives";
  EXPECT_EQ(strlen(b.pathMask), 300u);
  EXPECT_EQ(b.partCount, 2);
  EXPECT_STREQ(b.parts[0], "alpha");
  EXPECT_STREQ(b.parts[1], "beta");
  EXPECT_EQ(b.selectedFiles, 3);
  EXPECT_EQ(b.firstSelectedLine, 40);
  EXPECT_STREQ(b.pickedWord, "word");
  EXPECT_STREQ(b.label, written->label);
  EXPECT_EQ(b.cursorLine, 77);
  EXPECT_EQ(b.hitCount, 12u);
  EXPECT_EQ(b.ignoreContext, 0);
  EXPECT_EQ(b.overviewSize, 5);
  // Six bytes are compared for five cells, so the byte behind the cells must match as well.
  EXPECT_EQ(memcmp(b.overview, written->overview, 6), 0);
  EXPECT_EQ(b.tabSize, 8);
  EXPECT_EQ(b.hOffset, 16);
  EXPECT_EQ(b.pathCursor, 4);
  EXPECT_EQ(b.focusMode, 1);
  EXPECT_EQ(b.focusRow, 9);
  // The value goes through 32 bits as 0xFFFFFFFB; without sign extension it would come back as
  // 4294967291.
  EXPECT_EQ(b.searchMillis, -5) << "the low half comes back sign-extended";
  EXPECT_TRUE(b.hasFile);
  EXPECT_STREQ(b.fileName, "sub\\b.txt");
  EXPECT_EQ(b.relativeLine, 33);
  EXPECT_STREQ(b.lineText, "the line itself ");
  EXPECT_EQ(b.used, 1);
  EXPECT_FALSE(b.hasTopLine);

  // Reads into the same record, so this also shows that nothing stays from the first bookmark: the
  // tab size is 3 again, not 8, and hasFile is off. The reference b now sees the new values.
  ASSERT_EQ(readBookmarkStream(in, *r.reader, 2, 7, *r.record), 0);
  EXPECT_EQ(r.record->remark, 1);
  EXPECT_EQ(r.record->ignoreContext, 1);
  EXPECT_STREQ(r.record->label, "  Chapter two");
  EXPECT_EQ(r.record->focusMode, 2) << "absent values keep the given defaults";
  EXPECT_EQ(r.record->focusRow, 7);
  EXPECT_EQ(r.record->tabSize, 3);
  EXPECT_FALSE(r.record->hasFile);
  // Both streams were used up, the last end tag included.
  EXPECT_EQ(in.at, in.size);
}

TEST(BookmarkStream, TheRecordsStandInTheirOrderBigEndian) {
  auto b = std::make_unique<BookmarkRecord>();
  // Four different bytes, so any other byte order would change the output.
  b->tabSize = 0x01020304;
  b->used = 1;
  RecordSink out;
  writeBookmarkStream(out, *b);
  // Only these five records appear: fields left empty or at their defaults mostly write nothing,
  // while shd1 and rsl1 are written even when 0. A new record or another order breaks this
  // comparison.
  const std::string expected = intRecord("loc1", 1) + intRecord("shd1", 0) +
                               intRecord("tab1", 0x01020304) + intRecord("rsl1", 0) +
                               intRecord("val1", 1);
  EXPECT_EQ(out.bytes, expected);
}

// Both numbers are taken as they stand, and each sets its own flag. A stream without tpl1 leaves
// hasTopLine off, as the test of the full bookmark shows.
TEST(BookmarkStream, ATopLineRecordGivesAnAbsolutePlace) {
  Reading r;
  ASSERT_EQ(r.read(intRecord("loc1", 1) + intRecord("tpl1", 500) + intRecord("spl1", 510) +
                   intRecord("qik1", 9) + intRecord("val1", 1) + "bme0"),
            0);
  EXPECT_TRUE(r.record->hasTopLine);
  EXPECT_EQ(r.record->topLine, 500);
  EXPECT_TRUE(r.record->hasSpotLine);
  EXPECT_EQ(r.record->spotLine, 510);
}

// A stream counts only with both val1 and bme0. In the first three cases the label has been read
// correctly before the error is met, and it must still be gone afterwards: no half-read record is
// handed on.
TEST(BookmarkStream, BrokenStreamsGiveNineAndAClearedRecord) {
  const std::string label = textRecord("clp*", "kept?");
  struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"no val1", intRecord("loc1", 1) + label + "bme0"},
      {"no bme0", intRecord("loc1", 1) + label + intRecord("val1", 1)},
      {"unknown type", intRecord("loc1", 1) + label + "zzzX" + intRecord("val1", 1) + "bme0"},
      {"count beyond the buffer", intRecord("loc1", 1) + std::string("big*") + be32(99900) + "bme0"},
      {"count beyond the input", intRecord("loc1", 1) + std::string("big*") + be32(50) + "abc"},
      {"cut inside a value", intRecord("loc1", 1) + std::string("tab1\0\0", 6)},
      {"empty", ""},
  };
  for (const auto &c : cases) {
    clearCollectedMessages();
    Reading r;
    // Set beforehand, so that the 0 checked below proves the record was cleared.
    r.record->used = 1;
    EXPECT_EQ(r.read(c.bytes), 9) << c.what;
    EXPECT_EQ(r.record->used, 0) << c.what;
    EXPECT_STREQ(r.record->label, "") << c.what;
    ASSERT_TRUE(messageList) << c.what;
    EXPECT_EQ(messageList->texts.numberOfEntries(), 1) << c.what;
  }
}

// Bad counts do not make the stream fail. A part count of 1000 or an overview size of 100000 is
// dropped to 0, not lowered to the limit, while a text that is too long is cut: 5000 characters
// become 304.
TEST(BookmarkStream, HostileCountsAreNotTaken) {
  std::string bytes = intRecord("loc1", 1) + intRecord("nmp1", 1000);
  for (int i = 0; i < 40; ++i) bytes += textRecord("mpr*", "part" + std::to_string(i));
  bytes += intRecord("hss1", 100000) + textRecord("hsd*", std::string(3000, '\1'));
  bytes += textRecord("msk*", std::string(5000, 'm')) + intRecord("val1", 1) + "bme0";
  Reading r;
  ASSERT_EQ(r.read(bytes), 0);
  EXPECT_EQ(r.record->partCount, 0);
  EXPECT_EQ(r.record->overviewSize, 0);
  EXPECT_EQ(strlen(r.record->findMask), 304u);

  // Within the bounds the parts are taken in order, those beyond the count are not.
  bytes = intRecord("nmp1", 2);
  for (int i = 0; i < 3; ++i) bytes += textRecord("mpr*", std::string(400, static_cast<char>('a' + i)));
  bytes += intRecord("val1", 1) + "bme0";
  ASSERT_EQ(r.read(bytes), 0);
  EXPECT_EQ(r.record->partCount, 2);
  // Each part is 400 characters long and is cut to 299, which leaves room for the terminator.
  EXPECT_EQ(std::string(r.record->parts[1]), std::string(299, 'b'));
  EXPECT_STREQ(r.record->parts[2], "");
}

TEST(RecordReader, LooksUpByThreeCharactersAndBoundsData) {
  // The fourth character of a tag gives the form: 1 is followed by a value, * by a count and its
  // bytes, 0 by nothing. Only abc1 and dat* are kept as records.
  std::string bytes = intRecord("abc1", 7) + textRecord("dat*", "12345") + "skp0" + "end0";
  RecordSource in;
  in.data = reinterpret_cast<const uint8_t *>(bytes.data());
  in.size = bytes.size();
  auto reader = std::make_unique<RecordReader>();
  ASSERT_EQ(reader->readRecords(in, "end0"), 0);
  EXPECT_EQ(reader->recordCount(), 2) << "'0' records other than the end are skipped";
  int32_t v = 0;
  // abcX finds abc1, because the fourth character is not compared.
  EXPECT_TRUE(reader->findIntRecord("abcX", &v));
  EXPECT_EQ(v, 7);
  char small[4];
  EXPECT_TRUE(reader->readTextRecord("dat*", small, sizeof small));
  // Text gives up one byte for the terminator, so four bytes hold 123; the data read below fills
  // all its three bytes.
  EXPECT_STREQ(small, "123");
  uint8_t data[3];
  int32_t copied = 0;
  EXPECT_TRUE(reader->readDataRecord("dat*", data, sizeof data, &copied));
  EXPECT_EQ(copied, 3);
  EXPECT_FALSE(reader->findIntRecord("xyz1", &v));
  RecordSource tag;
  tag.data = reinterpret_cast<const uint8_t *>("BVBKM101");
  tag.size = 8;
  EXPECT_TRUE(expectTag(tag, "BVBK"));
  // The eight bytes hold two tags, and M102 differs from the second one only in its last
  // character.
  EXPECT_FALSE(expectTag(tag, "M102"));
  EXPECT_FALSE(expectTag(tag, "more"));
}

}  // namespace
