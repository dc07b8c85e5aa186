#pragma once
#include <cstdint>

// A copy to the clipboard is refused above this many bytes.
constexpr int64_t kClipCopyMax = 10485760;

// The characters of a line that a copy takes: with trimOnCopy a single blank gives 0 and
// trailing blanks go (keepFirst keeps the first character even when it is a blank); without
// it the one blank that the text store puts behind each line goes.
int32_t trimmedLength(const char *line, int trimOnCopy, int keepFirst);

// Gives the text of line i of some line source.
using CopyLineFn = const char *(*)(void *owner, int32_t line);

enum CopyResult { COPY_DONE = 0, COPY_EMPTY = 1, COPY_TOO_LARGE = 2, COPY_GREW = 8, COPY_NO_MEMORY = 9 };

// Joins lines first .. end-1, each cut to its trimmed length and followed by CR LF, into a new
// text (free it). outBytes gets the measured sum also when the copy is refused.
int buildLineCopy(CopyLineFn lineOf, void *owner, int32_t first, int32_t end, int trimOnCopy,
                  int keepFirst, char **outText, int64_t *outBytes);
