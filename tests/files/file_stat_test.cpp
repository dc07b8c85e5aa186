/*
 * Checks how FileStat compares file metadata, reads it from disk and passes it on as a raw block.
 * Comparison tests build their objects in memory, while the reading test uses real files in a
 * temporary tree. The code returned by differs names the first difference found, and diffName
 * turns it into text.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "base/file_system.h"
#include "files/file_stat.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

static FileStat withTime(int64_t unixTime, int64_t size = 10, uint32_t attributes = 0x20) {
  FileStat s;
  s.raw.mtime = unixTime;
  // Windows file times count 100-nanosecond steps from 1601, so seconds are multiplied by 10000000
  // and the distance to 1970 is added. Both time fields then describe the same moment.
  s.raw.writeFileTime = (uint64_t)(unixTime * 10000000 + 116444736000000000LL);
  s.raw.fileTimesKind = 2;
  s.raw.size = size;
  s.raw.readable = 1;
  s.raw.writable = 1;
  s.raw.attributes = attributes;
  return s;
}

// Up to 2 seconds count as equal; 3 give code 7, or 8 with newerOnly. With ignore3600 set, a
// one-hour difference is dropped only for files older than keepStaleDays: 40 days against 30 gives
// 0, 5 hours against 30 days gives 7.
TEST(FileStat, TimeCompare) {
  int64_t now = (int64_t)time(nullptr);
  // Ages are relative to the current time, because the stale check depends on how old a file is
  // today.
  int64_t old = now - 40 * 86400, recent = now - 3600 * 5;
  struct Case {
    int64_t mine, other;
    bool newerOnly;
    uint8_t ignore;
    int keep;
    int expected;
  } cases[] = {
      {old + 2, old, false, 0, 30, 0},
      {old + 3, old, false, 0, 30, 7},
      {old + 3, old, true, 0, 30, 8},
      {old, old + 3, true, 0, 30, 0},
      {old + 3600, old, false, 1, 30, 0},
      {recent + 3600, recent, false, 1, 30, 7},
      {old + 3600, old, false, 0, 30, 7},
      {now - 2 * 86400, now - 2 * 86400 - 3600, false, 1, 0, 0},
  };
  for (const Case &c : cases) {
    ignore3600 = c.ignore;
    keepStaleDays = c.keep;
    FileStat a = withTime(c.mine), b = withTime(c.other);
    EXPECT_EQ(a.differs(b, c.newerOnly, nullptr), c.expected)
        << (c.mine - c.other) << " newerOnly " << c.newerOnly;
  }
  // Both are globals, so the last case's values would otherwise carry over into later comparisons.
  ignore3600 = 0;
  keepStaleDays = 30;

  FileStat a = withTime(old), b = withTime(old + 100);
  int mark = 0;
  EXPECT_EQ(a.differs(b, true, &mark), 0);
  // An older file is no difference under newerOnly, but the mark still tells the caller that it
  // was skipped for its age.
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(b.differs(a, false, nullptr), 7);
  // The 100 seconds come from the differs call just before, so the two calls must stay in this
  // order.
  EXPECT_STREQ(b.diffName(7), "time, wft by 100 sec");
  FileStat plain;
  EXPECT_STREQ(plain.diffName(5), "attributes");
}

TEST(FileStat, OtherDifferencesComeInOrder) {
  int64_t t = 1000000000;
  FileStat base = withTime(t);
  FileStat hidden = withTime(t, 10, 0x22);
  EXPECT_EQ(base.differs(hidden, false, nullptr), 5);
  // Size and attributes both differ here, and code 1 shows that size is tested first.
  FileStat bigger = withTime(t, 11, 0x22);
  EXPECT_EQ(base.differs(bigger, false, nullptr), 1);
  FileStat readOnly = withTime(t);
  readOnly.raw.writable = 0;
  EXPECT_EQ(base.differs(readOnly, false, nullptr), 4);
  FileStat same = withTime(t);
  EXPECT_EQ(base.differs(same, false, nullptr), 0);
}

TEST(FileStat, ReadWriteAndRawBlock) {
  TempTree tree;
  std::string src = tree.file("src.txt", "abc");
  std::string dst = tree.file("dst.txt", "xyz");
  // A fixed time in the past shows that copyFileStat really carried it over to dst.
  TempTree::setWriteTime(src, 1100000000);
  FileStat s;
  ASSERT_EQ(s.read(src.c_str(), false, false), 0);
  EXPECT_EQ(s.size(), 3);
  EXPECT_EQ(s.raw.mtime, 1100000000);
  EXPECT_EQ(s.raw.fileTimesKind, 2);
  EXPECT_EQ(copyFileStat(src.c_str(), dst.c_str()), 0);
  FileStat d;
  ASSERT_EQ(d.read(dst.c_str(), false, false), 0);
  EXPECT_EQ(d.raw.mtime, 1100000000);
  // The contents "abc" and "xyz" differ, but only metadata is compared and both sizes are 3.
  EXPECT_EQ(s.differs(d, false, nullptr), 0);

  FileStat missing;
  EXPECT_EQ(missing.read(tree.path("none").c_str(), false, true), 10);

  int size = 0;
  const void *raw = s.rawData(&size);
  EXPECT_EQ(size, 88);
  FileStat copy;
  EXPECT_EQ(copy.setRawData(raw, size), 0);
  EXPECT_EQ(copy.size(), 3);
  MessageCapture messages;
  // The block must have the exact length; a single byte less is refused with 9 and a message.
  EXPECT_EQ(copy.setRawData(raw, 87), 9);
  EXPECT_TRUE(messages.has("internal 612112005"));
  EXPECT_STREQ(withTime(0, 0, 0x06).attrLetters(), "awhs-");
  EXPECT_STREQ(withTime(0, 0, 0).attrLetters(), "aw--");
  // One hour is accepted with 2 seconds of slack, hence 3598 to 3602.
  EXPECT_TRUE(isOneHourDiff(3598));
  EXPECT_TRUE(isOneHourDiff(3602));
  EXPECT_FALSE(isOneHourDiff(3603));
}
