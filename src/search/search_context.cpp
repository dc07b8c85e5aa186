/*
 * Compiles a typed search mask into a list of terms and tests lines and paths against that list.
 * prepareSearch builds the two fold maps and then compiles both masks; compileSearch cuts a mask
 * at its operators and hands the pieces to storeTerm, which resolves escapes and folds them.
 * matchLine folds a line with the map it is given, notes where the columns lie and walks the terms
 * group by group. The folded line and the column bounds live in the object and the next matchLine
 * overwrites them, so two threads cannot match through one context at once.
 */
#include "search/search_context.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/char_classes.h"
#include "text/search_log.h"
#include "search/word_search.h"
#include "text/neighbours.h"

namespace {

constexpr int kStatusHoldMs = 1500;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when the NUL-terminated text begins with word.
inline bool startsWith(const char *text, const char *word) {
  // The NUL of a shorter text differs from the word's character, so the loop stops there and never
  // reads past the end of the text.
  for (; *word; text++, word++)
    if (*text != *word) return false;
  return true;
}

// The same within a text of a known length.
bool startsWithN(const char *text, int length, const char *word) {
  int n = static_cast<int>(strlen(word));
  return n <= length && memcmp(text, word, static_cast<size_t>(n)) == 0;
}

// Words that a backslash makes literal: at the start of the mask, and behind a blank inside a
// term.
const char *const kStartEscapes[] = {"NOT ", "TAB ", "LS ", "LSTART ", "LEND ", "WORD "};
const char *const kInnerEscapes[] = {"AND ", "OR ",     "NOT ",  "TAB ",
                                     "LS ",  "LSTART ", "LEND ", "WORD "};

template <size_t N>
int escapedWordLength(const char *text, int length, const char *const (&words)[N]) {
  for (const char *word : words)
    if (startsWithN(text, length, word)) return static_cast<int>(strlen(word));
  return 0;
}

// The class signature of a term as a line must carry it. A blank may stand for a line's TAB,
// which has a class of its own, so blanks require nothing.
uint32_t termSignature(const char *term) {
  uint32_t sig = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(term); *p; p++)
    if (*p != ' ') sig |= codePageClasses.classBits[*p];
  return sig;
}

}  // namespace

void SearchContext::prepareSearch(SearchExpression &find, SearchExpression &path,
                                  const char *pathMask, bool verbose) {
  // Both maps must be ready before the masks are compiled, because storeTerm folds the terms
  // through them. Paths are folded with a fixed 0 for case sensitivity, whatever the find
  // expression asks for.
  searchMap.build(find.caseSensitive, accentSensitive, punctSensitive);
  pathMap.build(0, accentSensitive, punctSensitive);
  compileSearch(find.maskText, false, find, searchMap);
  // Emptied even when there is no path mask: an expression without terms makes matchPath accept
  // every name.
  path = SearchExpression();
  if (pathMask && pathMask[0]) compileSearch(pathMask, true, path, pathMap);
  if (verbose && traceMode) {
    char description[501];
    describeSearch(find, description, sizeof description);
    searchLog("[blue] using: %s", description);
  }
}

void SearchContext::reportSearchError(const char *message, const char *rest) {
  searchLog("[error] %s", message);
  searchLog("[error] ignoring: \"%s\"", rest);
  if (statusHook) statusHook(statusOwner, message, kStatusHoldMs);
}

int SearchContext::checkColumnNumber(const char *digits) {
  int64_t value = 0;
  // At most ten digits are read, which an int64_t holds without overflow. A number above the limit
  // comes back as 0, and matchLine takes column 0 as the whole line.
  for (int i = 0; i < 10 && isDigit(digits[i]); i++) value = value * 10 + (digits[i] - '0');
  if (value <= kMaxColumns) return static_cast<int>(value);
  char message[100];
  snprintf(message, sizeof message, "column number %lld is above the limit of %d columns",
           static_cast<long long>(value), kMaxColumns);
  searchLog("[error] %s", message);
  if (statusHook) statusHook(statusOwner, message, kStatusHoldMs);
  return 0;
}

void SearchContext::storeTerm(const char *text, int length, bool atMaskStart, uint8_t kind,
                              uint8_t column, uint8_t anchor, SearchExpression &expr,
                              const FoldMap &fold) {
  // Empty pieces are dropped here, so a '*' at the very start or end of a mask adds no term.
  if (length <= 0 || expr.termCount >= static_cast<uint32_t>(kMaxTerms)) return;
  char *out = expr.terms[expr.termCount];
  int o = 0;
  if (!allowops) {
    o = length < kTermMax ? length : kTermMax;
    memcpy(out, text, static_cast<size_t>(o));
  } else {
    // One pass, so that text made literal by an escape is not read again as TAB.
    int i = 0;
    if (atMaskStart && text[0] == '\\' && escapedWordLength(text + 1, length - 1, kStartEscapes)) {
      // Only the backslash is skipped; the word behind it is then copied as text, so "\NOT x" is
      // stored as "NOT x".
      i = 1;
    } else if (startsWithN(text, length, "TAB ")) {
      out[o++] = '\t';
      i = 4;
    }
    while (i < length && o < kTermMax) {
      char c = text[i];
      int word;
      if (c == ' ' && i + 1 < length && text[i + 1] == '\\' &&
          (word = escapedWordLength(text + i + 2, length - i - 2, kInnerEscapes)) > 0) {
        // The blank and the word stay, the word's own blank is read on as usual.
        out[o++] = ' ';
        for (int w = 0; w < word - 1 && o < kTermMax; w++) out[o++] = text[i + 2 + w];
        // Moves on to the word's own blank, which may open another escape or a " TAB ". In "a \AND
        // b" the blank is at 1 and word is 4, so i becomes 1 + 2 + 3 = 6, the blank before b, and
        // the term ends up as "a AND b".
        i += 2 + word - 1;
      } else if (c == '*' && i + 1 < length && text[i + 1] == '*') {
        out[o++] = '*';
        i += 2;
      } else if (c == ' ' && startsWithN(text + i, length - i, " TAB ")) {
        // Both blanks around the word go with it: "a TAB b" becomes a, one TAB character, b.
        out[o++] = '\t';
        i += 5;
      } else {
        out[o++] = c;
        i++;
      }
    }
  }
  out[o] = '\0';
  // One term with a TAB sets this for the whole expression; matchLine then keeps a line's TABs
  // instead of turning them into blanks.
  if (memchr(out, '\t', static_cast<size_t>(o))) expr.hasTab = 1;
  fold.apply(out);
  uint32_t n = expr.termCount++;
  expr.termKinds[n] = kind;
  expr.termColumns[n] = column;
  expr.termAnchors[n] = anchor;
  // Behind a NOT, an AND term belongs to the excluded group ("NOT x*y") and is not required.
  if ((kind & TERM_KIND_BITS) == TERM_AND && !(expr.kindSet & (1u << TERM_NOT)))
    expr.signature |= termSignature(out);
  expr.kindSet |= 1u << (kind & TERM_KIND_BITS);
}

namespace {

// What an operator found in a mask makes of the next term.
struct Operator {
  bool found = false;         // an operator, which a position word may follow
  bool positionWord = false;  // LS, LSTART, LEND or WORD at the mask start
  bool setsNot = false;
  bool skipStar = false;    // a single '*' right behind it goes too
  bool keepKind = false;    // "COL2" behind another operator keeps that one's meaning
  bool keepColumn = false;  // the piece behind '*' stays in this term's column
  bool wildcardsOff = false;
  bool hasColumn = false;
  char digits[11] = {};
  uint8_t anchor = 0;
  uint8_t kind = TERM_AND;
  int skip = 0;
  // -1 means that no NEAR was seen, which keeps it apart from a typed distance of 0.
  int64_t nearDistance = -1;
  const char *error = nullptr;
};

// The column part of "COL2 ", "COL12START ", "COL3FULL " behind "COL": its length with the
// blank, or 0 when the text is no column number.
int parseColumnSpec(const char *text, Operator &op) {
  int n = 0;
  while (n < 10 && isDigit(text[n])) n++;
  if (n == 0) return 0;
  int k = n;
  uint8_t anchor = ANCHOR_CONTAINS;
  if (startsWith(text + k, "START")) {
    anchor = ANCHOR_START;
    k += 5;
  } else if (startsWith(text + k, "END")) {
    anchor = ANCHOR_END;
    k += 3;
  } else if (startsWith(text + k, "FULL")) {
    anchor = ANCHOR_FULL;
    k += 4;
  }
  // op is filled only behind this test, so a failed parse leaves it untouched for the operator
  // tests that follow. "12START " gives n = 2 and k = 7 and returns 8; an eleventh digit fails
  // here because it is not a blank.
  if (text[k] != ' ') return 0;
  memcpy(op.digits, text, static_cast<size_t>(n));
  op.digits[n] = '\0';
  op.anchor = anchor;
  op.hasColumn = true;
  return k + 1;
}

// Tests for an operator word at p, in the order that decides between overlapping words. The
// wildcard '*' is handled by the caller.
bool findOperatorWord(const char *p, bool atStart, bool notSeen, bool pathMode, Operator &op) {
  int spec = 0;
  if (p[0] == ' ') {
    // The longer words must come first: if " AND " were tested before " AND NOT ", "a AND NOT b"
    // would look for the literal text "NOT b".
    if (startsWith(p, " AND NOT ")) {
      op.kind = TERM_NOT;
      op.skip = 9;
      op.setsNot = op.skipStar = true;
    } else if (startsWith(p, " OR NOT ")) {
      op.kind = TERM_NOT;
      op.skip = 8;
      op.setsNot = op.skipStar = true;
    } else if (startsWith(p, " AND ")) {
      if (notSeen) op.error = "AND after NOT is not allowed in search";
      // In a path mask AND means the same as OR, so "src AND lib" selects the paths that hold
      // either one.
      op.kind = pathMode ? TERM_OR : TERM_AND;
      op.skip = 5;
    } else if (startsWith(p, " OR ")) {
      if (notSeen) op.error = "OR after NOT is not allowed in search";
      op.kind = TERM_OR;
      op.skip = 4;
      op.skipStar = true;
    } else if (startsWith(p, " ALT ")) {
      if (notSeen) op.error = "ALT after NOT is not allowed in search";
      op.kind = TERM_OR;
      op.skip = 5;
      op.skipStar = true;
    } else if (startsWith(p, " NEAR")) {
      int d = 0;
      while (d < 10 && isDigit(p[5 + d])) d++;
      if (p[5 + d] != ' ') return false;  // then it is plain text
      if (notSeen) op.error = "NEAR after NOT is not allowed in search";
      int64_t distance = 0;
      for (int i = 0; i < d; i++) distance = distance * 10 + (p[5 + i] - '0');
      op.nearDistance = d == 0 ? kDefaultNearDistance : distance;
      // Stored as an OR term, so matchLine accepts a line that holds either side and does not
      // check the distance itself. " NEAR5 " has d = 1 and skips 7 characters; " NEARBY " was
      // already turned away as plain text.
      op.kind = TERM_OR;
      op.skip = 6 + d;
    } else if (startsWith(p, " NOT COL") && (spec = parseColumnSpec(p + 8, op))) {
      op.kind = TERM_NOT;
      op.setsNot = true;
      op.skip = 8 + spec;
    } else if (!atStart && startsWith(p, " COL") && (spec = parseColumnSpec(p + 4, op))) {
      if (notSeen) op.error = "this combination is not supported.";
      op.skip = 4 + spec;
    } else if (startsWith(p, " NOT ")) {
      op.kind = TERM_NOT;
      op.skip = 5;
      op.setsNot = op.skipStar = true;
    } else {
      return false;
    }
    op.found = true;
    return true;
  }
  if (atStart) {
    if (startsWith(p, "COL") && (spec = parseColumnSpec(p + 3, op))) {
      op.skip = 3 + spec;
      op.found = true;
    } else if (startsWith(p, "NOT COL") && (spec = parseColumnSpec(p + 7, op))) {
      op.kind = TERM_NOT;
      op.setsNot = true;
      op.skip = 7 + spec;
      op.found = true;
    } else if (startsWith(p, "LSTART ") || startsWith(p, "LS ")) {
      op.kind = TERM_AND | TERM_LINE_START;
      op.skip = p[2] == ' ' ? 3 : 7;
      // found stays false, so compileSearch does not look for a second position word behind this
      // one.
      op.positionWord = true;
    } else if (startsWith(p, "LEND ")) {
      op.kind = TERM_AND | TERM_LINE_END;
      op.skip = 5;
      op.positionWord = true;
    } else if (startsWith(p, "WORD ")) {
      op.kind = TERM_AND | TERM_WHOLE_WORD;
      op.skip = 5;
      op.positionWord = op.wildcardsOff = true;
    } else if (startsWith(p, "NOT ")) {
      op.kind = TERM_NOT;
      op.skip = 4;
      op.setsNot = true;
      op.found = true;
    }
    return op.found || op.positionWord;
  }
  // "a AND COL2 b": right behind the blank of another operator.
  if (p[0] == 'C' && p[-1] == ' ' && startsWith(p, "COL") && (spec = parseColumnSpec(p + 3, op))) {
    if (notSeen) op.error = "this combination is not supported.";
    // In "a OR COL2 b" the OR was consumed in the pass before; keeping its kind makes b an OR term
    // in column 2 instead of an AND term.
    op.keepKind = true;
    op.skip = 3 + spec;
    op.found = true;
    return true;
  }
  return false;
}

}  // namespace

void SearchContext::compileSearch(const char *mask, bool pathMode, SearchExpression &expr,
                                  const FoldMap &fold) {
  // Copied before clearCompiled resets the expression, since the mask may be that expression's own
  // maskText. Characters beyond kMaskCopyMax are ignored.
  size_t maskLength = strnlen(mask, kMaskCopyMax);
  memcpy(maskCopy_, mask, maskLength);
  maskCopy_[maskLength] = '\0';
  expr.clearCompiled();
  resetWordSearchReports();
  const char *const start = maskCopy_;

  if (!allowops) {
    storeTerm(start, static_cast<int>(maskLength), true, TERM_AND, 0, 0, expr, fold);
  } else {
    const char *term = start;
    uint8_t kind = TERM_AND, column = 0, anchor = 0;
    bool wildcards = true;
    bool notSeen = false;
    // Each pass stores the text up to the next operator with the kind, column and anchor that the
    // previous operator set, then derives those for the following term. "foo*bar OR COL2END x"
    // stores foo and bar as AND terms; the next pass finds COL2END at once, stores nothing and
    // keeps the OR; the last one stores x as OR, column 2, anchored at the end.
    while (*term) {
      if (expr.termCount >= static_cast<uint32_t>(kMaxTerms)) {
        searchLog("[error] too many operators in search expression");
        searchLog("[error] ignoring: \"%s\"", term);
        break;
      }
      Operator op;
      const char *p = term;
      for (; *p; p++) {
        // Behind WORD a '*' is ordinary text. Elsewhere a pair is stepped over as a whole, so
        // "a***b" is a literal star followed by a wildcard.
        if (wildcards && p[0] == '*') {
          if (p[1] == '*') {  // a literal star, made one when the term is stored
            p++;
            continue;
          }
          // The two sides of '*' become AND terms. The right one keeps the column but neither the
          // anchor nor a position word: in "LS a*b" only a is tied to the line start.
          op.keepColumn = op.found = true;
          op.skip = 1;
          break;
        }
        if (findOperatorWord(p, p == start, notSeen, pathMode, op)) break;
      }

      // Stored before the error is looked at, so the term in front of a refused operator still
      // counts: "a NOT b AND c" searches for a without b and reports " AND c" as ignored.
      storeTerm(term, static_cast<int>(p - term), term == start, kind, column, anchor, expr, fold);
      if (op.error) {
        reportSearchError(op.error, p);
        break;
      }
      if (!op.found && !op.positionWord) break;  // the end of the mask

      uint8_t nextKind = op.keepKind ? kind : op.kind;
      uint8_t nextColumn = op.keepColumn ? column : 0;
      uint8_t nextAnchor = 0;
      if (op.setsNot) notSeen = true;
      if (op.nearDistance >= 0)
        expr.nearDistance =
            static_cast<int32_t>(op.nearDistance > INT32_MAX ? INT32_MAX : op.nearDistance);
      if (op.hasColumn) {
        expr.hasColumn = 1;
        nextColumn = static_cast<uint8_t>(checkColumnNumber(op.digits));
        nextAnchor = op.anchor;
      }
      const char *q = p + op.skip;
      // Left in place, the star in "a OR *b" would be read as an operator of its own and turn the
      // OR into an AND. A double star stays, being literal text.
      if (op.skipStar && q[0] == '*' && q[1] != '*') q++;
      if (op.found) {
        // One position word may follow an operator.
        wildcards = true;
        if (startsWith(q, "LSTART ")) {
          nextKind |= TERM_LINE_START;
          q += 7;
        } else if (startsWith(q, "LS ")) {
          nextKind |= TERM_LINE_START;
          q += 3;
        } else if (startsWith(q, "LEND ")) {
          nextKind |= TERM_LINE_END;
          q += 5;
        } else if (startsWith(q, "WORD ")) {
          nextKind |= TERM_WHOLE_WORD;
          q += 5;
          wildcards = false;
        }
      } else if (op.wildcardsOff) {
        wildcards = false;
      }
      term = q;
      kind = nextKind;
      column = nextColumn;
      anchor = nextAnchor;
    }
  }

  // The signature test is sound only when every term is required or excluded.
  if (expr.kindSet & (1u << TERM_OR)) {
    expr.useSignature = 0;
    expr.signature = 0;
  } else {
    expr.useSignature = 1;
  }
}

uint8_t SearchContext::matchPath(const char *name, const SearchExpression &path) {
  // The flag word 0 passed below carries no class bits, which switches off matchLine's signature
  // test for paths.
  if (path.termCount == 0) return 1;
  return matchLine(name, 0, path, pathMap, nullptr, nullptr, 0);
}

// Takes bounds within the folded line and returns the hit as an offset in that line, not in the
// column, or -1. For a column at 5 to 8 holding "abc", the term "bc" anchored at the end gives 8 -
// 2 = 6.
int SearchContext::matchColumn(const char *folded, const char *term, int columnStart, int columnEnd,
                               int anchor) {
  if (columnStart < 0 || columnEnd > foldedLength_ || columnStart > columnEnd) {
    searchLog("[error] int. #212220732");
    return -1;
  }
  const char *column = folded + columnStart;
  int length = columnEnd - columnStart;
  int termLength = static_cast<int>(strlen(term));
  switch (anchor) {
    case ANCHOR_FULL:
      return termLength == length && memcmp(column, term, static_cast<size_t>(length)) == 0
                 ? columnStart
                 : -1;
    case ANCHOR_START:
      return termLength <= length && memcmp(column, term, static_cast<size_t>(termLength)) == 0
                 ? columnStart
                 : -1;
    case ANCHOR_END:
      return termLength <= length && memcmp(column + length - termLength, term,
                                            static_cast<size_t>(termLength)) == 0
                 ? columnEnd - termLength
                 : -1;
    default: {
      if (length >= static_cast<int>(sizeof(columnText_))) {
        // The copy for the contains test needs room for its terminator.
        searchLog("[error] int. #212220732");
        return -1;
      }
      // strstr needs a NUL at the column's end; searching the line itself could find a hit that
      // runs into a later column.
      memcpy(columnText_, column, static_cast<size_t>(length));
      columnText_[length] = '\0';
      const char *hit = strstr(columnText_, term);
      return hit ? columnStart + static_cast<int>(hit - columnText_) : -1;
    }
  }
}

// Returns 1 on a match. The hit runs from the first to the furthest place of the terms found, and
// either output pointer may be null. A match that rests only on a leading NOT has no hit and
// leaves both outputs unwritten. Only the first kLineFoldMax bytes of the line are looked at.
uint8_t SearchContext::matchLine(const char *line, uint32_t flagWord, const SearchExpression &expr,
                                 const FoldMap &fold, int *hitOffset, int *hitLength,
                                 int startOffset) {
  // A line that lacks a class of a required term cannot hold that term.
  if (expr.useSignature && (flagWord & 0xFFFFFF00u) &&
      (flagWord & expr.signature) != expr.signature)
    return 0;

  // Fold the line and find its TAB-separated columns in one pass.
  const unsigned char *src = reinterpret_cast<const unsigned char *>(line);
  unsigned char *dst = reinterpret_cast<unsigned char *>(foldedLine_);
  const uint8_t *map = fold.map;
  // When no term holds a TAB, a blank in a term also matches a TAB in the line. The columns are
  // still cut at the source's TABs.
  const unsigned char tabAs = expr.hasTab ? '\t' : ' ';
  int column = 1;
  columnStart_[1] = 0;
  int n = 0;
  for (; n < kLineFoldMax; n++) {
    unsigned char c = src[n];
    if (c == '\t') {
      dst[n] = tabAs;
      // Beyond kMaxColumns the folding goes on but no more bounds are written. For "ab", TAB,
      // "cde" column 1 is 0 to 2 and column 2 is 3 to 6.
      if (column <= kMaxColumns) {
        columnEnd_[column] = n;
        if (++column <= kMaxColumns) columnStart_[column] = n + 1;
      }
    } else if (c == 0) {
      break;
    } else {
      dst[n] = map[c];
    }
  }
  dst[n] = '\0';
  foldedLength_ = n;
  if (column <= kMaxColumns) {
    int end = n;
    // The line-end blank of the text store belongs to no column.
    if (end > columnStart_[column] && src[n - 1] == ' ') end--;
    columnEnd_[column] = end;
    columnCount_ = column;
  } else {
    columnCount_ = kMaxColumns;
  }

  const uint32_t count = expr.termCount < static_cast<uint32_t>(kTermSlots)
                             ? expr.termCount
                             : static_cast<uint32_t>(kTermSlots);
  const bool onlyAnd = (expr.kindSet & ((1u << TERM_OR) | (1u << TERM_NOT))) == 0;
  bool satisfied = false, notSeen = false, firstIsNot = false;
  int spanStart = -1, furthest = -1;
  int sequence = startOffset;  // where the next AND piece is looked for with searchseq
  // A mask that begins with NOT matches unless an excluded group is found, so it starts out
  // satisfied.
  if (count > 0 && (expr.termKinds[0] & TERM_KIND_BITS) == TERM_NOT) firstIsNot = satisfied = true;

  for (uint32_t i = 0; i < count; i++) {
    const uint8_t kind = expr.termKinds[i];
    const int joint = kind & TERM_KIND_BITS;
    if (joint == TERM_OR && satisfied) continue;
    if (joint < TERM_AND || joint > TERM_NOT) {
      searchLog("[error] int. error #950, %lu @%lu", static_cast<unsigned long>(kind),
                static_cast<unsigned long>(i));
      return 0;
    }
    const char *term = expr.terms[i];
    const int termColumn = expr.termColumns[i];
    const bool wholeLine = termColumn == 0 || termColumn > kMaxColumns;
    int pos = -1;
    int length = 0;
    if (kind & (TERM_LINE_START | TERM_LINE_END)) {
      // A search resumed further along the line cannot meet a line-start or line-end term again,
      // so these miss for any other offset.
      if (startOffset == 0) {
        length = static_cast<int>(strlen(term));
        if (kind & TERM_LINE_START) {
          if (length <= n && memcmp(foldedLine_, term, static_cast<size_t>(length)) == 0) pos = 0;
        } else {
          int end = n;
          if (!fastLoad && end > 0 && foldedLine_[end - 1] == ' ') end--;
          if (length <= end &&
              memcmp(foldedLine_ + end - length, term, static_cast<size_t>(length)) == 0)
            pos = end - length;
        }
      }
    } else if (!wholeLine) {
      // A column that the line does not have, or an empty one, counts as a miss.
      if (termColumn <= columnCount_) {
        int width = columnEnd_[termColumn] - columnStart_[termColumn];
        if (width >= 1 && width < kLineFoldMax) {
          pos = matchColumn(foldedLine_, term, columnStart_[termColumn], columnEnd_[termColumn],
                            expr.termAnchors[i]);
          length = static_cast<int>(strlen(term));
        }
      }
    } else {
      // With searchseq an AND piece must follow the end of the piece before it: "a*b" fails on "b
      // a", because a ends at 3 and nothing is left. Without searchseq the order is free and the
      // same line matches from 0 with length 3.
      int from = joint == TERM_AND && searchseq ? sequence : startOffset;
      if (from < startOffset) from = startOffset;
      if (from < n) {
        pos = findTerm((kind & TERM_WHOLE_WORD) != 0, foldedLine_ + from, term, &length);
        if (pos >= 0) pos += from;
      }
    }
    if (joint == TERM_NOT) notSeen = true;

    if (pos < 0) {
      // Hits of a group that then failed must not widen the span of a later group.
      if (!satisfied) spanStart = furthest = -1;
      if (onlyAnd) return 0;
      // The rest of this AND group cannot make up for the miss.
      while (i + 1 < count && (expr.termKinds[i + 1] & TERM_KIND_BITS) == TERM_AND) i++;
      continue;
    }

    const bool wasSatisfied = satisfied;
    // A miss skips the rest of its group, so reaching a group's last term with a hit means that
    // the whole group was found. Behind a NOT that is an excluded group, and the line is refused:
    // "a NOT b*c" drops a line only when it holds b and c.
    if (i + 1 == count || (expr.termKinds[i + 1] & TERM_KIND_BITS) != TERM_AND) {
      satisfied = true;
      if (notSeen) return 0;
    }
    const int end = pos + length;
    // Once a group has matched, later hits no longer change the span, except with a NEAR distance
    // above 0, where they do.
    if (expr.nearDistance > 0 || (!wasSatisfied && joint != TERM_NOT)) {
      const bool recorded = spanStart >= 0;
      if (!recorded || pos < spanStart) spanStart = pos;
      if (searchseq && wholeLine && recorded && pos < furthest) return 0;
      if (end > furthest) {
        furthest = end;
        sequence = end;
      }
    } else if (pos >= startOffset) {
      sequence = end;
    }
  }

  // Without a recorded hit only a leading NOT can still make the line a match.
  if (spanStart < 0) return satisfied && firstIsNot ? 1 : 0;
  if (hitOffset) *hitOffset = spanStart;
  // For "ab*cd" on "xabyycd" the hits are 1 to 3 and 5 to 7, which gives offset 1 and length 6.
  if (hitLength) *hitLength = furthest - spanStart;
  return satisfied ? 1 : 0;
}
