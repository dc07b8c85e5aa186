/*
 * Copies, trims, scans, appends to and searches zero-terminated texts. The public skip functions
 * all run through one template that takes the character set and the sense of the test, so const
 * and writable cursors behave alike. The two backward searches likewise share one helper, with the
 * case rule as a flag. Functions that write into a caller's buffer of a given size check that size
 * first and leave a terminator behind what they write.
 */
#include "base/text_utils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/text_match.h"

namespace {

constexpr int kFormatMax = 4096;
constexpr const char *kWhite = " \t\r\n";

template <typename Char>
void skipWhileInSet(Char **cursor, const char *set, bool inSet) {
  if (!cursor || !*cursor) return;
  // The loop tests *p before strchr because strchr also finds the set's own terminator; without
  // that test, skipping over set characters would run past the end of the text.
  Char *p = *cursor;
  while (*p && (strchr(set, *p) != nullptr) == inSet) p++;
  *cursor = p;
}

}  // namespace

char *copyBounded(char *target, const char *source, int size) {
  if (!target || size <= 0) return target;
  size_t n = source ? strnlen(source, static_cast<size_t>(size) - 1) : 0;
  memcpy(target, source ? source : "", n);
  target[n] = '\0';
  return target;
}

char *copyPrefix(const char *text, int n) {
  if (n < 0) n = 0;
  char *copy = new (std::nothrow) char[static_cast<size_t>(n) + 2];
  if (!copy) return nullptr;
  size_t len = text ? strnlen(text, static_cast<size_t>(n)) : 0;
  memcpy(copy, text ? text : "", len);
  // Clears everything behind the copied part: "abc" with n = 5 leaves 4 zero bytes, and a full
  // copy still ends in two.
  memset(copy + len, 0, static_cast<size_t>(n) + 2 - len);
  return copy;
}

void trimRightBlanks(char *text) {
  if (!text) return;
  size_t len = strlen(text);
  while (len > 0 && text[len - 1] == ' ') len--;
  text[len] = '\0';
}

void skipToAnyOf(const char **cursor, const char *set) { skipWhileInSet(cursor, set, false); }
void skipToAnyOf(char **cursor, const char *set) { skipWhileInSet(cursor, set, false); }
void skipAnyOf(const char **cursor, const char *set) { skipWhileInSet(cursor, set, true); }
void skipAnyOf(char **cursor, const char *set) { skipWhileInSet(cursor, set, true); }
void skipToWhite(const char **cursor) { skipWhileInSet(cursor, kWhite, false); }
void skipToWhite(char **cursor) { skipWhileInSet(cursor, kWhite, false); }
void skipWhite(const char **cursor) { skipWhileInSet(cursor, kWhite, true); }
void skipWhite(char **cursor) { skipWhileInSet(cursor, kWhite, true); }

void fillChars(char *buffer, char c, int count, int size) {
  // A terminator needs one byte: with no room at all nothing may be written.
  if (!buffer || size <= 0) return;
  int n = count < size ? count : size;
  if (n < 1) n = 1;
  memset(buffer, c, static_cast<size_t>(n - 1));
  buffer[n - 1] = '\0';
}

char *appendFormatted(char *buffer, int size, const char *format, ...) {
  if (size == 0) size = kFormatMax;
  if (!buffer || size < 0) return buffer;
  size_t cap = static_cast<size_t>(size);
  size_t len = strnlen(buffer, cap);
  // No terminator within the size: the last byte is sacrificed for one and nothing is appended.
  if (len >= cap) {
    buffer[cap - 1] = '\0';
    return buffer;
  }
  thread_local char text[kFormatMax + 1];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n <= 0) return buffer;
  // vsnprintf returns the length the untruncated text would have, so the part really held is
  // measured again.
  size_t add = strlen(text);
  if (add > cap - 1 - len) add = cap - 1 - len;
  memcpy(buffer + len, text, add);
  buffer[len + add] = '\0';
  return buffer;
}

namespace {

const char *findLastWith(const char *text, const char *pattern, bool ignoreCase) {
  if (!text || !pattern) return nullptr;
  size_t textLen = strlen(text), patternLen = strlen(pattern);
  if (patternLen > textLen) return nullptr;
  // Testing before decrementing lets the unsigned index reach 0 without wrapping. Lengths 5 and 2
  // try offsets 3, 2, 1, 0.
  for (size_t i = textLen - patternLen + 1; i-- > 0;) {
    bool equal = ignoreCase
                     ? compareLeadingNoCase(text + i, pattern, static_cast<int>(patternLen)) == 0
                     : memcmp(text + i, pattern, patternLen) == 0;
    if (equal) return text + i;
  }
  return nullptr;
}

}  // namespace

const char *findLast(const char *text, const char *pattern) {
  return findLastWith(text, pattern, false);
}

const char *findLastNoCase(const char *text, const char *pattern) {
  return findLastWith(text, pattern, true);
}

void padPatternText(int count, const char *text, int left, char *out, int outSize) {
  if (!out || outSize <= 0) return;
  int n = count < outSize - 1 ? count : outSize - 1;
  if (n < 0) n = 0;
  for (int i = 0; i < n; i++) out[i] = (text && i < left) ? text[i] : ' ';
  out[n] = '\0';
}
