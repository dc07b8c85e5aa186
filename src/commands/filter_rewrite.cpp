/*
 * Rewrites the text line held in sharedLine, together with its attribute letters, by running a
 * list of option words over it from left to right. rewriteLine resets the per-line state, skips
 * selection words and dispatches the others to replacements, highlights, column forms or
 * conversions, so each step sees the result of the ones before it. Pattern words go through
 * preparePattern and nextOccurrence. Column forms cut the line at separatorChars, so a separator
 * word has to come before the form that relies on it. A helper that fails makes rewriteLine stop
 * with 9.
 */
#include "commands/filter_rewrite.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/color_markup.h"
#include "base/messages.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "commands/text_codecs.h"
#include "commands/text_filter.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "files/tree_walk.h"

// Holds up to 190 separators and a terminating zero. While it is empty, the whole line counts as
// one column.
char separatorChars[191];

namespace {

constexpr int kPatternSize = 4096;
// Includes the terminator, so the source and the destination of a replacement may have at most 190
// characters each.
constexpr int kReplaceSize = 191;
constexpr int kSpecMax = 90;

// Per line: the last -where found nothing, so the gated words are skipped.
bool gateClosed = false;
bool blockSeparators = false;

unsigned caseFlags() { return toolSettings.caseSensitive ? (unsigned)MATCH_CASE : 0u; }

// The next usable occurrence of a prepared pattern from *pos on; false when none is left.
bool nextOccurrence(const char *line, const char *pattern, bool fromStart, bool toEnd,
                    bool anchorStart, bool anchorEnd, int *pos, int *occStart, int *occEnd) {
  // The length is taken anew on each call because callers change the line in between. The position
  // right behind the last character is still offered to matchstr, as an empty rest of the line.
  int length = (int)strlen(line);
  while (*pos <= length) {
    int s = 0, l = 0;
    if (!matchstr(line + *pos, pattern, caseFlags(), &s, &l)) return false;
    int a = *pos + s, b = a + l;
    if (anchorStart && a != 0) return false;
    // An occurrence that ends too early does not settle an end anchor, so the search goes on
    // behind it. In "abcab" the pattern "ab" is first found at 0 to 2, then at 3 to 5, which is
    // the end of the line.
    if (anchorEnd && b != length) {
      *pos = b > *pos ? b : *pos + 1;
      continue;
    }
    // A stripped leading star widens the occurrence back to the search position, not to the start
    // of the line, so text handled by an earlier round is not taken in again. The anchors above
    // judge the match before it is widened.
    if (fromStart) a = *pos;
    if (toEnd) b = length;
    *occStart = a;
    *occEnd = b;
    return true;
  }
  return false;
}

// Continues behind an occurrence that ended at end (never standing still on an empty one).
int behind(int start, int end) { return end > start ? end : start + 1; }

// value * 10 + the digit, at most the line's size.
int addDigit(int value, char digit) {
  // Clamping after each digit keeps the next multiplication small, so a digit string of any length
  // cannot overflow the int.
  int next = value * 10 + (digit - '0');
  return next > kSharedLineSize ? kSharedLineSize : next;
}

// A column number of the digits at *p (moved behind them), at most one past the line's size.
int columnNumber(const char **p) {
  int n = 0;
  while (isdigit((unsigned char)**p)) n = addDigit(n, *(*p)++);
  return n;
}

// a + sign * b, held at the ends of the 64-bit range.
long long addClamped(long long a, int sign, long long b) {
  // The lowest 64-bit value has no positive counterpart, so negating it would overflow; the
  // highest value stands in for it.
  if (sign < 0) b = b == LLONG_MIN ? LLONG_MAX : -b;
  long long sum;
  // A sum can only overflow in the direction of b, so the sign of b tells which end of the range
  // to return.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LLONG_MAX : LLONG_MIN;
  return sum;
}

// Appends the value to *out, formatted by a spec of an optional minus for left alignment, a width,
// a precision that cuts the text, and a final q for quotes. The quotes are put around the padded
// text and do not count in the width: "-6.3q" turns abcdef into abc, pads it to six characters and
// writes eight. A dot without digits means precision 0 and leaves only the padding.
int formWidthFormat(const char *spec, int specLength, const std::string &value,
                    std::string *out) {
  bool quote = specLength > 0 && spec[specLength - 1] == 'q';
  if (quote) specLength--;
  std::string text = value;
  int i = 0;
  bool left = false;
  if (i < specLength && spec[i] == '-') {
    left = true;
    i++;
  }
  // Width and precision stop at the line's size: more digits cannot make them larger.
  int width = 0;
  while (i < specLength && isdigit((unsigned char)spec[i])) width = addDigit(width, spec[i++]);
  if (i < specLength && spec[i] == '.') {
    i++;
    int precision = 0;
    while (i < specLength && isdigit((unsigned char)spec[i])) precision = addDigit(precision, spec[i++]);
    if ((int)text.size() > precision) text.resize((size_t)precision);
  }
  std::string pad((int)text.size() < width ? (size_t)(width - (int)text.size()) : 0, ' ');
  std::string padded = left ? text + pad : pad + text;
  *out += quote ? "\"" + padded + "\"" : padded;
  return 0;
}

bool isSpecChar(char c) { return isdigit((unsigned char)c) || c == '-' || c == '.' || c == 'q'; }

// The columns point into line and are not terminated, so the caller must keep that buffer
// unchanged while it uses them. With ; as separator "a;;b" gives a, an empty column and b; in
// block mode a run of separators counts as one, which gives just a and b. An empty line has one
// empty column, but none in block mode.
std::vector<FilterColumn> splitColumns(const char *line, bool blockMode) {
  std::vector<FilterColumn> columns;
  int length = (int)strlen(line);
  if (!separatorChars[0]) {
    columns.push_back({line, length});
    return columns;
  }
  int i = 0;
  if (blockMode) {
    while (i < length && isSeparatorChar(line[i])) i++;
    while (i < length) {
      int start = i;
      while (i < length && !isSeparatorChar(line[i])) i++;
      columns.push_back({line + start, i - start});
      while (i < length && isSeparatorChar(line[i])) i++;
    }
    return columns;
  }
  int start = 0;
  // Running up to and including the length closes the last column as well; a separator at the very
  // end therefore yields an empty last column.
  for (; i <= length; i++)
    if (i == length || isSeparatorChar(line[i])) {
      columns.push_back({line + start, i - start});
      start = i + 1;
    }
  return columns;
}

// -sep's value with the backslash escapes when slashPatterns is set. 0 or 9.
int setSeparators(const char *text) {
  // Stopping at 190 leaves room for the terminator; further separators are dropped.
  int out = 0;
  for (int i = 0; text[i] && out < 190; i++) {
    char c = text[i];
    if (toolSettings.slashPatterns && c == '\\' && text[i + 1]) {
      char n = text[i + 1];
      if (n == 'x') {
        int value = parseHexByte(text + i + 2);
        // A zero byte cannot be a separator because it would end the list.
        if (value < 1) {
          printError("illegal value for \\xnn in -sep. use 01 to FF, e.g. \\x09\n");
          return 9;
        }
        separatorChars[out++] = (char)value;
        // Together with the loop's own step this passes the four characters of \xnn.
        i += 3;
        continue;
      }
      if (n == '\\' || n == 't' || n == 'q') {
        separatorChars[out++] = n == 't' ? '\t' : n == 'q' ? '"' : '\\';
        i++;
        continue;
      }
    }
    // An escape that is not known falls through to here: the backslash itself becomes a separator,
    // and the next round takes the character behind it.
    separatorChars[out++] = c;
  }
  separatorChars[out] = 0;
  return 0;
}

// Marks every usable occurrence of the pattern with the letter; false when there was none.
// 9 in *rc when the pattern cannot be prepared.
bool markOccurrences(const char *patternText, char letter, bool anchorStart, bool anchorEnd,
                     int *rc) {
  static thread_local char pattern[kPatternSize];
  // A negative length tells preparePattern to measure the pattern text itself.
  int length = -1;
  bool fromStart = false, toEnd = false, anyStar = false;
  *rc = preparePattern(pattern, sizeof pattern, patternText, &length, &fromStart, &toEnd,
                       &anyStar);
  if (*rc) return false;
  bool found = false;
  int pos = 0, a = 0, b = 0;
  while (nextOccurrence(sharedLine, pattern, fromStart, toEnd, anchorStart, anchorEnd, &pos,
                        &a, &b)) {
    found = true;
    // With letter 0 the attributes stay as they are and the call is a mere search, as for a -where
    // word that contains -noshow.
    if (letter) setSharedAttrs(a, b - a, letter);
    pos = behind(a, b);
  }
  return found;
}

// "-within" pattern "-rep" replacement: the replacement runs inside each occurrence only.
int applyWithin(const char *word, const char *patternText, const char *replacement,
                int *changes, bool anchorStart, bool anchorEnd) {
  // For each occurrence the shared line is saved, replaced by the occurrence alone, handed to
  // applyReplacement and then put together again from the saved head, the changed middle and the
  // saved tail. This lets the inner replacement work without knowing about any limits, and the
  // attribute letters take the same route as the text.
  static thread_local char pattern[kPatternSize];
  static thread_local char saved[kSharedLineSize + 1];
  static thread_local char savedAttrs[kSharedLineSize + 1];
  static thread_local char built[kSharedLineSize + 1];
  static thread_local char builtAttrs[kSharedLineSize + 1];
  int length = -1;
  bool fromStart = false, toEnd = false, anyStar = false;
  if (preparePattern(pattern, sizeof pattern, patternText, &length, &fromStart, &toEnd,
                     &anyStar))
    return 9;
  int pos = 0, a = 0, b = 0;
  while (nextOccurrence(sharedLine, pattern, fromStart, toEnd, anchorStart, anchorEnd, &pos, &a,
                        &b)) {
    int savedLength = (int)strlen(sharedLine);
    memcpy(saved, sharedLine, (size_t)savedLength + 1);
    copySharedAttrs(savedAttrs, savedLength);
    // The occurrence starts out marked with t throughout; applyReplacement then puts the letter a
    // on the parts it inserts, so both remain distinguishable in the result.
    std::vector<char> marks((size_t)(b - a), 't');
    storeSharedLine(saved + a, b - a, marks.data());
    if (applyReplacement(replacement, changes, false, false)) return 9;
    int innerLength = (int)strlen(sharedLine);
    int total = a + innerLength + (savedLength - b);
    if (total > kSharedAttrSize) {
      printError("buffer overflow on %s ...", word);
      return 9;
    }
    memcpy(built, saved, (size_t)a);
    memcpy(builtAttrs, savedAttrs, (size_t)a);
    memcpy(built + a, sharedLine, (size_t)innerLength);
    copySharedAttrs(builtAttrs + a, innerLength);
    memcpy(built + a + innerLength, saved + b, (size_t)(savedLength - b));
    memcpy(builtAttrs + a + innerLength, savedAttrs + b, (size_t)(savedLength - b));
    storeSharedLine(built, total, builtAttrs);
    // The search goes on behind the changed middle, so its new text is not searched again. In
    // "xaax" with pattern aa and replacement /a/bc/ the occurrence is 1 to 3, the middle becomes
    // bcbc and the next position is 5. An empty occurrence that stayed empty needs the extra step,
    // or the loop would not advance.
    pos = (b == a && innerLength == 0) ? a + 1 : a + innerLength;
  }
  return 0;
}

}  // namespace

bool matchOptionPrefix(const char *word, const char *option) {
  return word && option && strncmp(word, option, strlen(option)) == 0;
}

// Tells whether the word begins with the option or with one of its variants, and switches settings
// as a side effect of a match. For -rep, both -reps and -srep turn on backslash escapes, while
// -urep changes the wildcard characters to : and #. The form with the trailing s must be tested
// before the plain one, which would match it too and leave the escapes off.
bool matchPatOption(const char *word, const char *option) {
  if (!word || !option || option[0] != '-') return false;
  size_t n = strlen(option);
  if (n >= 91) return false;
  char form[96];
  snprintf(form, sizeof form, "%ss", option);
  if (matchOptionPrefix(word, form)) {
    toolSettings.slashPatterns = 1;
    return true;
  }
  if (matchOptionPrefix(word, option)) return true;
  snprintf(form, sizeof form, "-s%s", option + 1);
  if (matchOptionPrefix(word, form)) {
    toolSettings.slashPatterns = 1;
    return true;
  }
  snprintf(form, sizeof form, "-u%s", option + 1);
  if (matchOptionPrefix(word, form)) {
    maskNotChar = ':';
    runChar = '#';
    return true;
  }
  return false;
}

// Copies the pattern without its outer stars, which are returned as flags, and keeps backslashes
// and inner stars for the matcher. *length is read as the pattern length if it is not negative,
// and receives the length that was copied; a null length means the pattern is measured. A pattern
// of a single star leaves an empty buffer.
int preparePattern(char *buffer, int bufferSize, const char *pattern, int *length,
                   bool *fromStart, bool *toEnd, bool *anyStar) {
  int n = (length && *length >= 0) ? *length : (int)strlen(pattern);
  const char *p = pattern;
  *fromStart = *toEnd = false;
  if (toolSettings.wildcards && n > 0 && p[0] == '*') {
    *fromStart = true;
    p++;
    n--;
  }
  if (toolSettings.wildcards && n > 0 && p[n - 1] == '*') {
    // Only an odd number of backslashes escapes the final star, since pairs stand for themselves.
    // With escapes on, a\* keeps its star in the pattern, while in a\\* the star is a wildcard and
    // is stripped.
    int slashes = 0;
    while (n - 2 - slashes >= 0 && p[n - 2 - slashes] == '\\') slashes++;
    if (!(toolSettings.slashPatterns && slashes % 2 == 1)) {
      *toEnd = true;
      n--;
    }
  }
  // One byte must remain for the terminator, so a pattern of exactly bufferSize characters is
  // refused.
  if (n >= bufferSize) {
    printError("buffer overflow: pattern too large: \"%s\"\n", pattern);
    return 9;
  }
  memcpy(buffer, p, (size_t)n);
  buffer[n] = 0;
  if (length) *length = n;
  if (anyStar) *anyStar = *fromStart || *toEnd || memchr(buffer, '*', (size_t)n) != nullptr;
  return 0;
}

// Replaces the usable occurrences of the source in sharedLine. The first character of the
// expression is the delimiter, so /from/to/ and _from_to_ mean the same, and it must occur exactly
// three times with nothing behind the last one. An empty expression has no delimiter and is
// refused. Each round stores the new line before searching on, and *changes grows by one per
// replacement.
int applyReplacement(const char *expression, int *changes, bool anchorStart, bool anchorEnd) {
  static thread_local char source[kReplaceSize];
  static thread_local char dest[kReplaceSize + 20];
  static thread_local char built[kSharedLineSize + 1];
  static thread_local char builtAttrs[kSharedLineSize + 1];
  char d = expression[0];
  const char *src = d ? expression + 1 : expression;
  const char *srcEnd = d ? strchr(src, d) : nullptr;
  if (!srcEnd) {
    printError("illegal replacement string \"%s\"\n", expression);
    return 9;
  }
  const char *dst = srcEnd + 1;
  const char *dstEnd = strchr(dst, d);
  if (!dstEnd) {
    printError("illegal replacement string \"%s\"\n", expression);
    return 9;
  }
  int srcLength = (int)(srcEnd - src), dstLength = (int)(dstEnd - dst);
  if (srcLength == 0) {
    printError("source pattern is empty\n");
    return 9;
  }
  if (srcLength >= kReplaceSize) {
    printError("source pattern too large \"%.*s\"\n", srcLength, src);
    return 9;
  }
  if (dstLength >= kReplaceSize) {
    printError("destination pattern too large \"%.*s\"\n", dstLength, dst);
    return 9;
  }
  if (dstEnd[1]) {
    printError("wrong replacement string syntax \"%s\"\n", expression);
    printNote("if \"%c\" is the delimiter then \"%s\" is unexpected.\n", d, dstEnd + 1);
    return 9;
  }
  if (toolSettings.debug) printOut("aprep: input src %.*s\n", srcLength, src);
  // The source ends at a delimiter and not at a zero byte, so its length has to be passed in.
  int length = srcLength;
  bool fromStart = false, toEnd = false, anyStar = false;
  if (preparePattern(source, sizeof source, src, &length, &fromStart, &toEnd, &anyStar))
    return 9;
  if (!source[0]) {
    printError("wrong source pattern. try \\%c or option -literal to replace %c\n", '*', '*');
    return 9;
  }
  if (unescapeFormat(dest, sizeof dest, dst, dstLength, 0)) return 9;
  int destLength = (int)strlen(dest);
  if (toolSettings.debug)
    printOut("aprep: fromleft %d toright %d szsrc %s\n", fromStart ? 1 : 0, toEnd ? 1 : 0,
             source);
  int pos = 0, a = 0, b = 0;
  while (nextOccurrence(sharedLine, source, fromStart, toEnd, anchorStart, anchorEnd, &pos, &a,
                        &b)) {
    int lineLength = (int)strlen(sharedLine);
    int total = a + destLength + (lineLength - b);
    // This must be checked before anything is copied, as the build buffers hold one line. In "x=1"
    // with 1 replaced by 22, a is 2, b is 3 and the total is 2 + 2 + 0 = 4.
    if (total >= kSharedLineSize) {
      printError("buffer overflow during replace");
      printNote("input lines might be too long, or too many changes per line.\n");
      printNote("if input is stream text, you may try filter -wrap +filter ...\n");
      return 9;
    }
    copySharedAttrs(builtAttrs, lineLength);
    // The letters behind the occurrence move with their text.
    memmove(builtAttrs + a + destLength, builtAttrs + b, (size_t)(lineLength - b));
    memset(builtAttrs + a, 'a', (size_t)destLength);
    memcpy(built, sharedLine, (size_t)a);
    memcpy(built + a, dest, (size_t)destLength);
    memcpy(built + a + destLength, sharedLine + b, (size_t)(lineLength - b));
    built[total] = 0;
    if (toolSettings.debug) {
      printOut("rleft \"%.*s\" ifirst %d\n", a, sharedLine, a);
      printOut("rmid  \"%s\"\n", dest);
      printOut("rrite \"%s\"\n", sharedLine + b);
      printOut("rout: \"%s\"\n", built);
    }
    storeSharedLine(built, total, builtAttrs);
    if (changes) (*changes)++;
    if (anchorStart || anchorEnd) break;
    // Continuing behind the inserted text keeps a replacement that contains its own source, such
    // as /a/aa/, from being applied to its own result for ever.
    pos = a + destLength;
    if (b == a && destLength == 0) pos++;
  }
  return 0;
}

// Evaluates the text between start and end, an optional format spec with an optional colon and
// then terms joined by + or -. Columns are joined as text until line, count or a number appears;
// from there on the terms are added as numbers. With columns 1 and 2, col1+col2 gives 12 and
// col1+col2+5 gives 17. A nonzero return is an error code that the caller prints.
int evalColumnExpression(const char *start, const char *end,
                         const std::vector<FilterColumn> &columns, int lineNumber,
                         int outNumber, std::string *result) {
  const char *p = start;
  const char *spec = p;
  if (p < end && *p == '-') p++;
  while (p < end && (isdigit((unsigned char)*p) || *p == '.' || *p == 'q')) p++;
  int specLength = (int)(p - spec);
  // Leading digits that are followed by a sign or by the end are an operand and not a format, so
  // they are read again as a term. "10+line" adds ten to the line number, while "10:line" pads it
  // to ten characters.
  if (specLength > 0 && (p >= end || *p == '+' || *p == '-')) {
    specLength = 0;
    p = start;
  } else if (specLength > 0 && *p == ':') {
    p++;
  }
  if (specLength > kSpecMax) {
    printError("format overflow: %.*s", (int)(end - start), start);
    return 11;
  }
  std::string text;
  bool numeric = false;
  long long value = 0;
  int sign = 1;
  while (p < end) {
    if (*p == '+' || *p == '-') {
      sign = *p == '-' ? -1 : 1;
      p++;
      continue;
    }
    if (!isalnum((unsigned char)*p)) {
      printError("unexpected: %.*s", (int)(end - p), p);
      return 6;
    }
    const char *w = p;
    while (p < end && isalnum((unsigned char)*p)) p++;
    int wl = (int)(p - w);
    if (wl > kSpecMax) return 8;
    std::string word(w, (size_t)wl);
    // Turns the text collected so far into the start value of the sum. strtoll takes the leading
    // digits, and text without them counts as 0.
    auto becomeNumeric = [&]() {
      if (!numeric) {
        value = strtoll(text.c_str(), nullptr, 10);
        numeric = true;
      }
    };
    if (word.compare(0, 3, "col") == 0 && wl > 3 && isAllDigits(word.c_str() + 3)) {
      const char *digits = word.c_str() + 3;
      int n = columnNumber(&digits);
      std::string column =
          n >= 1 && n <= (int)columns.size()
              ? std::string(columns[(size_t)n - 1].text, (size_t)columns[(size_t)n - 1].length)
              : std::string();
      if (!numeric) {
        text += column;
      } else {
        // Once the expression is numeric, a column has to be digits with at most one minus in
        // front; a column that does not exist arrives here as empty text and is an error too.
        if (column.empty() || !isAllDigits(column.c_str() + (column[0] == '-' ? 1 : 0))) {
          printError("not a number: %s", column.c_str());
          return 12;
        }
        value = addClamped(value, sign, strtoll(column.c_str(), nullptr, 10));
      }
    } else if (word == "line") {
      becomeNumeric();
      value = addClamped(value, sign, (long long)(unsigned)lineNumber);
    } else if (word == "count") {
      becomeNumeric();
      value = addClamped(value, sign, (long long)(unsigned)outNumber);
    } else if (isAllDigits(word.c_str())) {
      becomeNumeric();
      value = addClamped(value, sign, strtoll(word.c_str(), nullptr, 10));
    }
    // A sign holds for one term only.
    sign = 1;
    if (text.size() > (size_t)kSharedLineSize) {
      printError("string buffer overflow");
      return 10;
    }
  }
  std::string plain = numeric ? std::to_string((int)value) : text;
  // formWidthFormat appends, so the result has to be emptied first.
  result->clear();
  return formWidthFormat(spec, specLength, plain, result);
}

// Replaces the shared line by the form, in which each marker followed by an optional spec and an
// item is exchanged for a column, the line number, the output count or an expression in
// parentheses. The shared line is stored only at the end, so after an error it still has its old
// text.
int buildColumnForm(const char *form, bool blockMode, int lineNumber, int outNumber) {
  static thread_local char lineCopy[kSharedLineSize + 1];
  snprintf(lineCopy, sizeof lineCopy, "%s", sharedLine);
  std::vector<FilterColumn> columns = splitColumns(lineCopy, blockMode);
  // The marker is the current runChar, which a word in the -u form has changed to #.
  const char marker = runChar;
  std::string out;
  for (const char *p = form; *p;) {
    if (*p == marker) {
      const char *spec = p + 1;
      const char *q = spec;
      while (*q && isSpecChar(*q) && strncmp(q, "col", 3) != 0) q++;
      int specLength = (int)(q - spec);
      if (specLength > kSpecMax) break;
      std::string value;
      bool item = true;
      // Takes the first column that begins with the given text and inserts the whole column.
      // Without a closing parenthesis the rest of the form is the text to look for, and without a
      // hit the value stays empty.
      if (strncmp(q, "col(start:", 10) == 0) {
        const char *t = q + 10;
        const char *close = strchr(t, ')');
        int tl = close ? (int)(close - t) : (int)strlen(t);
        for (const FilterColumn &c : columns)
          if (c.length >= tl && compareLeading(c.text, t, tl, toolSettings.caseSensitive) == 0) {
            value.assign(c.text, (size_t)c.length);
            break;
          }
        q = close ? close + 1 : t + tl;
      } else if (strncmp(q, "col", 3) == 0 && isdigit((unsigned char)q[3])) {
        const char *d = q + 3;
        int n = columnNumber(&d);
        // A number outside the columns leaves the value empty, but the spec still applies: a width
        // of 6 then writes six blanks, which keeps the following text aligned.
        if (n >= 1 && n <= (int)columns.size())
          value.assign(columns[(size_t)n - 1].text, (size_t)columns[(size_t)n - 1].length);
        q = d;
      } else if (strncmp(q, "line", 4) == 0) {
        value = std::to_string((unsigned)lineNumber);
        q += 4;
      } else if (strncmp(q, "count", 5) == 0) {
        value = std::to_string((unsigned)outNumber);
        q += 5;
      } else if (*q == '(') {
        const char *close = strchr(q + 1, ')');
        if (!close) {
          printError("missing ')' on expression: %s", q);
          return 9;
        }
        int rc = evalColumnExpression(q + 1, close, columns, lineNumber, outNumber, &value);
        if (rc) {
          printError("cannot evaluate: %.*s (rc=%d)", (int)(close - q - 1), q + 1, rc);
          return 9;
        }
        // The expression formats itself; the width and alignment in front of it applies as well.
        q = close + 1;
      } else {
        item = false;
      }
      if (!item) {
        // A marker without a known item behind it is ordinary text. Only the marker itself is
        // passed here, so the characters behind it are read again as part of the form.
        out += *p++;
        continue;
      }
      formWidthFormat(spec, specLength, value, &out);
      p = q;
      continue;
    }
    if (toolSettings.slashPatterns && *p == '\\' && p[1]) {
      char n = p[1];
      if (n == 'x') {
        int value = parseHexByte(p + 2);
        if (value < 1) {
          printError("wrong syntax or not supported: %s\n", p);
          return 9;
        }
        out += (char)value;
        p += 4;
        continue;
      }
      // Both strings are parallel: the position of the letter in the first one selects the
      // character in the second, so q gives a double quote. Other letters keep their backslash.
      const char *from = "\\tqnr", *to = "\\\t\"\n\r";
      const char *hit = strchr(from, n);
      if (hit) {
        out += to[hit - from];
        p += 2;
        continue;
      }
    }
    out += *p++;
  }
  // A form longer than the line buffer is cut there.
  if (out.size() > (size_t)kSharedLineSize) out.resize((size_t)kSharedLineSize);
  // The text has been put together anew, so the old letters no longer fit their positions and all
  // attributes start blank.
  std::string blanks(out.size(), ' ');
  storeSharedLine(out.c_str(), (int)out.size(), blanks.c_str());
  return 0;
}

// The zero byte has to be excluded first, because strchr would find the terminator of the list.
bool isSeparatorChar(char c) { return c && strchr(separatorChars, c) != nullptr; }

// Converts byte for byte in place, so the attribute letters of the line still belong to the same
// positions.
void ansiToDos(char *text) {
  for (; *text; text++) *text = (char)ansiToDosChar((uint8_t)*text);
}

void dosToAnsi(char *text) {
  for (; *text; text++) *text = (char)dosToAnsiChar((uint8_t)*text);
}

void changeCase(char *text, int mode) {
  for (; *text; text++) {
    // toupper and tolower are undefined for negative values, which a plain char above 127 may
    // have.
    unsigned char c = (unsigned char)*text;
    *text = (char)(mode == 1 ? toupper(c) : mode == 2 ? tolower(c) : c);
  }
}

// Prints the error with hints that fit where the word came from: a null fileName means the command
// line, otherwise the file and line are named. It also sets walkAbort and returns 9, so the caller
// can pass the result straight on.
int explainPatternError(const char *kind, const char *word, const char *fileName,
                        int lineNumber) {
  if (fileName)
    printError("%s: %s [within %s:%d]\n", kind, word, fileName, lineNumber);
  else
    printError("%s: %s\n", kind, word);
  if (!strcmp(kind, "unexpected command")) {
    if (fileName)
      printNote("use :text or :binary followed by pattern lines\n");
    else
      printNote("use -text ... or -binary ...\n");
  }
  printNote("patterns must look like _src_dst_ or \"/from/ to /\"\n");
  printNote("if \"%s\" is a single filename, specify it as first parameter.\n", word);
  if (strchr(word, '"')) {
    printNote("surround your expression by two double quotes \"\n");
    printNote("escape inner quotes as \\\" or \\q (with -spat option)\n");
  }
  printNote("say -dir ... -file ... to specify multiple target files.\n");
  walkAbort = 1;
  return 9;
}

// Works on words[first] up to words[first + count - 1] and returns 0, or 9 at the first error,
// when the changes of earlier words are already in the line.
int rewriteLine(const char *const *words, int first, int count, int *changes, int lineNumber,
                int outNumber) {
  // Separators and gate belong to one line; without the reset the words of the previous line would
  // still act on this one.
  separatorChars[0] = 0;
  gateClosed = false;
  blockSeparators = false;
  const int end = first + count;
  for (int i = first; i < end; i++) {
    const char *w = words[i];
    // Selection words do not change the line. They are passed together with their parameters, so
    // that a parameter is not taken for an option.
    int skip = selectionWordParameters(w);
    if (skip >= 0) {
      i += skip;
      continue;
    }
    // The words left behind this one within the range. With first 2 and count 4 the end is 6, so
    // at i = 3 two words may still be used as arguments.
    const int left = end - i - 1;
    if (matchPatOption(w, "-within") || matchPatOption(w, "-lswithin") ||
        matchPatOption(w, "-lewithin")) {
      if (left < 3) {
        printError("missing arguments after %s\n", w);
        return 9;
      }
      if (!matchOptionPrefix(words[i + 2], "-rep")) {
        printError("missing -replace after %s\n", w);
        return 9;
      }
      if (applyWithin(w, words[i + 1], words[i + 3], changes, strstr(w, "lswithin") != nullptr,
                      strstr(w, "lewithin") != nullptr))
        return 9;
      i += 3;
    } else if (matchPatOption(w, "-where") || matchPatOption(w, "-lswhere") ||
               matchPatOption(w, "-lewhere")) {
      if (left < 1) {
        printError("missing argument after %s\n", w);
        return 9;
      }
      int rc = 0;
      // Each -where decides anew, so the latest one alone governs the gated words behind it.
      gateClosed = false;
      bool found = markOccurrences(words[i + 1], strstr(w, "-noshow") ? 0 : 'i',
                                   !strcmp(w, "-lswhere"), !strcmp(w, "-lewhere"), &rc);
      if (rc) return 9;
      gateClosed = !found;
      i += 1;
    } else if (matchPatOption(w, "-rep") || matchPatOption(w, "-lsrep") ||
               matchPatOption(w, "-lerep")) {
      if (left < 1) {
        printError("-rep must be followed by a pattern\n");
        return 9;
      }
      bool ls = matchPatOption(w, "-lsrep"), le = matchPatOption(w, "-lerep");
      // The argument is passed over even when the gate is closed, or the replacement would be read
      // as the next option.
      if (!gateClosed && applyReplacement(words[i + 1], changes, ls, le)) return 9;
      i += 1;
    } else if (matchOptionPrefix(w, "-noop")) {
      if (left < 1) {
        printError("-noop must be followed by a parameter (which is ignored)\n");
        return 9;
      }
      i += 1;
    } else if (matchPatOption(w, "-high") || matchPatOption(w, "-lshigh") ||
               matchPatOption(w, "-lehigh")) {
      if (left < 2) {
        printError("missing argument after %s\n", w);
        return 9;
      }
      if (!gateClosed) {
        int rc = 0;
        markOccurrences(words[i + 2], colorNameToCode(words[i + 1], 'i'),
                        matchPatOption(w, "-lshigh"), matchPatOption(w, "-lehigh"), &rc);
        if (rc) return 9;
      }
      i += 2;
    } else if (matchPatOption(w, "-sep") || matchPatOption(w, "-blocksep")) {
      if (left < 1) {
        printError("-sep must be followed by separators, e.g. -sep ;\n");
        return 9;
      }
      if (!gateClosed) {
        if (setSeparators(words[i + 1])) return 9;
        blockSeparators = !strcmp(w, "-blocksep");
      }
      i += 1;
    } else if (matchPatOption(w, "-form") || matchPatOption(w, "-tabform")) {
      if (left < 1) {
        printError("-form must be followed by %ccol1 etc., e.g. -form \"%ccol2 %ccol5\"\n",
                   runChar, runChar, runChar);
        return 9;
      }
      // The tab is set before the form is built and stays the separator for later words of this
      // line.
      if (matchPatOption(w, "-tabform")) snprintf(separatorChars, sizeof separatorChars, "\t");
      if (!gateClosed) {
        if (buildColumnForm(words[i + 1], blockSeparators, lineNumber, outNumber)) return 9;
        // A form counts as one change per line, however many columns it inserts.
        if (changes) (*changes)++;
      }
      i += 1;
    } else if (matchOptionPrefix(w, "-encode-perc")) {
      // This word and the conversions below do not ask gateClosed, so they also run when -where
      // found nothing. Encoding can lengthen the text, so it goes through a second buffer and the
      // attributes are set to blanks.
      static thread_local char encoded[kSharedLineSize + 1];
      if (encodeUrl(sharedLine, encoded, sizeof encoded)) return 9;
      std::string blanks(strlen(encoded), ' ');
      storeSharedLine(encoded, (int)strlen(encoded), blanks.c_str());
    } else if (matchOptionPrefix(w, "-decode-perc")) {
      decodePercent(sharedLine);
      fillLineAttributes(0);
    } else if (!strcmp(w, "-ansitodos") || !strcmp(w, "-todos")) {
      ansiToDos(sharedLine);
    } else if (!strcmp(w, "-dostoansi")) {
      dosToAnsi(sharedLine);
    } else if (matchOptionPrefix(w, "-toupper")) {
      changeCase(sharedLine, 1);
    } else if (matchOptionPrefix(w, "-tolower")) {
      changeCase(sharedLine, 2);
    }
  }
  return 0;
}
