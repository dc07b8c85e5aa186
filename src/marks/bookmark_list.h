#pragma once
#include <cstdint>

class TextStore;

// The first line of a bookmark list on the clipboard.
extern const char kBookmarkListHeader[];
extern const char kBookmarkListVersion[];
// What import messages start with.
extern const char kBookmarkImportError[];

// The length of the folder part that all named files of the store share (prefix mode only): 0
// with fewer than two named files, else up to just after the last backslash inside the common
// part.
int32_t commonPathLength(TextStore &store, uint8_t prefixMode);

// A list line: "%s [ remark ]" or "%s [ line %ld in %s%s]" (a blank before the "]" unless the
// file name ends in one). Cut to the buffer.
void formatBookmarkLine(char *out, int32_t size, const char *label, bool remark, long line,
                        const char *fileName);

struct BookmarkLine {
  uint8_t remark = 0;
  char label[500] = {};
  long line = 0;
  char fileName[4096] = {};
};

// Parses one list line (without its line end). 0; 16 a line shorter than 10 characters; 32 a
// wrong format. Every failure is collected as a bookmark import error.
int parseBookmarkLine(const char *text, BookmarkLine &out);
