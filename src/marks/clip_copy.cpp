/*
 * Joins a range of lines into one text with CR LF line ends. buildLineCopy goes through the line
 * source twice, first to measure and then to copy, with trimmedLength giving the length both
 * times. The text comes from malloc and passes to the caller on COPY_DONE; on other results
 * outText is null.
 */
#include "marks/clip_copy.h"

#include <cstdlib>
#include <cstring>

#include "base/app_log.h"

int32_t trimmedLength(const char *line, int trimOnCopy, int keepFirst) {
  if (!line) return 0;
  int32_t n = static_cast<int32_t>(strlen(line));
  // Without trimming, one trailing blank still goes: ab with two blanks gives 3.
  if (!trimOnCopy) return n > 0 && line[n - 1] == ' ' ? n - 1 : n;
  // A line of one blank becomes empty even with keepFirst, while three blanks then keep one.
  if (n == 1 && line[0] == ' ') return 0;
  int32_t keep = keepFirst ? 1 : 0;
  while (n > keep && line[n - 1] == ' ') n--;
  return n;
}

int buildLineCopy(CopyLineFn lineOf, void *owner, int32_t first, int32_t end, int trimOnCopy,
                  int keepFirst, char **outText, int64_t *outBytes) {
  *outText = nullptr;
  int64_t sum = 0;
  for (int32_t i = first; i < end; i++) sum += trimmedLength(lineOf(owner, i), trimOnCopy, keepFirst) + 2;
  if (outBytes) *outBytes = sum;
  if (sum > kClipCopyMax) return COPY_TOO_LARGE;
  // Each line adds at least its two end bytes, so only an empty range gives 0.
  if (sum == 0) return COPY_EMPTY;
  char *text = static_cast<char *>(malloc(static_cast<size_t>(sum + 1000)));
  if (!text) {
    reportOutOfMemory(__LINE__, sum + 1000);
    return COPY_NO_MEMORY;
  }
  int64_t at = 0;
  for (int32_t i = first; i < end; i++) {
    const char *line = lineOf(owner, i);
    int32_t n = trimmedLength(line, trimOnCopy, keepFirst);
    // A line source that changed under us must not write past the measured block.
    if (at + n + 2 > sum) {
      free(text);
      return COPY_GREW;
    }
    memcpy(text + at, line, static_cast<size_t>(n));
    at += n;
    text[at++] = '\r';
    text[at++] = '\n';
  }
  text[at] = '\0';
  *outText = text;
  return COPY_DONE;
}
