#pragma once
#include <cstdint>

// Text tests of the file-tool layer on 8-bit code-page text. "NoCase" means ASCII A-Z only,
// unless the CaseFoldTable is named.

// Folds A-Z and the Latin-1 capitals 192-214 and 216-222 (not 215, the multiplication sign) to
// lower case; every other byte maps to itself.
struct CaseFoldTable {
  uint8_t map[256];
  CaseFoldTable();
  uint8_t operator[](uint8_t c) const { return map[c]; }
};
extern const CaseFoldTable caseFoldTable;

// A byte above it, other than 255, counts as an accent letter; 255 means none.
extern uint8_t accentThreshold;

// matchstr flags.
enum : unsigned { MATCH_CASE = 1, MATCH_ANCHOR_START = 4, MATCH_ANCHOR_END = 8 };

// Wildcard match ('*', '?', and with slashPatterns the backslash escapes) of the pattern in the
// text, controlled by the wildcards and slashPatterns fields of the live settings. Gives the start
// and length of the match (either pointer may be null).
bool matchstr(const char *text, const char *pattern, unsigned flags, int *start, int *length);

// Plain substring search; caseFlag 0 goes to findTextNoCase. index is -1 when not found.
bool findText(const char *text, const char *pattern, int caseFlag, int *index = nullptr);
// Only the first 4086 characters of each text take part.
bool findTextNoCase(const char *text, const char *pattern, int *index = nullptr);
// As findTextNoCase; a '?' in the pattern matches any one character. An empty pattern is never
// found.
bool findTextWildNoCase(const char *text, const char *pattern, int *index = nullptr);

bool beginsWith(const char *text, const char *prefix);
bool beginsWithNoCase(const char *text, const char *prefix);
bool endsWith(const char *text, const char *suffix);
bool equalsNoCase(const char *a, const char *b);
// The difference of the first differing lower-cased characters as signed bytes; 0 when equal.
int compareNoCase(const char *a, const char *b);
int compareLeadingNoCase(const char *a, const char *b, int n);
// caseFlag 1: byte comparison of at most n characters. caseFlag 0: 0 when the first n
// characters are equal ignoring case, 1 otherwise (also when either text is shorter than n).
int compareLeading(const char *a, const char *b, int n, int caseFlag);

bool isSnapfileHeader(const char *text);
bool isInterleavedAttributesHeader(const char *text);
// A trailing backslash, or with slashToo also a trailing '/'.
bool endsWithSlash(const char *text, int slashToo);
bool endsWithColon(const char *text);
const char *skipDotBackslash(const char *text);
bool isStarChar(char c);
bool isStarMask(const char *text);
bool isAllDigits(const char *text);
// Index of the first character that is neither blank nor TAB; -1 when none.
int skipBlanksIndex(const char *text);
bool isHexDigit(char c);
// 0..255 from the first two characters; -1 when either is missing or no hex digit.
int parseHexByte(const char *text);
// 0 ok; 1 a digit without partner at the end; 2 a character that is no hex digit; 3 more or
// fewer than 2 x count digits.
int hexToBytes(const char *text, uint8_t *out, int count);
bool isAlnumAccent(uint8_t c);

// The first occurrence of the pattern that lies wholly inside the block, or null.
const char *findBytes(const char *pattern, int64_t patternLength, const char *block,
                      int64_t blockLength);
// The same with both sides folded through caseFoldTable.
const char *findBytesNoCase(const char *pattern, int64_t patternLength, const char *block,
                            int64_t blockLength);
// Maps every character of the text in place through the 256-entry table.
void foldText(const uint8_t *table, char *text);
inline void foldText(const CaseFoldTable &table, char *text) { foldText(table.map, text); }
