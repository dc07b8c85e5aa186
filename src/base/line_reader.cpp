#include "base/line_reader.h"

#include <cstring>

#include "base/chunked_io.h"
#include "base/messages.h"
#include "base/tool_settings.h"

LineReader lineReader;

namespace {

constexpr int kReadError = -1;
// The buffer is refilled only when at most half of it is held, so a line is copied at most twice.
constexpr int32_t kRefillBelow = 10264;
// Room a caller's buffer keeps beyond the characters of one call.
constexpr int kLineReserve = 10;

bool outsideBuffer(int32_t value) { return value < 0 || value > kLineReaderSize; }

}  // namespace

void resetFileLineReader() {
  lineReader.held = 0;
  lineReader.index = 0;
  lineReader.state = 0;
  lineReader.bytesPassed = 0;
  lineReader.buffer[0] = '\0';
}

int readFileLine(char *buffer, int size, FILE *stream, int *nulSeen) {
  LineReader &r = lineReader;
  if (!stream) return printError("int. #66 missing file handle\n") + kReadError;
  if (!buffer || size <= kLineReserve) {
    return printError("int. #67 line buffer too small: %d\n", size) + kReadError;
  }
  if (outsideBuffer(r.held)) {
    return printError("int. #62 %d %d\n", r.held < 0, r.held > kLineReaderSize) + kReadError;
  }
  if (outsideBuffer(r.index)) {
    return printError("int. #63 %d %d\n", r.index < 0, r.index > kLineReaderSize) + kReadError;
  }
  if (r.index > r.held) return printError("int. #64\n") + kReadError;
  if (r.state == 2) return printError("int. #65\n") + kReadError;

  int stored = 0;
  const int maxStored = size - kLineReserve;
  // Runs again while the buffer ran dry before the line ended: CRs, which are not stored, may
  // fill it, before a line (0 must mean the end and nothing else) or inside one.
  for (;;) {
    while (r.state == 0 && r.held - r.index <= kRefillBelow) {
      // The unread bytes move to the start only here, so each byte moves at most once.
      memmove(r.buffer, r.buffer + r.index, static_cast<size_t>(r.held - r.index));
      r.held -= r.index;
      r.index = 0;
      int32_t room = kLineReaderSize - r.held;
      int32_t nread = static_cast<int32_t>(freadChunked(r.buffer + r.held, 1, room, stream));
      if (toolSettings.debug) {
        printOut("] pre size %d index %d free %d nread %d\n", r.held, r.index, room, nread);
      }
      if (nread <= 0) r.state = 1;
      r.held += nread;
    }
    if (r.index >= r.held) {
      if (stored > 0) break;
      r.state = 2;
      buffer[0] = '\0';
      return 0;
    }
    bool ended = false;
    while (r.index < r.held && stored < maxStored) {
      char c = r.buffer[r.index++];
      r.bytesPassed++;
      if (c == '\r') continue;
      if (c == '\0' || c == 0x1A) {
        if (c == '\0' && nulSeen) *nulSeen = 1;
        c = '.';
      }
      buffer[stored++] = c;
      if (c == '\n') {
        ended = true;
        break;
      }
    }
    buffer[stored] = '\0';

    if (r.held < 0) return printError("int. #60\n") + kReadError;
    if (r.held > kLineReaderSize) return printError("int. #61\n") + kReadError;
    if (ended || stored >= maxStored) break;
  }
  return stored;
}

void stripLineEnd(char *text) {
  if (!text) return;
  if (char *p = strchr(text, '\n')) *p = '\0';
  if (char *p = strchr(text, '\r')) *p = '\0';
}
