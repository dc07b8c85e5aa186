#pragma once
#include <cstdint>

// Letter, digit, accent letter or '_'.
bool isNameChar(uint8_t c);
bool isWordChar(uint8_t c);

// The value raised to low and lowered to count - 1; 0 when low < 0 or count <= 0.
int32_t clampIndex(int32_t value, int32_t low, int32_t count);
int32_t clampIndexInPlace(int32_t *value, int32_t low, int32_t count);
inline bool inRange(int32_t value, int32_t low, int32_t high) {
  return low <= value && value <= high;
}

// For any rectangle with left, top, right and bottom fields.
template <class Rect>
void setRectBySize(Rect &rect, int32_t left, int32_t top, int32_t width, int32_t height) {
  rect.left = left;
  rect.top = top;
  rect.right = left + width;
  rect.bottom = top + height;
}
template <class Rect>
void setRect(Rect &rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  rect.left = left;
  rect.top = top;
  rect.right = right;
  rect.bottom = bottom;
}

// Little-endian values.
inline uint16_t readU16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t readU32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Removes the character from the end of the text as long as it stands there.
void trimTrailingChar(char *text, char c);

// Counts the access-violation, floating-point, illegal-instruction and abort signals; the first
// three are reported in the log and end the program.
void installSignalHandlers();
extern volatile int32_t signalCount;
// The handler itself, reachable for tests.
void onProgramSignal(int signalNumber);

// A bookmarks name derived from the first loaded folder: not offered; returns 0.
int bookmarksNameFromFolder(const char *folder);
// "<base>.<number>.bvbm" in a static buffer.
const char *bookmarkSetFileName(const char *base, int32_t number);
