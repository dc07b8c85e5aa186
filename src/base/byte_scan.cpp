/*
 * Counts one byte value in a text and, in builds other than x86-64, picks the search routine
 * behind firstOfFour. Both choices depend on one processor test stored during start-up, and the
 * plain loop also counts the tail that is too short for a vector step.
 */
#include "base/byte_scan.h"

#include "base/processor_info.h"

#if defined(__i386__) || defined(__x86_64__)
#define BVIEW_BYTE_SCAN_SSE2 1
#endif

namespace {

int64_t countPlain(const char *text, int64_t length, char c) {
  int64_t n = 0;
  for (int64_t i = 0; i < length; i++)
    if (text[i] == c) n++;
  return n;
}

#ifdef BVIEW_BYTE_SCAN_SSE2
// The counts gather per byte lane for at most 255 steps before they are summed.
__attribute__((target("sse2"))) int64_t countVector(const char *text, int64_t length, char c) {
  const __m128i want = _mm_set1_epi8(c);
  int64_t n = 0, i = 0;
  while (length - i >= 16) {
    __m128i lanes = _mm_setzero_si128();
    // A match compares as 0xFF, which is -1, so subtracting it adds 1 to that lane. A lane holds
    // at most 255, so a 256th step could wrap it to 0.
    for (int step = 0; step < 255 && length - i >= 16; step++, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, want));
    }
    // Sums each half of eight lanes into its own 64-bit part, at most 8 x 255 = 2040, so reading
    // 32 bits of each is enough.
    __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
  return n + countPlain(text + i, length - i, c);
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

#if !defined(__x86_64__)
int64_t bytescan::firstChosen(const char *text, int64_t length, const uint8_t values[4]) {
#ifdef BVIEW_BYTE_SCAN_SSE2
  if (withVector) return firstVector(text, length, values);
#endif
  return firstPlain(text, length, values);
}
#endif
