#include "search/literal_scan.h"

#include <cstring>

#include "base/processor_info.h"
#include "search/word_search.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define BVIEW_HAS_SSE2_PATH 1
#endif

namespace {

// Rough share of a byte in the text this viewer holds (sources, documents): the rarer the bytes
// that a literal byte stands for, the fewer false starts its search meets.
double byteWeight(unsigned c) {
  static const char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
  static const double kShares[] = {90, 65, 60, 58, 55, 55, 50, 50, 30, 30, 28, 25, 22,
                                   20, 18, 17, 15, 12, 12, 11, 8,  5,  3,  1.5, 1, 1};
  if (c >= 'a' && c <= 'z') return kShares[strchr(kLetters, static_cast<int>(c)) - kLetters];
  if (c >= 'A' && c <= 'Z') return kShares[strchr(kLetters, static_cast<int>(c - 'A' + 'a')) - kLetters] / 8;
  if (c == ' ') return 150;
  if (c == '\t') return 10;
  if (c >= '0' && c <= '9') return 8;
  if (c == '_' || c == '.' || c == ',' || c == '-') return 8;
  if (c >= 0x80) return 0.1;
  if (c < 0x20) return 0.2;
  return 3;
}

}  // namespace

bool LiteralScan::prepare(const SearchExpression &expr, const FoldMap &fold) {
  length_ = 0;
  const uint32_t count = expr.termCount < static_cast<uint32_t>(kTermSlots)
                             ? expr.termCount
                             : static_cast<uint32_t>(kTermSlots);
  if (count == 0 || (expr.kindSet & (1u << TERM_OR))) return false;
  for (uint32_t i = 0; i < count; i++) {
    const int joint = expr.termKinds[i] & TERM_KIND_BITS;
    if (joint < TERM_AND || joint > TERM_NOT) return false;  // the matcher reports these per line
    if (!(expr.termKinds[i] & TERM_WHOLE_WORD)) continue;
    // A wildcard word the matcher cannot take is reported when a line reaches it.
    int stars = 0, piece = 0;
    for (const char *p = expr.terms[i]; *p; p++) {
      if (*p == '*') {
        stars++;
        piece = 0;
      } else if (++piece > kWildcardMaxPiece) {
        return false;
      }
    }
    if (stars > kWildcardMaxDepth) return false;
  }
  if ((expr.termKinds[0] & TERM_KIND_BITS) != TERM_AND) return false;

  // The line as the matcher sees it: folded, a TAB a blank unless the mask holds one.
  for (int c = 0; c < 256; c++) fold_[c] = fold.map[c];
  fold_[static_cast<unsigned char>('\t')] = expr.hasTab ? '\t' : ' ';
  fold_[0] = 0;
  double weight[256];
  int members[256];
  for (int b = 0; b < 256; b++) weight[b] = 0, members[b] = 0;
  for (int c = 1; c < 256; c++) {
    weight[fold_[c]] += byteWeight(static_cast<unsigned>(c));
    members[fold_[c]]++;
  }

  // Without an OR and behind a leading AND term, every term of the first AND group is required;
  // a wildcard word requires each of its pieces.
  double best = 0;
  for (uint32_t i = 0; i < count && (expr.termKinds[i] & TERM_KIND_BITS) == TERM_AND; i++) {
    const char *term = expr.terms[i];
    const bool pieces = (expr.termKinds[i] & TERM_WHOLE_WORD) != 0;
    while (*term) {
      int n = pieces ? static_cast<int>(strcspn(term, "*")) : static_cast<int>(strlen(term));
      if (n > 0) {
        // Its two rarest bytes stand for the piece; a piece with rarer ones wins.
        int a = 0, b = -1;
        for (int j = 1; j < n; j++)
          if (weight[static_cast<unsigned char>(term[j])] <
              weight[static_cast<unsigned char>(term[a])])
            a = j;
        for (int j = 0; j < n; j++)
          if (j != a && (b < 0 || weight[static_cast<unsigned char>(term[j])] <
                                      weight[static_cast<unsigned char>(term[b])]))
            b = j;
        double score = weight[static_cast<unsigned char>(term[a])] + 0.001;
        if (b >= 0) score *= weight[static_cast<unsigned char>(term[b])] + 0.001;
        if (length_ == 0 || score < best) {
          best = score;
          memcpy(needle_, term, static_cast<size_t>(n));
          needle_[n] = '\0';
          length_ = n;
          anchor_[0] = b >= 0 && b < a ? b : a;
          anchor_[1] = b >= 0 && b > a ? b : a;
        }
      }
      term += n;
      if (*term) term++;
    }
  }
  if (length_ == 0) return false;

  // The vector scan compares each anchor with every line byte that folds to it.
  vector_ = false;
#ifdef BVIEW_HAS_SSE2_PATH
  vector_ = processorHasSse2();
  for (int k = 0; k < 2 && vector_; k++) {
    const uint8_t want = static_cast<uint8_t>(needle_[anchor_[k]]);
    if (members[want] > kSetMax) {
      vector_ = false;
      break;
    }
    int m = 0;
    for (int c = 1; c < 256; c++)
      if (fold_[c] == want) set_[k][m++] = static_cast<uint8_t>(c);
    for (int j = m; j < kSetMax; j++) set_[k][j] = set_[k][0];
  }
#endif
  return true;
}

bool LiteralScan::matchesAt(const char *at) const {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(at);
  for (int j = 0; j < length_; j++)
    if (fold_[p[j]] != static_cast<uint8_t>(needle_[j])) return false;
  return true;
}

const char *LiteralScan::find(const char *begin, const char *end) const {
  if (length_ == 0 || end - begin < length_) return nullptr;
  return vector_ ? findVector(begin, end) : findPlain(begin, end);
}

const char *LiteralScan::findPlain(const char *begin, const char *end) const {
  const char *last = end - length_;
  const unsigned char want = static_cast<unsigned char>(needle_[anchor_[0]]);
  const int at = anchor_[0];
  for (const char *s = begin; s <= last; s++)
    if (fold_[static_cast<unsigned char>(s[at])] == want && matchesAt(s)) return s;
  return nullptr;
}

#ifdef BVIEW_HAS_SSE2_PATH
__attribute__((target("sse2"))) const char *LiteralScan::findVector(const char *begin,
                                                                     const char *end) const {
  const char *last = end - length_;
  const int a0 = anchor_[0], a1 = anchor_[1];
  __m128i first[kSetMax], second[kSetMax];
  for (int j = 0; j < kSetMax; j++) {
    first[j] = _mm_set1_epi8(static_cast<char>(set_[0][j]));
    second[j] = _mm_set1_epi8(static_cast<char>(set_[1][j]));
  }
  const char *s = begin;
  // Sixteen starts at a time; every byte loaded lies before end.
  for (; last - s >= 15; s += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + a0));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + a1));
    __m128i hx = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, first[0]), _mm_cmpeq_epi8(x, first[1])),
                              _mm_or_si128(_mm_cmpeq_epi8(x, first[2]), _mm_cmpeq_epi8(x, first[3])));
    __m128i hy =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, second[0]), _mm_cmpeq_epi8(y, second[1])),
                     _mm_or_si128(_mm_cmpeq_epi8(y, second[2]), _mm_cmpeq_epi8(y, second[3])));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hx, hy)));
    while (mask) {
      const char *start = s + __builtin_ctz(mask);
      if (matchesAt(start)) return start;
      mask &= mask - 1;
    }
  }
  return s <= last ? findPlain(s, end) : nullptr;
}
#else
const char *LiteralScan::findVector(const char *begin, const char *end) const {
  return findPlain(begin, end);
}
#endif
