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

  const char *literal() const { return needle_; }

 private:
  bool matchesAt(const char *at) const;
  const char *findPlain(const char *begin, const char *end) const;
  const char *findVector(const char *begin, const char *end) const;

  static constexpr int kSetMax = 4;  // line bytes one literal byte may stand for, in the vector scan

  char needle_[kTermSize] = {};
  int length_ = 0;
  uint8_t fold_[256] = {};  // a line byte as the matcher compares it
  int anchor_[2] = {0, 0};             // the two rarest places of the literal
  uint8_t set_[2][kSetMax] = {};
  bool vector_ = false;
};
