#pragma once
#include <cstdint>

#include "base/printf_format.h"

// Copies at most size - 1 characters and always terminates; a size of 0 or less writes nothing.
// A null source copies as an empty text. Gives the target.
char *copyBounded(char *target, const char *source, int size);

// A new text (free with delete[]) of the first n characters, n + 2 bytes; null when memory is
// short. A shorter text is copied whole.
char *copyPrefix(const char *text, int n);

// Removes trailing blanks (not TABs) in place.
void trimRightBlanks(char *text);

// Move the cursor to the first character in the set (skipToAnyOf) or not in it (skipAnyOf), or
// to the end. White is blank, TAB, CR and LF.
void skipToAnyOf(const char **cursor, const char *set);
void skipToAnyOf(char **cursor, const char *set);
void skipAnyOf(const char **cursor, const char *set);
void skipAnyOf(char **cursor, const char *set);
void skipToWhite(const char **cursor);
void skipToWhite(char **cursor);
void skipWhite(const char **cursor);
void skipWhite(char **cursor);

// n = the smaller of count and size: n - 1 copies of the character and a terminator. Nothing is
// written when the size is 0 or less.
void fillChars(char *buffer, char c, int count, int size);

// Formats at most 4096 characters and appends as many as fit before the buffer's last byte;
// size 0 means 4096. The buffer stays terminated. Gives the buffer.
char *appendFormatted(char *buffer, int size, const char *format, ...) ZMT_PRINTF(3, 4);

// The last occurrence of the pattern in the text; null when absent, when the pattern is longer or
// when either is null.
const char *findLast(const char *text, const char *pattern);
// The same ignoring the case of A-Z.
const char *findLastNoCase(const char *text, const char *pattern);

// Count characters of the text for an error message (at most outSize - 1), a blank for each
// position at or past `left`, the characters left in the text.
void padPatternText(int count, const char *text, int left, char *out, int outSize);
