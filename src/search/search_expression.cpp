/*
 * Empties the compiled part of a search expression, and writes a compiled one out as bounded,
 * terminated text without changing it.
 */
#include "search/search_expression.h"

#include <cstdio>
#include <cstring>

void SearchExpression::clearCompiled() {
  useSignature = 0;
  hasTab = 0;
  hasColumn = 0;
  nearDistance = 0;
  memset(terms, 0, sizeof terms);
  memset(termKinds, 0, sizeof termKinds);
  memset(termColumns, 0, sizeof termColumns);
  memset(termAnchors, 0, sizeof termAnchors);
  termCount = 0;
  kindSet = 0;
  // Left over, the old terms' classes would reject lines that hold only the new ones.
  signature = 0;
}

void describeSearch(const SearchExpression &expr, char *buffer, int size) {
  const int kLimit = 500;
  if (size <= 0) return;
  // One byte stays free for the terminator: size 100 gives limit 99, size 1000 gives 500.
  int limit = size - 1 < kLimit ? size - 1 : kLimit;
  buffer[0] = '\0';
  int len = 0;
  static const char *const kindNames[] = {"", "AND", "OR", "NOT"};
  static const char *const anchorWords[] = {"", "START", "END", "FULL"};
  for (uint32_t i = 0; i < expr.termCount && i < static_cast<uint32_t>(kTermSlots); i++) {
    if (limit - len < 10) break;
    // The position bits are masked off first, so 0x81 reads as 1, AND.
    int kind = expr.termKinds[i] & TERM_KIND_BITS;
    const char *kindName = kind <= 3 ? kindNames[kind] : "";
    char column[40] = "";
    if (expr.termColumns[i]) {
      int anchor = expr.termAnchors[i];
      snprintf(column, sizeof column, "COL%d%s ", expr.termColumns[i],
               anchor <= 3 ? anchorWords[anchor] : "");
    }
    int n = snprintf(buffer + len, static_cast<size_t>(limit - len + 1), "%s %s\"%s\" ", kindName,
                     column, expr.terms[i]);
    if (n < 0) break;
    len += n;
    // snprintf returns the length it wanted, not what it wrote, so len can pass limit; pulling it
    // back keeps the final terminator inside the buffer.
    if (len >= limit) {
      len = limit;
      break;
    }
  }
  buffer[len] = '\0';
}
