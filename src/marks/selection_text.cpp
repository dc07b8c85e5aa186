/*
 * Joins copied lines into one malloc'd text and computes MD5 digests; the two jobs share no state.
 */
#include "marks/selection_text.h"

#include <cstdlib>
#include <cstring>

#include "base/md5.h"

char *joinSelectedLines(const char *const *lines, const int32_t *lengths, int32_t count,
                        bool paragraphs) {
  // Each line adds at most its own length and CR LF, so the 1000 spare bytes also hold the closing
  // zero, even for an empty block.
  int64_t total = 1000;
  int32_t longest = 0;
  for (int32_t i = 0; i < count; ++i) {
    total += lengths[i] + 2;
    if (lengths[i] > longest) longest = lengths[i];
  }
  char *out = static_cast<char *>(malloc(static_cast<size_t>(total)));
  if (!out) return nullptr;
  int64_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char *text = lines[i];
    int32_t n = lengths[i];
    if (paragraphs && n > 0 && text[0] == ' ') {
      ++text;
      --n;
    }
    memcpy(out + at, text, static_cast<size_t>(n));
    at += n;
    bool join = false;
    if (paragraphs && n > 0 && i + 1 < count && lengths[i + 1] > 0) {
      // With a longest line of 90, a line of 60 is joined to the next (180 >= 180) while one of 59
      // ends with CR LF (177).
      uint8_t next = static_cast<uint8_t>(lines[i + 1][0]);
      // A line that fills most of the width was wrapped; an indented next line starts anew.
      join = next != '\t' && next != ' ' && next != 160 && 3 * lengths[i] >= 2 * longest;
    }
    if (join) {
      out[at++] = ' ';
    } else {
      out[at++] = '\r';
      out[at++] = '\n';
    }
  }
  out[at] = 0;
  return out;
}

void digestText(const void *bytes, int64_t length, uint8_t out[16]) {
  ZMTMD5 md5;
  if (length > 0) md5.update(bytes, static_cast<size_t>(length));
  memcpy(out, md5.digest(), 16);
}
