/*
 * Finds a term in a text, either as a plain substring or as a whole word with wildcards. For whole
 * words, findWildcardWord walks the word starts and has matchWildcardWord test each one, which
 * calls itself once per star. Two flags per thread hold each limit message back after its first
 * appearance until resetWordSearchReports clears them.
 */
#include "search/word_search.h"

#include <cstring>

#include "text/char_classes.h"
#include "text/search_log.h"

namespace {

constexpr int kMaxPiece = kWildcardMaxPiece;
constexpr int kMaxDepth = kWildcardMaxDepth;

// GUI thread only, like the matcher.
thread_local bool depthReported = false;
thread_local bool pieceReported = false;

inline bool isWord(char c) { return wordCharTable.has(static_cast<unsigned char>(c)); }

}  // namespace

void resetWordSearchReports() {
  depthReported = false;
  pieceReported = false;
}

int findTerm(bool wholeWord, const char *text, const char *term, int *outLength) {
  if (wholeWord) return findWildcardWord(text, term, outLength);
  const char *hit = strstr(text, term);
  if (!hit) return -1;
  if (outLength) *outLength = static_cast<int>(strlen(term));
  return static_cast<int>(hit - text);
}

int findWildcardWord(const char *text, const char *pattern, int *outLength) {
  // Every match starts with the first piece, so the scan can begin where it first occurs; a
  // text that lacks it cannot match.
  const char *star = strchr(pattern, '*');
  const char *p = text;
  if (!star) {
    p = strstr(text, pattern);
    // A pattern that begins with a star has no first piece to look for, so the scan starts at the
    // beginning of the text.
    if (!p) return -1;
  } else if (star > pattern && star - pattern <= kMaxPiece) {
    char first[kMaxPiece + 1];
    size_t firstLen = static_cast<size_t>(star - pattern);
    memcpy(first, pattern, firstLen);
    first[firstLen] = '\0';
    p = strstr(text, first);
    if (!p) return -1;
  }
  for (; *p; p++) {
    // Only a word character with no word character before it starts a word; the test for the
    // text's start keeps p[-1] inside the text.
    if (!isWord(*p) || (p != text && isWord(p[-1]))) continue;
    const char *furthest = p;
    // For "get*Name" in "x getFirstName" the match starts at 2 and ends at 14, so the result is 2
    // with length 12.
    if (matchWildcardWord(p, pattern, &furthest, 0)) {
      if (outLength) *outLength = static_cast<int>(furthest - p);
      return static_cast<int>(p - text);
    }
  }
  return -1;
}

bool matchWildcardWord(const char *position, const char *pattern, const char **furthestEnd,
                       int depth) {
  if (depth > kMaxDepth) {
    if (!depthReported) searchLog("[error] too many elements in search expression");
    depthReported = true;
    return false;
  }
  const char *star = strchr(pattern, '*');
  size_t len = star ? static_cast<size_t>(star - pattern) : strlen(pattern);
  if (len > static_cast<size_t>(kMaxPiece)) {
    if (!pieceReported) searchLog("[error] int. #219191851");
    pieceReported = true;
    return false;
  }
  bool last = star == nullptr;
  const char *at = position;
  if (depth == 0) {
    if (strncmp(at, pattern, len) != 0) return false;
    if (last && isWord(at[len])) return false;
  } else {
    // The next piece may follow only across word characters; the last one must end the word.
    for (;; at++) {
      // In "getNameName" the pattern "get*Name" passes over the first "Name", because a word
      // character follows it, and takes the second. After a trailing star the last piece is empty
      // and matches where the word ends.
      if (strncmp(at, pattern, len) == 0 && (!last || !isWord(at[len]))) break;
      if (!isWord(*at)) return false;
    }
  }
  const char *end = at + len;
  if (end > *furthestEnd) *furthestEnd = end;
  if (last) return true;
  return matchWildcardWord(end, star + 1, furthestEnd, depth + 1);
}
