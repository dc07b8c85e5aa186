/*
 * Searches and compares texts, with and without case, and decodes hex digits. matchstr is the
 * core: it turns the pattern into items, places the parts between stars from left to right, and
 * starts again further right when an attempt fails; with wildcards off it hands over to
 * matchLiteral. The simpler text searches without case work on lowered copies in per-thread
 * buffers, so they report positions, not pointers. Case folding comes in two kinds: lowerAscii
 * changes A to Z only, while caseFoldTable also folds some bytes above 127 for the block search.
 */
#include "base/text_match.h"

#include <cstring>
#include <vector>

#include "base/messages.h"
#include "base/tool_settings.h"

CaseFoldTable::CaseFoldTable() {
  for (int c = 0; c < 256; c++) {
    // Bytes 192 to 214 and 216 to 222 also move up by 32, so 196 becomes 228; 215 keeps its value.
    // Functions built on lowerAscii treat 196 and 228 as different.
    bool capital = (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 214) || (c >= 216 && c <= 222);
    map[c] = static_cast<uint8_t>(capital ? c + 32 : c);
  }
}

const CaseFoldTable caseFoldTable;
// At 255 no byte lies above the threshold, so isAlnumAccent accepts just ASCII letters and digits
// until this is lowered.
uint8_t accentThreshold = 255;

namespace {

inline uint8_t lowerAscii(uint8_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The no-case searches see at most this many characters of text and pattern; the rest is cut off.
constexpr int kNoCaseMax = 4086;
// Both threads search; each keeps its own working copies.
thread_local char noCaseText[kNoCaseMax + 1];
thread_local char noCasePattern[kNoCaseMax + 1];

void lowerCopy(char *dst, const char *src) {
  int i = 0;
  for (; i < kNoCaseMax && src[i]; i++) dst[i] = static_cast<char>(lowerAscii(src[i]));
  dst[i] = '\0';
}

// One pattern item of matchstr: a star, a question mark or a literal byte.
enum ItemKind : uint8_t { ITEM_STAR, ITEM_ANY, ITEM_LITERAL };
// An escaped star becomes a literal whose ch is '*', so the code must tell items apart by kind,
// not by ch.
struct Item {
  ItemKind kind;
  uint8_t ch;   // the literal byte; the shown character for stars and question marks
  int index;    // where the item starts in the pattern, for the traces
};

thread_local std::vector<Item> patternItems;
// Per pattern item that starts a part: where an earlier attempt placed the part (-2: it was not
// found), -1 while no attempt has reached it.
thread_local std::vector<int> partPlaced;
// A longer run without stars is searched by its first 500 items; the items after them must then
// match directly behind.
constexpr int kPartMax = 500;

// With escapes, a*\x41? becomes the literal a, a star, the literal A and a question mark. A
// backslash at the very end has nothing to escape and stays a literal.
void parsePattern(const char *pattern, bool escapes, std::vector<Item> &items) {
  items.clear();
  for (int i = 0; pattern[i];) {
    int start = i;
    uint8_t c = static_cast<uint8_t>(pattern[i]);
    if (c == '*') {
      items.push_back({ITEM_STAR, c, start});
      i++;
    } else if (c == '?') {
      items.push_back({ITEM_ANY, c, start});
      i++;
    } else if (c == '\\' && escapes && pattern[i + 1]) {
      char e = pattern[i + 1];
      int value = -1;
      switch (e) {
        case '*': value = '*'; break;
        case '?': value = '?'; break;
        case '\\': value = '\\'; break;
        case 'q': value = '"'; break;
        case 't': value = '\t'; break;
        case 'x': {
          int hex = parseHexByte(pattern + i + 2);
          // Without two hex digits the item becomes byte 255.
          value = hex < 0 ? 255 : hex;
          // Take the two characters after the x, but never run past the end.
          int taken = pattern[i + 2] ? (pattern[i + 3] ? 2 : 1) : 0;
          items.push_back({ITEM_LITERAL, static_cast<uint8_t>(value), start});
          i += 2 + taken;
          // i has already moved past the escape, so the common step after the switch must be
          // skipped.
          continue;
        }
        default: break;
      }
      if (value < 0) {
        // Not an escape: the backslash stands for itself, the next character is read anew.
        items.push_back({ITEM_LITERAL, c, start});
        i++;
      } else {
        items.push_back({ITEM_LITERAL, static_cast<uint8_t>(value), start});
        i += 2;
      }
    } else {
      items.push_back({ITEM_LITERAL, c, start});
      i++;
    }
  }
}

inline bool charMatch(const Item &item, const uint8_t *text, int pos, int len, bool exact) {
  // A question mark needs a character too; it does not match the end of the text.
  if (pos >= len) return false;
  if (item.kind == ITEM_ANY) return true;
  uint8_t c = text[pos];
  if (c == item.ch) return true;
  return !exact && lowerAscii(c) == lowerAscii(item.ch);
}

// Shows items as text in the traces.
void itemsText(const Item *items, int n, char *out, int size) {
  int k = 0;
  for (int i = 0; i < n && k < size - 1; i++) out[k++] = static_cast<char>(items[i].ch);
  out[k] = '\0';
}

// Here stars and question marks are ordinary characters.
bool matchLiteral(const char *text, const char *pattern, unsigned flags, int *start,
                  int *length) {
  int caseFlag = (flags & MATCH_CASE) ? 1 : 0;
  int textLen = static_cast<int>(strlen(text));
  int n = static_cast<int>(strlen(pattern));
  int at = -1;
  if (flags & MATCH_ANCHOR_END) {
    if (textLen < n) return false;
    if ((flags & MATCH_ANCHOR_START) && textLen != n) return false;
    // The tail is compared directly because findText gives the first hit only: for "ab" in "abab"
    // that is 0, while the hit at the end is at 2.
    if (compareLeading(text + textLen - n, pattern, n, caseFlag) != 0) return false;
    at = textLen - n;
  } else {
    if (!findText(text, pattern, caseFlag, &at)) return false;
    // If the text begins with the pattern, the first hit is at 0, so no later hit needs a look.
    if ((flags & MATCH_ANCHOR_START) && at != 0) return false;
  }
  if (toolSettings.debug) printOut("match:  direct at %d len %d\n", at, n);
  if (start) *start = at;
  if (length) *length = n;
  return true;
}

}  // namespace

// Each pass of the outer loop is one attempt from s. For "a*b" in "xaybzb" the part "a" is placed
// at 1 and "b" at 3, the first place behind it, so start is 1 and length 4 - 1 = 3. On a miss
// start and length are left as they were.
bool matchstr(const char *text, const char *pattern, unsigned flags, int *start, int *length) {
  const bool trace = toolSettings.debug != 0;
  if (trace) printOut("match: enter matchstr \"%s\" \"%s\" flags %u\n", text, pattern, flags);
  if (!toolSettings.wildcards) return matchLiteral(text, pattern, flags, start, length);

  std::vector<Item> &items = patternItems;
  parsePattern(pattern, toolSettings.slashPatterns != 0, items);
  const int nItems = static_cast<int>(items.size());
  const uint8_t *hay = reinterpret_cast<const uint8_t *>(text);
  const int textLen = static_cast<int>(strlen(text));
  const bool exact = (flags & MATCH_CASE) != 0;
  const bool anchorStart = (flags & MATCH_ANCHOR_START) != 0;
  const bool anchorEnd = (flags & MATCH_ANCHOR_END) != 0;
  char partText[kPartMax + 1];
  // A later attempt places every part at or right of where an earlier one did. Where it places a
  // part exactly there, the rest runs as before and fails as before, so it is cut short; this
  // keeps the whole search at text length times pattern length. The traces show every step.
  const bool shortcut = !trace;
  std::vector<int> &placed = partPlaced;
  placed.assign(static_cast<size_t>(nItems), -1);

  int s = 0;
  int first = -1, last = -1;
  bool matched = false;
  for (;;) {
    first = -1;
    last = -1;
    matched = false;
    int cursor = s;
    int i = 0;
    // Unanchored, the attempt runs as if a star preceded the pattern.
    bool atStar = !anchorStart;
    for (;;) {
      if (!atStar) {
        if (i >= nItems) {
          matched = true;
          break;
        }
        const Item &item = items[i];
        if (trace) printOut("match:  process %c index %d \"%s\"\n", item.ch, item.index,
                            pattern + item.index);
        if (item.kind == ITEM_STAR) {
          // i still points at the star; the star branch steps over it together with the stars that
          // follow.
          atStar = true;
          continue;
        }
        if (!charMatch(item, hay, cursor, textLen, exact)) {
          if (trace)
            printOut("match:   miss at haychr \"%c\" msk %c position %d\n",
                     cursor < textLen ? text[cursor] : ' ', item.ch, cursor);
          break;
        }
        // Text skipped by a leading star is not part of the match: "*b" in "ab" starts at 1.
        if (first < 0) first = cursor;
        last = cursor;
        cursor++;
        i++;
        continue;
      }
      // A star: further stars add nothing.
      atStar = false;
      while (i < nItems && items[i].kind == ITEM_STAR) i++;
      if (i >= nItems) {
        // last stays on the last placed character, so "a*" in "xabc" reports start 1 and length 1.
        matched = true;  // the star takes the rest of the text
        break;
      }
      int partLen = 0;
      while (i + partLen < nItems && items[i + partLen].kind != ITEM_STAR && partLen < kPartMax)
        partLen++;
      const Item *part = &items[i];
      if (trace) {
        itemsText(part, partLen, partText, sizeof partText);
        printOut("match:   check part \"%s\" cnext \"%c\" with hay at \"%.10s\"\n", partText,
                 part[0].ch, text + cursor);
      }
      int found = -1;
      int &before = placed[static_cast<size_t>(i)];
      // For "a*b*c" in "aaxb" the first attempt places "a" at 0 and "b" at 3, then finds no "c".
      // The second places "a" at 1 and wants "b" from 2 on; as 2 <= 3 it would land on 3 again, so
      // it stops here.
      if (shortcut && before != -1 && (before == -2 || cursor <= before)) {
        matched = false;  // the same placement, or again none: the same failure
        break;
      }
      // The bound keeps the whole part inside the text.
      for (int p = cursor; p + partLen <= textLen; p++) {
        if (!charMatch(part[0], hay, p, textLen, exact)) continue;
        if (trace) printOut("match:   from %.10s\n", text + p);
        int k = 1;
        while (k < partLen && charMatch(part[k], hay, p + k, textLen, exact)) k++;
        if (k == partLen) {
          found = p;
          break;
        }
      }
      // before refers to the slot in placed, so this records the result for later attempts.
      before = found >= 0 ? found : -2;
      if (found >= 0) {
        if (trace) printOut("match:   submatched \"%s\"\n", partText);
        if (first < 0) first = found;
        last = found + partLen - 1;
        cursor = found + partLen;
        i += partLen;
      } else if (trace) {
        printOut("match:   submiss\n");
      }
      if (i >= nItems) {
        if (trace) {
          if (found >= 0) printOut("match:   full inner match, %d %d\n", first, last);
          else printOut("match:   full inner miss\n");
        }
        matched = found >= 0;
        break;
      }
      if (found < 0) break;
      if (cursor >= textLen) {
        // Only stars may be left to match the empty rest of the text.
        int k = i;
        while (k < nItems && items[k].kind == ITEM_STAR) k++;
        // "ab*" matches "ab" here, while "ab*c" fails because c still needs a character.
        matched = k >= nItems;
        break;
      }
      if (trace)
        printOut("match:   cont hay \"%.10s\" pat \"%.10s\"\n", text + cursor,
                 pattern + items[i].index);
    }
    if (trace) printOut("match:  1) ifirst %d ilast %d bmatch %d\n", first, last, matched);
    // For "ab" in "abab" with the end anchor, the first attempt ends at 1 instead of 3; the next
    // one starts at 1, places the part at 2 and ends at 3.
    if (matched && (!anchorEnd || (textLen > 0 && last == textLen - 1))) break;
    if (matched && trace) printOut("match:  c) no line-end hit, %d != %d\n", last, textLen - 1);
    matched = false;
    // With nothing placed, the first part does not occur from s on, so a start further right
    // cannot help. A start anchor allows a single attempt.
    if (first < 0 || anchorStart) break;
    // Starts between s and first need no attempt, since the first part was not found there.
    s = first + 1;
    if (s >= textLen) break;
  }
  // An empty pattern or one of stars alone places no character, so first stays -1 and the result
  // is false.
  bool ok = matched && first >= 0;
  if (trace)
    printOut("match:  2) ifirst %d ilast %d bmatch %d for hay \"%s\" pat \"%s\"\n", first, last,
             ok, text, pattern);
  if (ok) {
    if (start) *start = first;
    if (length) *length = last - first + 1;
  }
  return ok;
}

// Unlike matchstr, a miss sets *index to -1.
bool findText(const char *text, const char *pattern, int caseFlag, int *index) {
  if (!caseFlag) return findTextNoCase(text, pattern, index);
  const char *p = strstr(text, pattern);
  if (index) *index = p ? static_cast<int>(p - text) : -1;
  return p != nullptr;
}

bool findTextNoCase(const char *text, const char *pattern, int *index) {
  lowerCopy(noCaseText, text);
  lowerCopy(noCasePattern, pattern);
  const char *p = strstr(noCaseText, noCasePattern);
  // Lowering keeps every byte in its place, so the position in the copy also holds in text.
  if (index) *index = p ? static_cast<int>(p - noCaseText) : -1;
  return p != nullptr;
}

// Here '?' stands for one character and '*' for itself: "b?d" is found in "ABCD" at 1. An empty
// pattern is never found.
bool findTextWildNoCase(const char *text, const char *pattern, int *index) {
  lowerCopy(noCaseText, text);
  lowerCopy(noCasePattern, pattern);
  if (index) *index = -1;
  if (!noCasePattern[0]) return false;
  for (int p = 0; noCaseText[p]; p++) {
    int k = 0;
    while (noCasePattern[k] && noCaseText[p + k] &&
           (noCasePattern[k] == '?' || noCasePattern[k] == noCaseText[p + k]))
      k++;
    if (!noCasePattern[k]) {
      if (index) *index = p;
      return true;
    }
  }
  return false;
}

bool beginsWith(const char *text, const char *prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool beginsWithNoCase(const char *text, const char *prefix) {
  // A text shorter than the prefix fails at its terminator, so nothing behind it is read.
  for (; *prefix; text++, prefix++)
    if (lowerAscii(*text) != lowerAscii(*prefix)) return false;
  return true;
}

bool endsWith(const char *text, const char *suffix) {
  size_t n = strlen(text), k = strlen(suffix);
  return n >= k && memcmp(text + n - k, suffix, k) == 0;
}

bool equalsNoCase(const char *a, const char *b) { return compareNoCase(a, b) == 0; }

int compareNoCase(const char *a, const char *b) {
  for (;; a++, b++) {
    uint8_t ca = lowerAscii(*a), cb = lowerAscii(*b);
    // Bytes count as signed in the order: 200 is -56 and sorts before 'a' with 97.
    if (ca != cb) return static_cast<int8_t>(ca) - static_cast<int8_t>(cb);
    if (!ca) return 0;
  }
}

int compareLeadingNoCase(const char *a, const char *b, int n) {
  for (int i = 0; i < n; i++) {
    uint8_t ca = lowerAscii(a[i]), cb = lowerAscii(b[i]);
    if (ca != cb) return static_cast<int8_t>(ca) - static_cast<int8_t>(cb);
    if (!ca) return 0;
  }
  return 0;
}

// The form without case gives 0 or 1 and no order, and a text that ends within n characters is a
// mismatch.
int compareLeading(const char *a, const char *b, int n, int caseFlag) {
  if (caseFlag) return n > 0 ? strncmp(a, b, static_cast<size_t>(n)) : 0;
  for (int i = 0; i < n; i++) {
    if (!a[i] || !b[i]) return 1;
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return 1;
  }
  return 0;
}

bool isSnapfileHeader(const char *text) {
  return beginsWith(text, ":snapfile zmt,") || beginsWith(text, ":cluster zmt,");
}

bool isInterleavedAttributesHeader(const char *text) {
  return beginsWith(text, "<interleaved-attributes-text version=\"1.0\" prefix=\"\">");
}

bool endsWithSlash(const char *text, int slashToo) {
  size_t n = strlen(text);
  // Keeps text[n - 1] from reading in front of an empty text.
  if (!n) return false;
  char c = text[n - 1];
  return c == '\\' || (slashToo && c == '/');
}

bool endsWithColon(const char *text) {
  size_t n = strlen(text);
  return n && text[n - 1] == ':';
}

// Drops one ".\" at most and returns a pointer into text, not a copy.
const char *skipDotBackslash(const char *text) {
  return (text[0] == '.' && text[1] == '\\') ? text + 2 : text;
}

bool isStarChar(char c) { return c == '*'; }

bool isStarMask(const char *text) { return text[0] == '*' && !text[1]; }

// An empty text counts as all digits.
bool isAllDigits(const char *text) {
  for (; *text; text++)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// Gives -1 for an empty text or one of blanks and TABs only.
int skipBlanksIndex(const char *text) {
  for (int i = 0; text[i]; i++)
    if (text[i] != ' ' && text[i] != '\t') return i;
  return -1;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

namespace {
// Needs a character accepted by isHexDigit; whatever fails the first two tests is taken as a
// capital.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
}  // namespace

int parseHexByte(const char *text) {
  // The second character is read only after a valid first, so a text may end after one digit. "4a"
  // gives 4 * 16 + 10 = 74.
  if (!isHexDigit(text[0]) || !isHexDigit(text[1])) return -1;
  return hexValue(text[0]) * 16 + hexValue(text[1]);
}

// "0aff" with count 2 stores 10 and 255 and gives 0; with count 3 it gives 3. The errors are 1 for
// a digit without a partner, 2 for a character that is not hex and 3 for a wrong number of bytes.
// Bytes decoded before an error stay in out.
int hexToBytes(const char *text, uint8_t *out, int count) {
  int done = 0;
  for (const char *p = text; *p; p += 2) {
    if (!p[1]) return 1;
    if (!isHexDigit(p[0]) || !isHexDigit(p[1])) return 2;
    if (done >= count) return 3;
    out[done++] = static_cast<uint8_t>(hexValue(p[0]) * 16 + hexValue(p[1]));
  }
  return done == count ? 0 : 3;
}

bool isAlnumAccent(uint8_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c > accentThreshold && c != 255;
}

const char *findBytes(const char *pattern, int64_t patternLength, const char *block,
                      int64_t blockLength) {
  if (patternLength <= 0 || patternLength > blockLength) return nullptr;
  // The last start at which the whole pattern fits: with 10 bytes and a pattern of 3 it is offset
  // 7. Lengths rule here, so zero bytes are ordinary data.
  const char *end = block + (blockLength - patternLength);
  for (const char *p = block; p <= end; p++) {
    p = static_cast<const char *>(memchr(p, pattern[0], static_cast<size_t>(end - p + 1)));
    if (!p) return nullptr;
    if (memcmp(p, pattern, static_cast<size_t>(patternLength)) == 0) return p;
  }
  return nullptr;
}

// Folds through caseFoldTable, so bytes above 127 can match across case as well.
const char *findBytesNoCase(const char *pattern, int64_t patternLength, const char *block,
                            int64_t blockLength) {
  if (patternLength <= 0 || patternLength > blockLength) return nullptr;
  const uint8_t *pat = reinterpret_cast<const uint8_t *>(pattern);
  const uint8_t *blk = reinterpret_cast<const uint8_t *>(block);
  const uint8_t first = caseFoldTable[pat[0]];
  const int64_t lastStart = blockLength - patternLength;
  for (int64_t p = 0; p <= lastStart; p++) {
    if (caseFoldTable[blk[p]] != first) continue;
    int64_t k = 1;
    while (k < patternLength && caseFoldTable[blk[p + k]] == caseFoldTable[pat[k]]) k++;
    if (k == patternLength) return block + p;
  }
  return nullptr;
}

void foldText(const uint8_t *table, char *text) {
  // The cast to uint8_t keeps bytes above 127 from becoming negative indexes; table needs an entry
  // for each byte value that occurs.
  for (; *text; text++) *text = static_cast<char>(table[static_cast<uint8_t>(*text)]);
}
