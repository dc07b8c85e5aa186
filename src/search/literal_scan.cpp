#include "search/literal_scan.h"

#include <algorithm>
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

// A piece of literal text that a branch requires, scored by its two rarest bytes.
struct Piece {
  const char *text;
  int length, a, b;
  double score;
};

}  // namespace

bool matcherMayReport(const SearchExpression &expr) {
  const uint32_t count = expr.termCount < static_cast<uint32_t>(kTermSlots)
                             ? expr.termCount
                             : static_cast<uint32_t>(kTermSlots);
  for (uint32_t i = 0; i < count; i++) {
    const int joint = expr.termKinds[i] & TERM_KIND_BITS;
    if (joint < TERM_AND || joint > TERM_NOT) return true;  // reported per line
    if (!(expr.termKinds[i] & TERM_WHOLE_WORD)) continue;
    // A wildcard word the matcher cannot take is reported when a line reaches it.
    int stars = 0, piece = 0;
    for (const char *p = expr.terms[i]; *p; p++) {
      if (*p == '*') {
        stars++;
        piece = 0;
      } else if (++piece > kWildcardMaxPiece) {
        return true;
      }
    }
    if (stars > kWildcardMaxDepth) return true;
  }
  return false;
}

bool LiteralScan::prepare(const SearchExpression &expr, const FoldMap &fold) {
  branches_.clear();
  checksLines_ = allVector_ = false;
  shortest_ = longest_ = 0;
  const uint32_t count = expr.termCount < static_cast<uint32_t>(kTermSlots)
                             ? expr.termCount
                             : static_cast<uint32_t>(kTermSlots);
  if (count == 0 || matcherMayReport(expr)) return false;
  // A mask that begins with NOT matches the lines that lack its words: any line may.
  if ((expr.termKinds[0] & TERM_KIND_BITS) == TERM_NOT) return false;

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
  // A byte the vector scan can take counts as rarer than any it cannot.
  auto rarer = [&](unsigned char x, unsigned char y) {
    const bool vx = members[x] <= kSetMax, vy = members[y] <= kSetMax;
    if (vx != vy) return vx;
    return weight[x] < weight[y];
  };

  // The matcher satisfies a line only through a group of terms (one term and the AND terms
  // behind it) that it finds whole; a group that begins with NOT rejects the line instead. So a
  // line that matches holds every piece of some other group: each term's text, or each piece
  // of a wildcard word.
  std::vector<Piece> pieces;
  for (uint32_t i = 0; i < count;) {
    uint32_t end = i + 1;
    while (end < count && (expr.termKinds[end] & TERM_KIND_BITS) == TERM_AND) end++;
    const bool excluding = (expr.termKinds[i] & TERM_KIND_BITS) == TERM_NOT;
    pieces.clear();
    for (uint32_t t = i; t < end && !excluding; t++) {
      const char *term = expr.terms[t];
      const bool starred = (expr.termKinds[t] & TERM_WHOLE_WORD) != 0;
      while (*term) {
        int n = starred ? static_cast<int>(strcspn(term, "*")) : static_cast<int>(strlen(term));
        if (n > 0) {
          int a = 0, b = -1;
          for (int j = 1; j < n; j++)
            if (rarer(static_cast<unsigned char>(term[j]), static_cast<unsigned char>(term[a]))) a = j;
          for (int j = 0; j < n; j++)
            if (j != a && (b < 0 || rarer(static_cast<unsigned char>(term[j]),
                                          static_cast<unsigned char>(term[b]))))
              b = j;
          double score = weight[static_cast<unsigned char>(term[a])] + 0.001;
          if (b >= 0) score *= weight[static_cast<unsigned char>(term[b])] + 0.001;
          pieces.push_back({term, n, a, b, score});
        }
        term += n;
        if (*term) term++;
      }
    }
    i = end;
    if (excluding) continue;
    if (pieces.empty()) {
      branches_.clear();
      return false;
    }
    // The rarest first; among equals the one that comes first.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece &x, const Piece &y) { return x.score < y.score; });
    branches_.emplace_back();
    Branch &branch = branches_.back();
    for (const Piece &piece : pieces) {
      if (branch.count == kNeedleMax) break;
      bool again = false;
      for (int k = 0; k < branch.count; k++)
        again = again || (branch.needles[k].length == piece.length &&
                          memcmp(branch.needles[k].text, piece.text,
                                 static_cast<size_t>(piece.length)) == 0);
      if (again) continue;
      Needle &n = branch.needles[branch.count++];
      memcpy(n.text, piece.text, static_cast<size_t>(piece.length));
      n.text[piece.length] = '\0';
      n.length = piece.length;
      n.anchor[0] = piece.b >= 0 && piece.b < piece.a ? piece.b : piece.a;
      n.anchor[1] = piece.b >= 0 && piece.b > piece.a ? piece.b : piece.a;

      // The vector scan compares each anchor with every line byte that folds to it.
      n.vector = false;
#ifdef BVIEW_HAS_SSE2_PATH
      n.vector = processorHasSse2();
      for (int k = 0; k < 2 && n.vector; k++) {
        const uint8_t want = static_cast<uint8_t>(n.text[n.anchor[k]]);
        if (members[want] > kSetMax) {
          n.vector = false;
          break;
        }
        int m = 0;
        for (int c = 1; c < 256; c++)
          if (fold_[c] == want) n.set[k][m++] = static_cast<uint8_t>(c);
        for (int j = m; j < kSetMax; j++) n.set[k][j] = n.set[k][0];
      }
#endif
    }
  }
  if (branches_.empty()) return false;

  allVector_ = true;
  shortest_ = longest_ = branches_[0].needles[0].length;
  for (const Branch &branch : branches_) {
    const Needle &n = branch.needles[0];
    allVector_ = allVector_ && n.vector;
    shortest_ = std::min(shortest_, n.length);
    longest_ = std::max(longest_, n.length);
    // The literal that find met may be all that the line holds of its branch.
    checksLines_ = checksLines_ || branch.count > 1;
  }
  return true;
}

bool LiteralScan::matchesAt(const Needle &n, const char *at) const {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(at);
  for (int j = 0; j < n.length; j++)
    if (fold_[p[j]] != static_cast<uint8_t>(n.text[j])) return false;
  return true;
}

const char *LiteralScan::find(const char *begin, const char *end) const {
  if (branches_.empty()) return nullptr;
  if (branches_.size() == 1) return findIn(branches_[0].needles[0], begin, end);
  if (end - begin < shortest_) return nullptr;
  return allVector_ ? findAnyVector(begin, end) : findAnyPlain(begin, end);
}

bool LiteralScan::holdsTheOthers(const char *begin, const char *end) const {
  if (branches_.size() == 1) {
    const Branch &branch = branches_[0];
    for (int k = 1; k < branch.count; k++)
      if (!findIn(branch.needles[k], begin, end)) return false;
    return true;
  }
  for (const Branch &branch : branches_) {
    int k = 0;
    while (k < branch.count && findIn(branch.needles[k], begin, end)) k++;
    if (k == branch.count) return true;
  }
  return false;
}

const char *LiteralScan::findIn(const Needle &n, const char *begin, const char *end) const {
  if (n.length == 0 || end - begin < n.length) return nullptr;
  return n.vector ? findVector(n, begin, end) : findPlain(n, begin, end);
}

const char *LiteralScan::findPlain(const Needle &n, const char *begin, const char *end) const {
  const char *last = end - n.length;
  const unsigned char want = static_cast<unsigned char>(n.text[n.anchor[0]]);
  const int at = n.anchor[0];
  for (const char *s = begin; s <= last; s++)
    if (fold_[static_cast<unsigned char>(s[at])] == want && matchesAt(n, s)) return s;
  return nullptr;
}

// Every start in order, each branch's literal tried there.
const char *LiteralScan::findAnyPlain(const char *begin, const char *end) const {
  const char *last = end - shortest_;
  for (const char *s = begin; s <= last; s++) {
    for (const Branch &branch : branches_) {
      const Needle &n = branch.needles[0];
      if (end - s < n.length) continue;
      if (fold_[static_cast<unsigned char>(s[n.anchor[0]])] == static_cast<uint8_t>(n.text[n.anchor[0]]) &&
          matchesAt(n, s))
        return s;
    }
  }
  return nullptr;
}

#ifdef BVIEW_HAS_SSE2_PATH
namespace {

// The sixteen bytes at p that fold to one of the set's bytes.
__attribute__((target("sse2"))) inline __m128i inSet(const char *p, const __m128i set[4]) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, set[0]), _mm_cmpeq_epi8(x, set[1])),
                      _mm_or_si128(_mm_cmpeq_epi8(x, set[2]), _mm_cmpeq_epi8(x, set[3])));
}

}  // namespace

__attribute__((target("sse2"))) const char *LiteralScan::findVector(const Needle &n,
                                                                     const char *begin,
                                                                     const char *end) const {
  const char *last = end - n.length;
  const int a0 = n.anchor[0], a1 = n.anchor[1];
  __m128i first[kSetMax], second[kSetMax];
  for (int j = 0; j < kSetMax; j++) {
    first[j] = _mm_set1_epi8(static_cast<char>(n.set[0][j]));
    second[j] = _mm_set1_epi8(static_cast<char>(n.set[1][j]));
  }
  const char *s = begin;
  // Sixteen starts at a time; every byte loaded lies before end.
  for (; last - s >= 15; s += 16) {
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(inSet(s + a0, first), inSet(s + a1, second))));
    while (mask) {
      const char *start = s + __builtin_ctz(mask);
      if (matchesAt(n, start)) return start;
      mask &= mask - 1;
    }
  }
  return s <= last ? findPlain(n, s, end) : nullptr;
}

// All branches' literals in one pass: each step of sixteen starts tests every literal's two
// anchors, and the starts where any fits are tried in order.
__attribute__((target("sse2"))) const char *LiteralScan::findAnyVector(const char *begin,
                                                                        const char *end) const {
  const int branches = static_cast<int>(branches_.size());
  struct Sets {
    __m128i first[kSetMax], second[kSetMax];
    int a0, a1;
  };
  Sets sets[kMaxTerms];
  const int used = std::min(branches, kMaxTerms);
  for (int k = 0; k < used; k++) {
    const Needle &n = branches_[static_cast<size_t>(k)].needles[0];
    for (int j = 0; j < kSetMax; j++) {
      sets[k].first[j] = _mm_set1_epi8(static_cast<char>(n.set[0][j]));
      sets[k].second[j] = _mm_set1_epi8(static_cast<char>(n.set[1][j]));
    }
    sets[k].a0 = n.anchor[0];
    sets[k].a1 = n.anchor[1];
  }
  const char *last = end - longest_;
  const char *s = begin;
  unsigned masks[kMaxTerms];
  for (; last - s >= 15; s += 16) {
    unsigned any = 0;
    for (int k = 0; k < used; k++) {
      masks[k] = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(inSet(s + sets[k].a0, sets[k].first), inSet(s + sets[k].a1, sets[k].second))));
      any |= masks[k];
    }
    while (any) {
      const int bit = __builtin_ctz(any);
      for (int k = 0; k < used; k++)
        if ((masks[k] >> bit) & 1u)
          if (matchesAt(branches_[static_cast<size_t>(k)].needles[0], s + bit)) return s + bit;
      any &= any - 1;
    }
  }
  return findAnyPlain(s, end);
}
#else
const char *LiteralScan::findVector(const Needle &n, const char *begin, const char *end) const {
  return findPlain(n, begin, end);
}

const char *LiteralScan::findAnyVector(const char *begin, const char *end) const {
  return findAnyPlain(begin, end);
}
#endif
