#pragma once
#include <cstdint>

// Settings of the dump commands.
extern uint8_t wideDump;          // rows of 32 bytes (comparison: 16) instead of 16 (8)
extern int32_t dumpMode;          // 0 hex and text, 1 plain hex, 2 C array, 3 decimal, 4 text
extern int64_t dumpStart;         // offset of the first byte
extern int64_t dumpLength;        // bytes to dump, 0 or less: to the end
extern uint8_t dumpMarkLineEnds;  // mode 0: CR and LF bytes in the difference colour
extern int32_t dumpCommaFlags;    // modes 2, 3: bit 0 no comma after the last value, bit 1 none
                                  // at any row end
extern int32_t dumpBytesPerRow;   // modes 1 to 4: bytes per row (0: the default)
extern uint8_t compareOneSide;    // comparison rows show only the first block

// Dumps the file, or the memory block when one is given, to the chain's text or the console.
// 0, or 1 after a warning when the file cannot be read or positioned.
int hexdumpFile(const char *name, const uint8_t *block, int64_t length);

// Side-by-side rows of two blocks, differences marked; offsets start at displayOffset. 0.
int compareDump(const uint8_t *a, const uint8_t *b, int64_t length, int64_t displayOffset);
