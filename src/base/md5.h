#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// Incremental MD5 digest (RFC 1321). Owns nothing on the heap.
class ZMTMD5 {
 public:
  ZMTMD5();

  // Feeds bytes; ignored once the digest is final.
  void update(const void *bytes, size_t count);
  // One byte into the block; the block is transformed when full.
  void putByte(uint8_t byte);
  // The MD5 compression of the 64-byte block.
  void transform();
  // Finishes once and gives the 16-byte result; later calls give the same.
  const uint8_t *digest();

 private:
  uint8_t finalised = 0;
  uint64_t byteCount = 0;
  int32_t blockLength = 64;
  int32_t position = 0;
  int32_t resultLength = 16;
  uint8_t block[64] = {};
  uint8_t result[16] = {};
  uint32_t work[16] = {};
  uint32_t stateA, stateB, stateC, stateD;
};

// Option "-oldmd5": bytes are fed one at a time (the same digest, only slower).
extern std::atomic<uint8_t> oldMd5;

// Feeds a whole file into the digest, adding its bytes to toolBytesTotal; with progress the
// progress line is refreshed. 0, or 9 when it cannot be opened ("cannot read.2" unless quiet).
int md5AddFile(const char *fileName, ZMTMD5 &digest, bool quiet, bool progress);
// 0 and the digest, 9 when the file cannot be opened (no message).
int md5OfFile(const char *fileName, uint8_t out[16]);

// The same read past the system's file cache, for very large files. 0, 8 stopped by the user, 9
// cannot open, 10 read error, 11 no read buffer. When the system refuses unbuffered reading the
// digest is made with md5OfFile instead.
int md5OfFileUnbuffered(const char *fileName, uint8_t out[16], bool quiet);
// Gives the pages of md5OfFileUnbuffered's read buffer back to the system (library shutdown).
void releaseUnbufferedReadPages();

// True when both files can be read and their digests are equal. The out digests are zeroed
// first and filled for each file that could be read.
bool filesEqualByMd5(const char *fileA, const char *fileB, uint8_t *outA, uint8_t *outB);

// The XOR of the digests of all lines of a list file (line ends cut, '\' read as '/'): equal
// sets of lines in any order give equal results. 0, or 9 after an error message.
int listDigestXor(const char *listFile, uint8_t out[16]);

// Big-endian packing, most significant byte first.
uint32_t readU32BE(const uint8_t *bytes);
uint64_t readU64BE(const uint8_t *bytes);
void readTwoU64BE(const uint8_t *bytes, uint64_t *first, uint64_t *second);
void writeU32BE(uint32_t value, uint8_t *bytes);
void writeU64BE(uint64_t value, uint8_t *bytes);
void writeTwoU64BE(uint64_t first, uint64_t second, uint8_t *bytes);
