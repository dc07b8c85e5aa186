#pragma once
#include <cstdint>

#include "search/fold_map.h"
#include "search/search_expression.h"

// A literal that every line matching a find expression must hold, looked for over a whole run of
// lines at once in the line bytes as they are, through the fold the matcher applies. A line
// without it cannot match, so only the lines that hold it need the full matcher.
class LiteralScan {
 public:
  // Picks the rarest literal that the expression requires; false when it requires none (an OR,
  // a leading NOT) or when skipping lines could change what the matcher logs.
  bool prepare(const SearchExpression &expr, const FoldMap &fold);

  // The first place in [begin, end) where the literal starts, or null.
  const char *find(const char *begin, const char *end) const;
  // Whether [begin, end) holds the other literals the expression requires, the rarest first (a
  // few of them: a line that passes may still fail the matcher).
  bool holdsTheOthers(const char *begin, const char *end) const;

  const char *literal() const { return needles_[0].text; }
  int otherCount() const { return count_ > 0 ? count_ - 1 : 0; }

 private:
  static constexpr int kSetMax = 4;    // line bytes one literal byte may stand for, in the vector scan
  static constexpr int kNeedleMax = 4;  // the rarest literal and the next rarest ones

  struct Needle {
    char text[kTermSize] = {};
    int length = 0;
    int anchor[2] = {0, 0};  // the two rarest places of the literal
    uint8_t set[2][kSetMax] = {};
    bool vector = false;
  };

  bool matchesAt(const Needle &n, const char *at) const;
  const char *findIn(const Needle &n, const char *begin, const char *end) const;
  const char *findPlain(const Needle &n, const char *begin, const char *end) const;
  const char *findVector(const Needle &n, const char *begin, const char *end) const;

  Needle needles_[kNeedleMax];
  int count_ = 0;
  uint8_t fold_[256] = {};  // a line byte as the matcher compares it
};
