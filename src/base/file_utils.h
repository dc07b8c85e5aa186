#pragma once
#include <cstdint>
#include <cstdio>

// Path separators, in place.
void toBackslashes(char *text);
void slashesToBackslashes(char *text);
void toForwardSlashes(char *text);

// Positions the stream at an absolute 64-bit offset; only SEEK_SET is supported (any other origin
// is an error and 9). Gives the system's result.
int myfseek(FILE *stream, int64_t position, int origin = SEEK_SET);

// A Windows file time: 100-ns steps since 1601, as its two 32-bit words.
struct FileTimeWords {
  uint32_t low = 0;
  uint32_t high = 0;
};

int64_t fileTimeValueToUnix(int64_t fileTime);
int64_t fileTimeToUnix(const FileTimeWords &fileTime);
void unixToFileTime(int64_t unixTime, FileTimeWords *out);

// Removes the read-only attribute; 0, or 9 when the attributes cannot be read or written.
int clearReadOnly(const char *fileName);
