#pragma once
#include <cstdint>
#include <cstdio>

constexpr int32_t kLineReaderSize = 20530;

// The shared buffered line reader: one stream at a time, emptied before each new one.
struct LineReader {
  char buffer[kLineReaderSize + 1] = {};
  int32_t held = 0;   // bytes in the buffer, the taken ones included
  int32_t index = 0;  // next byte to take
  int32_t state = 0;  // 0 reading, 1 end of stream seen, 2 finished
  int64_t bytesPassed = 0;
};
extern LineReader lineReader;

void resetFileLineReader();

// Reads the next line into the buffer: CR dropped, a NUL byte or 0x1A stored as '.', the LF kept.
// A NUL byte sets *nulSeen to 1. A line longer than size - 10 characters arrives in several
// calls. Gives the length stored, 0 at the end, and a negative value after an error message
// (missing stream, too small a buffer, inconsistent reader); callers stop at 0 or less.
int readFileLine(char *buffer, int size, FILE *stream, int *nulSeen = nullptr);

// Cuts the text at its first LF, then at its first CR.
void stripLineEnd(char *text);
