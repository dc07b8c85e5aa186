#pragma once
#include <cstdint>

// The text side of mouse selections: how copied lines are trimmed and joined, and the small
// helpers of the gestures.

// The copy text of a block of lines (each already cut to its kept length): every line followed
// by CR LF, or with paragraphs a wrapped paragraph joined into one line. A new text (free it),
// null when memory runs out.
char *joinSelectedLines(const char *const *lines, const int32_t *lengths, int32_t count,
                        bool paragraphs);

// The 16-byte MD5 digest of the bytes.
void digestText(const void *bytes, int64_t length, uint8_t out[16]);
inline bool isSlash(char c) { return c == '\\' || c == '/'; }
// Less than 5 pixels apart in both directions.
inline bool isNearPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return (x1 > x2 ? x1 - x2 : x2 - x1) < 5 && (y1 > y2 ? y1 - y2 : y2 - y1) < 5;
}
inline bool isValidPoint(int32_t x, int32_t y) { return x >= 0 && y >= 0; }

// Counts itself in while it lives.
class CounterScope {
 public:
  explicit CounterScope(int32_t *counter) : counter_(counter) { ++*counter_; }
  ~CounterScope() { --*counter_; }
  CounterScope(const CounterScope &) = delete;
  CounterScope &operator=(const CounterScope &) = delete;

 private:
  int32_t *counter_;
};
