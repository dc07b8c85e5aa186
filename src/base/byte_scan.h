#pragma once
#include <cstdint>

// Scans of a text for a few byte values, sixteen bytes a step where the processor has SSE2 (the
// choice is made once, at start-up).

// The number of bytes equal to c in [text, text + length).
int64_t countByte(const char *text, int64_t length, char c);

// The offset of the first byte in [text, text + length) that equals any of the four values
// (repeat one to look for fewer); length when there is none.
int64_t firstOfFour(const char *text, int64_t length, const uint8_t values[4]);
