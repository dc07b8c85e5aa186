#pragma once
#include <cstdint>
#include <vector>

#include "search/fold_map.h"
#include "search/search_expression.h"

// Whether the matcher may log while it tests a line of the expression: a term kind it does not
// know, a wildcard word beyond its limits.
bool matcherMayReport(const SearchExpression &expr);

// The literals a line must hold to match a find expression, looked for over a whole run of lines
// at once in the line bytes as they are, through the fold the matcher applies. A line can only
// match when it holds every literal of one of the expression's branches (its groups of terms
// joined by AND, the excluding ones left out), so only the lines that hold them need the full
// matcher.
class LiteralScan {
 public:
  // Picks the rarest literals of each branch; false when a branch requires none (a leading NOT,
  // a wildcard word of stars only) or when skipping lines could change what the matcher logs.
  bool prepare(const SearchExpression &expr, const FoldMap &fold);

  // The first place in [begin, end) where the scanned literal of some branch starts, or null.
  // Every branch's literal is looked for in the same pass.
  const char *find(const char *begin, const char *end) const;
  // Whether the line [begin, end), found by find, holds every literal that some branch requires
  // (a few of them: a line that passes may still fail the matcher).
  bool holdsTheOthers(const char *begin, const char *end) const;
  // Whether holdsTheOthers can tell more than find already did.
  bool checksLines() const { return checksLines_; }

  const char *literal() const { return branches_.empty() ? "" : branches_[0].needles[0].text; }
  int branchCount() const { return static_cast<int>(branches_.size()); }

 private:
  static constexpr int kSetMax = 4;     // line bytes one literal byte may stand for, in the vector scan
  static constexpr int kNeedleMax = 4;  // literals of one branch: the rarest and the next rarest ones

  struct Needle {
    char text[kTermSize] = {};
    int length = 0;
    int anchor[2] = {0, 0};  // the two rarest places of the literal
    uint8_t set[2][kSetMax] = {};
    bool vector = false;
  };
  struct Branch {
    Needle needles[kNeedleMax];
    int count = 0;
  };

  bool matchesAt(const Needle &n, const char *at) const;
  const char *findIn(const Needle &n, const char *begin, const char *end) const;
  const char *findPlain(const Needle &n, const char *begin, const char *end) const;
  const char *findVector(const Needle &n, const char *begin, const char *end) const;
  const char *findAnyPlain(const char *begin, const char *end) const;
  const char *findAnyVector(const char *begin, const char *end) const;

  std::vector<Branch> branches_;
  bool checksLines_ = false;
  bool allVector_ = false;
  int shortest_ = 0, longest_ = 0;  // of the scanned literals
  uint8_t fold_[256] = {};          // a line byte as the matcher compares it
};
