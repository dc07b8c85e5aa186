#include "base/byte_scan.h"

#include "base/processor_info.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define BVIEW_BYTE_SCAN_SSE2 1
#endif

namespace {

int64_t countPlain(const char *text, int64_t length, char c) {
  int64_t n = 0;
  for (int64_t i = 0; i < length; i++)
    if (text[i] == c) n++;
  return n;
}

int64_t firstPlain(const char *text, int64_t length, const uint8_t values[4]) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
  for (int64_t i = 0; i < length; i++)
    if (p[i] == values[0] || p[i] == values[1] || p[i] == values[2] || p[i] == values[3]) return i;
  return length;
}

#ifdef BVIEW_BYTE_SCAN_SSE2
// The counts gather per byte lane for at most 255 steps before they are summed.
__attribute__((target("sse2"))) int64_t countVector(const char *text, int64_t length, char c) {
  const __m128i want = _mm_set1_epi8(c);
  int64_t n = 0, i = 0;
  while (length - i >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (int step = 0; step < 255 && length - i >= 16; step++, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, want));
    }
    __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
  return n + countPlain(text + i, length - i, c);
}

// Every byte loaded lies inside the text.
__attribute__((target("sse2"))) int64_t firstVector(const char *text, int64_t length,
                                                    const uint8_t values[4]) {
  const __m128i a = _mm_set1_epi8(static_cast<char>(values[0]));
  const __m128i b = _mm_set1_epi8(static_cast<char>(values[1]));
  const __m128i c = _mm_set1_epi8(static_cast<char>(values[2]));
  const __m128i d = _mm_set1_epi8(static_cast<char>(values[3]));
  int64_t i = 0;
  for (; length - i >= 16; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, d)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask) return i + __builtin_ctz(mask);
  }
  if (i == length || length < 16) return i + firstPlain(text + i, length - i, values);
  // The rest as the last sixteen bytes of the text, the ones looked at already shifted out.
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + length - 16));
  __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, d)));
  unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) >> (i - (length - 16));
  return mask ? i + __builtin_ctz(mask) : length;
}

const bool withVector = processorHasSse2();
#endif

}  // namespace

int64_t countByte(const char *text, int64_t length, char c) {
#ifdef BVIEW_BYTE_SCAN_SSE2
  if (withVector) return countVector(text, length, c);
#endif
  return countPlain(text, length, c);
}

int64_t firstOfFour(const char *text, int64_t length, const uint8_t values[4]) {
#ifdef BVIEW_BYTE_SCAN_SSE2
  if (withVector) return firstVector(text, length, values);
#endif
  return firstPlain(text, length, values);
}
