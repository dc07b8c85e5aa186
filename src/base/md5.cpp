/*
 * Computes MD5 digests of memory, files and list files, and packs integers in big-endian order.
 * Bytes collect in a 64-byte block, each full block is mixed into four state words, and the final
 * step pads the message and freezes the result. The file functions feed this digest chunk by
 * chunk, either through the shared read buffer or through page memory that is kept between calls.
 * The list function resets the shared line reader, so it must not run while another stream is
 * being read through that reader.
 */
#include "base/md5.h"

#include <cstdio>
#include <cstring>

#include "base/chunked_io.h"
#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/line_reader.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/tool_totals.h"
#include "base/unbuffered_read.h"
#include "base/user_break.h"

std::atomic<uint8_t> oldMd5{0};

namespace {

// floor(|sin(i + 1)| x 2^32)
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr size_t kFileChunk = 100090;
constexpr size_t kUnbufferedChunk = 128000;

uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The read buffer of the unbuffered digest: page memory, taken once, decommitted at shutdown.
void *unbufferedPages = nullptr;
// Kept apart from the pointer, because decommitted pages keep their address and are committed
// again on the next use.
bool unbufferedPagesCommitted = false;

void *unbufferedBuffer() {
  if (!unbufferedPages) {
    unbufferedPages = unbufferedAllocPages(kUnbufferedChunk);
    unbufferedPagesCommitted = unbufferedPages != nullptr;
  } else if (!unbufferedPagesCommitted) {
    unbufferedPagesCommitted = unbufferedCommitPages(unbufferedPages, kUnbufferedChunk);
  }
  return unbufferedPagesCommitted ? unbufferedPages : nullptr;
}

}  // namespace

ZMTMD5::ZMTMD5()
    : stateA(0x67452301), stateB(0xefcdab89), stateC(0x98badcfe), stateD(0x10325476) {}

void ZMTMD5::putByte(uint8_t byte) {
  block[position++] = byte;
  byteCount++;
  if (position == blockLength) {
    transform();
    position = 0;
  }
}

void ZMTMD5::update(const void *bytes, size_t count) {
  if (finalised || !bytes) return;
  const uint8_t *in = static_cast<const uint8_t *>(bytes);
  if (oldMd5) {
    for (size_t i = 0; i < count; i++) putByte(in[i]);
    return;
  }
  // A partly filled block is completed first, since the copy below overwrites the whole block.
  // With position 10 and 200 bytes, 54 bytes complete it, 2 blocks take 128 and the last 18 wait
  // in the block for more input.
  size_t i = 0;
  while (position != 0 && i < count) putByte(in[i++]);
  size_t blocks = (count - i) / 64;
  // putByte counts its own bytes; the block path bypasses it and counts here.
  byteCount += 64 * static_cast<uint64_t>(blocks);
  for (size_t b = 0; b < blocks; b++, i += 64) {
    memcpy(block, in + i, 64);
    transform();
  }
  while (i < count) putByte(in[i++]);
}

void ZMTMD5::transform() {
  // MD5 reads its words least significant byte first; assembling them by shifts gives the same on
  // every host.
  for (int i = 0; i < 16; i++) {
    work[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
              uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = stateA, b = stateB, c = stateC, d = stateD;
  for (int i = 0; i < 64; i++) {
    int round = i / 16;
    uint32_t f;
    int index;
    // index picks the message word: step 17 is in round 1 and takes (5 * 17 + 1) % 16 = 6.
    switch (round) {
      case 0: f = (b & c) | (~b & d); index = i; break;
      case 1: f = (d & b) | (~d & c); index = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; index = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); index = (7 * i) % 16; break;
    }
    uint32_t next = b + rotateLeft(a + f + kSine[i] + work[index], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  stateA += a;
  stateB += b;
  stateC += c;
  stateD += d;
}

const uint8_t *ZMTMD5::digest() {
  if (!finalised) {
    // Taken before the padding, which putByte also counts. A 3-byte message has 24 bits: 0x80
    // makes 4 bytes, 52 zeros make 56 and the length fills 64. With 60 bytes the zeros run on to
    // 120, so a second block is used.
    uint64_t bits = byteCount * 8;
    putByte(0x80);
    while (byteCount % 64 != 56) putByte(0);
    for (int i = 0; i < 8; i++) putByte(static_cast<uint8_t>(bits >> (8 * i)));
    if (position != 0) fprintf(stderr, "ERROR: ZMTMD5 internal #1\n");
    const uint32_t words[4] = {stateA, stateB, stateC, stateD};
    for (int w = 0; w < resultLength / 4; w++) {
      for (int i = 0; i < 4; i++) result[w * 4 + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    }
    finalised = 1;
  }
  return result;
}

// Leaves the digest open, so several files can be fed one after another into one result.
int md5AddFile(const char *fileName, ZMTMD5 &digest, bool quiet, bool progress) {
  FILE *f = fileName ? fsOpen(fileName, "rb") : nullptr;
  if (!f) {
    if (!quiet) printError("cannot read.2: %s\n", fileName ? fileName : "");
    return 9;
  }
  char *buffer = sharedReadBuffer();
  if (!buffer) {
    fclose(f);
    return printError("outofmem") + 9;
  }
  for (;;) {
    size_t n = freadChunked(buffer, 1, kFileChunk, f);
    if (n == 0) break;
    digest.update(buffer, n);
    toolBytesTotal += static_cast<int64_t>(n);
    if (progress) progressLine.printIfDue();
  }
  fclose(f);
  return 0;
}

int md5OfFile(const char *fileName, uint8_t out[16]) {
  ZMTMD5 digest;
  if (md5AddFile(fileName, digest, true, false) != 0) return 9;
  memcpy(out, digest.digest(), 16);
  return 0;
}

int md5OfFileUnbuffered(const char *fileName, uint8_t out[16], bool quiet) {
  // The buffer comes before the open, so this exit has no file to close.
  void *buffer = unbufferedBuffer();
  if (!buffer) return 11;
  UnbufferedFile file = fileName ? unbufferedOpen(fileName) : kNoUnbufferedFile;
  if (file == kNoUnbufferedFile) return 9;
  ZMTMD5 digest;
  int rc = 0;
  for (;;) {
    size_t got = 0;
    int read = unbufferedRead(file, buffer, kUnbufferedChunk, &got);
    if (read == UNBUFFERED_REFUSED) {
      // The device does not take unbuffered reads of this size: read it the ordinary way.
      unbufferedClose(file);
      // Bytes already fed stay in the local digest and are dropped, as md5OfFile starts over with
      // its own.
      return md5OfFile(fileName, out);
    }
    if (read != UNBUFFERED_OK) {
      rc = 10;
      break;
    }
    if (got == 0) break;
    digest.update(buffer, got);
    toolBytesTotal += static_cast<int64_t>(got);
    if (userAbortRequested(quiet, false)) {
      rc = 8;
      break;
    }
    progressLine.printIfDue();
  }
  unbufferedClose(file);
  // Also runs after codes 8 and 10, when out covers only the bytes read so far.
  memcpy(out, digest.digest(), 16);
  return rc;
}

void releaseUnbufferedReadPages() {
  if (unbufferedPages && unbufferedPagesCommitted) {
    unbufferedDecommitPages(unbufferedPages, kUnbufferedChunk);
    unbufferedPagesCommitted = false;
  }
}

bool filesEqualByMd5(const char *fileA, const char *fileB, uint8_t *outA, uint8_t *outB) {
  uint8_t a[16] = {}, b[16] = {};
  if (outA) memset(outA, 0, 16);
  if (outB) memset(outB, 0, 16);
  bool readA = md5OfFile(fileA, a) == 0;
  // The second file is read even if the first failed, so outB can still be filled.
  bool readB = md5OfFile(fileB, b) == 0;
  if (readA && outA) memcpy(outA, a, 16);
  if (readB && outB) memcpy(outB, b, 16);
  return readA && readB && memcmp(a, b, 16) == 0;
}

// XOR makes the order irrelevant, and a line that occurs twice cancels itself out. An empty list
// gives 16 zero bytes.
int listDigestXor(const char *listFile, uint8_t out[16]) {
  memset(out, 0, 16);
  FILE *f = listFile ? fsOpen(listFile, "rb") : nullptr;
  if (!f) return printError("cannot read.7: %s\n", listFile ? listFile : "") + 9;
  // The shared reader may still hold bytes or the finished state of an earlier stream.
  resetFileLineReader();
  char line[4096];
  int n;
  while ((n = readFileLine(line, sizeof line, f)) > 0) {
    stripLineEnd(line);
    toForwardSlashes(line);
    if (toolSettings.verbose > 0) printOut("sum: \"%s\"\n", line);
    ZMTMD5 digest;
    digest.update(line, strlen(line));
    const uint8_t *d = digest.digest();
    for (int i = 0; i < 16; i++) out[i] ^= d[i];
  }
  fclose(f);
  return n < 0 ? 9 : 0;
}

// The casts come first, because a byte promotes to int and a shift by 24 could reach its sign bit.
uint32_t readU32BE(const uint8_t *bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint64_t readU64BE(const uint8_t *bytes) {
  return uint64_t(readU32BE(bytes)) << 32 | readU32BE(bytes + 4);
}

void readTwoU64BE(const uint8_t *bytes, uint64_t *first, uint64_t *second) {
  *first = readU64BE(bytes);
  *second = readU64BE(bytes + 8);
}

void writeU32BE(uint32_t value, uint8_t *bytes) {
  // For 0x12345678 the shifts 24, 16, 8 and 0 give 12 34 56 78; the cast keeps the low 8 bits.
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void writeU64BE(uint64_t value, uint8_t *bytes) {
  writeU32BE(static_cast<uint32_t>(value >> 32), bytes);
  writeU32BE(static_cast<uint32_t>(value), bytes + 4);
}

void writeTwoU64BE(uint64_t first, uint64_t second, uint8_t *bytes) {
  writeU64BE(first, bytes);
  writeU64BE(second, bytes + 8);
}
