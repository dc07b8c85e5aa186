#pragma once

// Term search in a folded line. A whole-word pattern may hold '*' wildcards that stand for word
// characters inside one word ("WORD get*Name"); word characters are those of wordCharTable.

// A whole-word pattern with a longer piece, or with more stars, fails with a logged message.
constexpr int kWildcardMaxPiece = 90;
constexpr int kWildcardMaxDepth = 20;

// Position of the term in the text, or -1; the hit's length goes to outLength. Without the
// whole-word flag a plain substring search.
int findTerm(bool wholeWord, const char *text, const char *term, int *outLength);

// The first word start of the text at which the pattern matches a whole word, or -1.
int findWildcardWord(const char *text, const char *pattern, int *outLength);

// Matches the pattern's pieces from a word start (depth 0) or, deeper, from behind the previous
// piece; furthestEnd moves to the end of the furthest piece matched.
bool matchWildcardWord(const char *position, const char *pattern, const char **furthestEnd,
                       int depth);

// A compile calls this so that a faulty pattern is reported once per search, not once per line.
void resetWordSearchReports();
