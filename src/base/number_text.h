#pragma once
#include <cstdint>

// A caller's buffer for the number texts holds the wider of the width and 20 characters, plus a
// terminator; widths above kNumTextWidthMax are cut to it.
constexpr int kNumTextWidthMax = 40;

// The value zero-padded to the width, decimal for base 10 and upper-case hexadecimal otherwise
// (negative values as their 64-bit two's complement). Written into the buffer, or into a
// per-thread buffer when none is given; gives the text.
char *numToText64(int64_t value, int width, char *buffer, int base);
char *numToDecText64(int64_t value, int width, char *buffer = nullptr);
char *numToHexText64(int64_t value, int width, char *buffer = nullptr);
// Decimal, blank-padded to the width, in a per-thread buffer.
const char *numToTextBlank64(int64_t value, int width);

// Leading blanks and a sign allowed; reading stops at the first other character; 0 when there is
// no number. Values beyond the 64-bit range are held at its ends.
int64_t parseDec64(const char *text);
// Hexadecimal after a leading "0x" (lower-case x only), otherwise as parseDec64.
int64_t parseNum64(const char *text);

// A number with an optional last letter: k m g (powers of 1000), K M G (powers of 1024), b or a
// digit (unchanged); a "0x" number is taken without unit. -1 for an empty text, another last
// letter or a value beyond the 64-bit range; with an option name, also an error and a note.
int64_t parseSizeWithUnit(const char *text, const char *optionName);
