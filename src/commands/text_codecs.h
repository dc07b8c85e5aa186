#pragma once
#include <cstdint>

// Text codecs of the file commands: backslash escapes, percent encoding and Base64.

// Copies text (length characters) into dest, resolving the backslash escapes when slashPatterns
// is set: \xNN (01 to FF), \\, \t, \q (a double quote), \n, \r, and with bit 0 of flags \, (a
// comma). 0, or 9 after an error message when a value is 0 or the result would not fit.
int unescapeFormat(char *dest, int destSize, const char *text, int length, int flags);

// Percent-encodes every character of "\"<>%\\^[]`+$,@:;/!#?=&", every character up to a blank
// and every one above 'z'. 0, or 9 with dest emptied when the result does not fit.
int encodeUrl(const char *text, char *dest, int destSize);

// Replaces every '%' and two hex digits by that byte, in place; a decoded '%' stays.
void decodePercent(char *text);

// Base64 with '=' padding; CR LF after every lineLength / 4 groups and after the last group,
// while room is left. 0, or 9 when dest is full.
int base64Encode(const uint8_t *bytes, int length, char *dest, int destSize, int lineLength);

// Decodes Base64, skipping every character outside the alphabet. The number of bytes written, or
// -1 when dest is full.
int base64Decode(const char *text, int length, uint8_t *dest, int destSize);
