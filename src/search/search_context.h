#pragma once
#include <cstdint>

#include "search/fold_map.h"
#include "search/search_expression.h"

// Called to keep a message in a view's status line for holdMs milliseconds.
using SearchStatusFn = void (*)(void *owner, const char *text, int holdMs);

constexpr int kLineFoldMax = 4096;  // characters of a line that take part in a match
constexpr int kMaskCopyMax = 4095;

// The search state a text view owns: its switches, its two fold maps and the working storage
// of the parser and the matcher. Nothing here allocates, and one context must not be used
// re-entrantly (the matcher keeps the folded line in it).
class SearchContext {
 public:
  // Switches copied from the settings when the view is made, toggled by the view.
  uint8_t allowops = 1;         // operators and wildcards
  uint8_t searchseq = 1;        // pieces of a line must appear in order
  uint8_t accentSensitive = 1;  // accentsearch
  uint8_t punctSensitive = 1;   // punctsearch
  // Text loaded in fast-load mode carries no line-end blank.
  uint8_t fastLoad = 0;

  FoldMap searchMap;
  FoldMap pathMap;

  // Where the view shows reported errors; none in tools and tests.
  SearchStatusFn statusHook = nullptr;
  void *statusOwner = nullptr;

  // Rebuilds both fold maps from the switches, compiles the find mask (find.maskText) and, when
  // pathMask is not empty, the path mask into the cleared path expression. verbose, while the
  // trace switch is on, logs the compiled find expression.
  void prepareSearch(SearchExpression &find, SearchExpression &path, const char *pathMask,
                     bool verbose);

  // Parses the mask into the expression; in path mode " AND " means OR. An error is logged and
  // ends the parse; the terms read before it stay.
  void compileSearch(const char *mask, bool pathMode, SearchExpression &expr, const FoldMap &fold);

  // 1 when the line matches. flagWord is the line's per-line word (0 when unknown: no
  // signature test). Further hits are found from startOffset on; the hit offset counts from the
  // line start. hitOffset and hitLength may be null and are written only for a hit span.
  uint8_t matchLine(const char *line, uint32_t flagWord, const SearchExpression &expr,
                    const FoldMap &fold, int *hitOffset, int *hitLength, int startOffset);

  // 1 when a file name passes the path expression (always, when it has no terms).
  uint8_t matchPath(const char *name, const SearchExpression &path);

  // Logs the message and the part of the mask that is ignored, and shows the message.
  void reportSearchError(const char *message, const char *rest);

  // The column number of up to 10 digits, or 0 (after a message) when above the column limit.
  int checkColumnNumber(const char *digits);

  // Position of the term in the column [columnStart, columnEnd) of the folded line under the
  // anchor, or -1.
  int matchColumn(const char *folded, const char *term, int columnStart, int columnEnd, int anchor);

 private:
  void storeTerm(const char *text, int length, bool atMaskStart, uint8_t kind, uint8_t column,
                 uint8_t anchor, SearchExpression &expr, const FoldMap &fold);

  char maskCopy_[kMaskCopyMax + 1];
  char foldedLine_[kLineFoldMax + 10];
  int foldedLength_ = 0;
  int columnStart_[kMaxColumns + 1];
  int columnEnd_[kMaxColumns + 1];
  int columnCount_ = 0;
  char columnText_[kLineFoldMax];
};
