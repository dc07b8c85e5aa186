#pragma once
#include <atomic>
#include <cstdint>

// Sizes of Coi reading and writing.
enum : int32_t {
  LINE_WINDOW = 20530,           // data bytes of the line reader's window
  LINE_WINDOW_BUFFER = 20630,    // its buffer
  LINE_REFILL_BELOW = 10165,     // refill when fewer bytes are left
  LINE_MAX_REST = 10265,         // largest rest carried over at a refill
  LINE_OUTPUT_MARGIN = 10,       // readLine stops this far before the end of the caller's buffer
  DETECT_READ_MAX = 20520,       // the detection read never takes more
  UTF16_PROBE_UNITS = 10,
};
constexpr int64_t IO_CHUNK = 10000000;
constexpr int64_t WHOLE_READ_START = 10000;
constexpr int64_t NET_CONTENT_LIMIT = 100000000;
// The first read of a whole-file preload: a larger file that looks binary here is read no further.
constexpr int64_t PRELOAD_HEAD = 65536;

constexpr int64_t PRELOAD_PAD = 100;  // zero bytes behind a preloaded content

// A local file read whole, or the first PRELOAD_HEAD bytes of one that may be binary.
struct PreloadedFile {
  char *buffer = nullptr;  // malloc'd, PRELOAD_PAD zero bytes behind the content
  int64_t used = 0;
  bool whole = false;
};

// Reads a local file listed with expected bytes, at most limit (64-bit): whole, or only its first
// PRELOAD_HEAD bytes when it is larger and holds a NUL byte in the part that the binary
// detection reads. 0, or 1 when it cannot be opened or read or is larger than the limit
// (nothing is said).
int readWholeLocalFile(const char *name, int64_t expected, int64_t limit, PreloadedFile *out);

// The line reader's step: moves the bytes of one line from the input (avail bytes) to the buffer
// at out, up to limit: CRs are dropped, NUL and 0x1A become '.'. Gives the input bytes taken;
// ended is set when the LF was taken.
int32_t takeLineBytes(const unsigned char *in, int32_t avail, char *buffer, int &out, int limit,
                      bool &ended);

// Bytes read from local files by the file layer (the walk, its read-ahead and the readers), for
// the figures of a load.
extern std::atomic<int64_t> localBytesRead;

// Bytes the binary detection reads (4,096 unless changed).
extern int32_t detectionReadSize;

// 8, 9, 10, 12, 13, 26 and every value from 27 up.
bool isTextByte(unsigned char b);
