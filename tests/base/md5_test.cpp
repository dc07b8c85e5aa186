/*
 * Checks the MD5 class on known texts cut in many ways, then the file digests, the list digest,
 * the big-endian packing and the transfer rates. The file tests compare each read path with a
 * digest taken from memory, and a hook replaces the unbuffered read to play a device that refuses
 * or fails. Hooks, the break flag and the totals are globals, so each test that changes them has
 * to put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/md5.h"
#include "base/tool_totals.h"
#include "base/unbuffered_read.h"
#include "base/user_break.h"
#include "util_test_support.h"

namespace {

using utiltest::MessageCapture;
using utiltest::TempFile;

std::string hex(const uint8_t *d) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; i++) {
    s += digits[d[i] >> 4];
    s += digits[d[i] & 15];
  }
  return s;
}

// Feeds the text in the pieces that the cut positions give.
std::string digestInPieces(const std::string &text, const std::vector<size_t> &cuts) {
  ZMTMD5 md5;
  size_t from = 0;
  // The positions must not go down, because the piece length is an unsigned difference. Equal
  // positions give an empty piece.
  for (size_t cut : cuts) {
    md5.update(text.data() + from, cut - from);
    from = cut;
  }
  md5.update(text.data() + from, text.size() - from);
  return hex(md5.digest());
}

struct Vector { std::string text; const char *digest; };
// Tests refer to entries 0 and 2 by index for "" and "abc", so new texts belong at the end.
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Puts oldMd5 back to 0 when the loop pass ends, so the following tests run with the usual
// setting.
struct OldMd5Scope {
  explicit OldMd5Scope(uint8_t value) { oldMd5 = value; }
  ~OldMd5Scope() { oldMd5 = 0; }
};

TEST(Md5, TestSuiteForEverySplit) {
  for (uint8_t old : {0, 1}) {
    OldMd5Scope scope(old);
    for (const Vector &v : kSuite) {
      EXPECT_EQ(digestInPieces(v.text, {}), v.digest) << v.text;
      // The cut runs from 0 up to and including the length, so an empty piece comes once before
      // and once after the whole text.
      for (size_t cut = 0; cut <= v.text.size(); cut++) {
        EXPECT_EQ(digestInPieces(v.text, {cut}), v.digest) << v.text << " cut " << cut;
      }
    }
    // "" and "abc" in every way of cutting them, empty pieces included.
    EXPECT_EQ(digestInPieces("", {0, 0}), kSuite[0].digest);
    // The two bits switch the cuts after the first and the second letter. Mask 2 gives the cuts 0,
    // 2 and 3, which means the pieces "", "ab", "c" and "".
    for (unsigned mask = 0; mask < 4; mask++) {
      std::vector<size_t> cuts = {0};
      if (mask & 1) cuts.push_back(1);
      if (mask & 2) cuts.push_back(2);
      cuts.push_back(3);
      EXPECT_EQ(digestInPieces("abc", cuts), kSuite[2].digest) << mask;
    }
  }
  // Many blocks at once, cut off the block boundaries.
  std::string big(1000, 'x');
  // MD5 works on blocks of 64 bytes. The pieces are 1, 62, 1, 136, 799 and 1 bytes long, so a
  // block is filled bit by bit, completed exactly, and then several are passed at once.
  EXPECT_EQ(digestInPieces(big, {1, 63, 64, 200, 999}), digestInPieces(big, {}));
}

TEST(Md5, DigestIsFinal) {
  ZMTMD5 md5;
  md5.update("abc", 3);
  std::string first = hex(md5.digest());
  // Text added after digest() must have no effect, so a second call returns the same value.
  md5.update("more", 4);
  EXPECT_EQ(hex(md5.digest()), first);
  EXPECT_EQ(first, kSuite[2].digest);
}

// The destructor also runs when an ASSERT leaves the test early, so neither the hook nor the break
// flag reaches the next test.
struct FileDigestScope {
  ~FileDigestScope() { unbufferedReadHook = nullptr; userBreak = 0; }
};

int refuseRead(UnbufferedFile, void *, size_t, size_t *got) { *got = 0; return UNBUFFERED_REFUSED; }
int failRead(UnbufferedFile, void *, size_t, size_t *got) { *got = 0; return UNBUFFERED_FAILED; }

TEST(Md5, FileThroughBothReadPaths) {
  FileDigestScope scope;
  // One byte more than the unbuffered chunk and several buffered chunks.
  std::string bytes;
  for (int i = 0; i < 300001; i++) bytes += static_cast<char>(i * 7 + i / 251);
  TempFile file("digest.bin", bytes);
  std::string expect = digestInPieces(bytes, {});

  uint8_t d[16];
  // The total counts over the whole program, so just the difference is compared.
  int64_t before = toolBytesTotal;
  ASSERT_EQ(md5OfFile(file.path(), d), 0);
  EXPECT_EQ(hex(d), expect);
  EXPECT_EQ(toolBytesTotal - before, int64_t(bytes.size()));

  // Cleared so that the digest left by the previous call cannot pass for a new one.
  memset(d, 0, sizeof d);
  ASSERT_EQ(md5OfFileUnbuffered(file.path(), d, true), 0);
  EXPECT_EQ(hex(d), expect);

  unbufferedReadHook = refuseRead;  // the device refuses: the buffered path gives the digest
  memset(d, 0, sizeof d);
  EXPECT_EQ(md5OfFileUnbuffered(file.path(), d, true), 0);
  EXPECT_EQ(hex(d), expect);

  // Unlike a refusal, a failed read is not tried again through the buffered path and comes back as
  // 10. A user break gives 8, and a missing file 9.
  unbufferedReadHook = failRead;
  EXPECT_EQ(md5OfFileUnbuffered(file.path(), d, true), 10);
  unbufferedReadHook = nullptr;

  userBreak = 1;
  EXPECT_EQ(md5OfFileUnbuffered(file.path(), d, true), 8);
  userBreak = 0;

  // The pages given back at shutdown are taken again on the next use.
  releaseUnbufferedReadPages();
  ASSERT_EQ(md5OfFileUnbuffered(file.path(), d, true), 0);
  EXPECT_EQ(hex(d), expect);

  std::string missing = file.path() + std::string(".gone");
  EXPECT_EQ(md5OfFileUnbuffered(missing.c_str(), d, true), 9);
}

TEST(Md5, FilesOfChunkSizeAndMissingFiles) {
  std::string bytes(100090, 'c');
  TempFile file("chunk.bin", bytes);
  ZMTMD5 md5;
  ASSERT_EQ(md5AddFile(file.path(), md5, false, true), 0);
  EXPECT_EQ(hex(md5.digest()), digestInPieces(bytes, {}));

  MessageCapture messages;
  std::string missing = file.path() + std::string(".gone");
  ZMTMD5 other;
  // The third argument decides about the message: with true the missing file is reported by the
  // return code alone, with false also by a text.
  EXPECT_EQ(md5AddFile(missing.c_str(), other, true, false), 9);
  EXPECT_TRUE(messages.all().empty());
  EXPECT_EQ(md5AddFile(missing.c_str(), other, false, false), 9);
  EXPECT_EQ(messages.joined(), "cannot read.2: " + missing + "|");
  uint8_t d[16];
  EXPECT_EQ(md5OfFile(missing.c_str(), d), 9);
}

TEST(Md5, FilesEqualByMd5) {
  TempFile a("a.txt", "same"), b("b.txt", "same"), c("c.txt", "other");
  uint8_t da[16], db[16];
  EXPECT_TRUE(filesEqualByMd5(a.path(), b.path(), da, db));
  EXPECT_EQ(hex(da), hex(db));
  // Both digest outputs may be null when just the answer matters.
  EXPECT_FALSE(filesEqualByMd5(a.path(), c.path(), nullptr, nullptr));

  std::string missing = a.path() + std::string(".gone");
  // The filler makes sure that the zeros found below were written by the call. The digest of the
  // readable file is still delivered.
  memset(db, 0xEE, sizeof db);
  EXPECT_FALSE(filesEqualByMd5(a.path(), missing.c_str(), da, db));
  EXPECT_EQ(hex(da), digestInPieces("same", {}));
  EXPECT_EQ(hex(db), std::string(32, '0'));
}

TEST(Md5, ListDigestIgnoresOrderAndSlashKind) {
  // The first two lists hold the same names but differ in order, slash, line end and in whether
  // the last line is closed.
  TempFile ab("ab.lst", "dir\\a\r\nb\n"), ba("ba.lst", "b\ndir/a"), other("c.lst", "a\nc\n");
  uint8_t x[16], y[16], z[16];
  ASSERT_EQ(listDigestXor(ab.path(), x), 0);
  ASSERT_EQ(listDigestXor(ba.path(), y), 0);
  ASSERT_EQ(listDigestXor(other.path(), z), 0);
  EXPECT_EQ(hex(x), hex(y));
  EXPECT_NE(hex(x), hex(z));

  MessageCapture messages;
  std::string missing = ab.path() + std::string(".gone");
  EXPECT_EQ(listDigestXor(missing.c_str(), x), 9);
  EXPECT_EQ(messages.joined(), "cannot read.7: " + missing + "|");
}

TEST(Md5, BigEndianPacking) {
  uint8_t bytes[16];
  writeTwoU64BE(0x0102030405060708ull, 0x1112131415161718ull, bytes);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[15], 0x18);
  // Offset 4 is the lower half of the first value, highest byte first.
  EXPECT_EQ(readU32BE(bytes + 4), 0x05060708u);
  uint64_t first, second;
  readTwoU64BE(bytes, &first, &second);
  EXPECT_EQ(first, 0x0102030405060708ull);
  EXPECT_EQ(second, 0x1112131415161718ull);
  writeU32BE(0xA1B2C3D4u, bytes);
  // Just the first four bytes were overwritten, so the shift drops the old ones behind them.
  EXPECT_EQ(readU64BE(bytes) >> 32, 0xA1B2C3D4u);
}

int64_t fakeNow = 0;
int64_t fakeTick() { return fakeNow; }

TEST(ToolTotals, RateSinceTheStartTick) {
  tickHook = fakeTick;
  int64_t savedTotal = toolBytesTotal, savedStart = toolStartTick;
  fakeNow = 10000;
  toolStartTick = 8000;
  toolBytesTotal = 6000000;
  // From tick 8000 to 10000 are 2000 ms. 6000000 bytes in that time are 3000 for each ms, which
  // equals 3000 KB or 3 MB a second, counted in thousands.
  EXPECT_EQ(msSinceStart(), 2000);
  EXPECT_EQ(kbPerSecond(), 3000);
  EXPECT_EQ(mbPerSecond(), 3);
  toolStartTick = 10000;  // no time passed: at least 1 ms
  // The elapsed time is 0 here and is raised to 1 ms, which avoids a division by zero and gives
  // 6000000 / 1.
  EXPECT_EQ(kbPerSecond(), 6000000);
  toolStartTick = 0;
  EXPECT_EQ(msSinceStart(), 10000);
  tickHook = nullptr;
  toolBytesTotal = savedTotal;
  toolStartTick = savedStart;
}

}  // namespace
