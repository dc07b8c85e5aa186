#pragma once
#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

// Scans of a text for a few byte values, sixteen bytes a step where the processor has SSE2 (the
// choice is made once, at start-up; the 64-bit builds always have it).

// The number of bytes equal to c in [text, text + length).
int64_t countByte(const char *text, int64_t length, char c);

// The offset of the first byte in [text, text + length) that equals any of the four values
// (repeat one to look for fewer); length when there is none.
inline int64_t firstOfFour(const char *text, int64_t length, const uint8_t values[4]);

namespace bytescan {

inline int64_t firstPlain(const char *text, int64_t length, const uint8_t values[4]) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
  for (int64_t i = 0; i < length; i++)
    if (p[i] == values[0] || p[i] == values[1] || p[i] == values[2] || p[i] == values[3]) return i;
  return length;
}

#if defined(__i386__) || defined(__x86_64__)
__attribute__((target("sse2"))) inline unsigned hitMask(const char *at, __m128i a, __m128i b,
                                                        __m128i c, __m128i d) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
  __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, d)));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

// Every byte loaded lies inside the text; the last part is one step that overlaps the one
// before it, the bytes looked at already shifted out.
__attribute__((target("sse2"))) inline int64_t firstVector(const char *text, int64_t length,
                                                           const uint8_t values[4]) {
  const __m128i a = _mm_set1_epi8(static_cast<char>(values[0]));
  const __m128i b = _mm_set1_epi8(static_cast<char>(values[1]));
  const __m128i c = _mm_set1_epi8(static_cast<char>(values[2]));
  const __m128i d = _mm_set1_epi8(static_cast<char>(values[3]));
  int64_t i = 0;
  for (; length - i >= 16; i += 16)
    if (unsigned mask = hitMask(text + i, a, b, c, d)) return i + __builtin_ctz(mask);
  if (i == length || length < 16) return i + firstPlain(text + i, length - i, values);
  unsigned mask = hitMask(text + length - 16, a, b, c, d) >> (i - (length - 16));
  return mask ? i + __builtin_ctz(mask) : length;
}
#endif

#if !defined(__x86_64__)
int64_t firstChosen(const char *text, int64_t length, const uint8_t values[4]);
#endif

}  // namespace bytescan

inline int64_t firstOfFour(const char *text, int64_t length, const uint8_t values[4]) {
#if defined(__x86_64__)
  return bytescan::firstVector(text, length, values);
#else
  return bytescan::firstChosen(text, length, values);
#endif
}
