/*
 * Sets the one-byte attribute codes of screen rows, recognises the operators in mask texts, and
 * formats or matches short texts for the screen. Nothing is kept between calls: results go into
 * the caller's buffers, within the size passed in or the fixed number of attribute cells. Marking
 * a mask only overwrites the cells it recognises and leaves the others as the caller filled them.
 */
#include "render/screen_codes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "text/text_speed.h"

void fillAttrs(char *attrs, int32_t start, char code, int32_t count) {
  // A run that does not fit is dropped whole, not clipped: start 790 with count 10 is filled, with
  // count 11 nothing is.
  if (!attrs || start < 0 || count < 0 || start + count > kAttrCells) return;
  memset(attrs + start, code, static_cast<size_t>(count));
}

int highlightColorCode(const char *name) {
  static const struct {
    const char *name;
    int code;
  } colors[] = {{"Red", 16},    {"Green", 17},  {"Blue", 18},    {"Yellow", 19}, {"Cyan", 20},
                {"Magenta", 21}, {"red", 22},    {"green", 23},   {"blue", 24},   {"yellow", 25},
                {"cyan", 26},    {"magenta", 27}, {"orange", 60}};
  if (!name) return 0;
  for (const auto &c : colors)
    if (strcmp(name, c.name) == 0) return c.code;
  return 0;
}

// Digits and keyword are both optional. "12END " gives anchor 2 and returns the position of the
// space.
const char *parseColumnSuffix(const char *text, int *anchor) {
  int a = 0;
  int n = 0;
  while (n < 10 && text[n] >= '0' && text[n] <= '9') n++;
  const char *p = text + n;
  if (strncmp(p, "START", 5) == 0) {
    a = 1;
    p += 5;
  } else if (strncmp(p, "END", 3) == 0) {
    a = 2;
    p += 3;
  } else if (strncmp(p, "FULL", 4) == 0) {
    a = 3;
    p += 4;
  }
  if (anchor) *anchor = a;
  return p;
}

namespace {

const char *const kLeadingOps[] = {"NOT ", "TAB ", "LS ", "LSTART ", "LEND ", "WORD "};
const char *const kInfixOps[] = {" AND ", " OR ",     " NOT ", " TAB ",
                                 " LS ",  " LSTART ", " LEND ", " WORD "};

bool startsWithIn(const char *text, int32_t at, int32_t n, const char *word) {
  int32_t len = static_cast<int32_t>(strlen(word));
  return at + len <= n && strncmp(text + at, word, static_cast<size_t>(len)) == 0;
}

// Clips at both ends of the row, unlike fillAttrs(), so a mask longer than the 800 cells still
// gets its visible part coded.
void code(char *attrs, int32_t from, int32_t count, char c) {
  for (int32_t i = from; i < from + count && i < kAttrCells; i++)
    if (i >= 0) attrs[i] = c;
}

}  // namespace

// Works in passes over the same cells: leading operators, infix operators, columns, then stars.
// Where two passes hit one cell, the later one wins, so their order matters.
void markOperatorCodes(const char *mask, char *attrs, int32_t n) {
  if (!mask || !attrs) return;
  int32_t length = static_cast<int32_t>(strnlen(mask, 4096));
  if (n > length) n = length;
  if (n <= 0) return;
  for (const char *op : kLeadingOps) {
    int32_t len = static_cast<int32_t>(strlen(op));
    if (startsWithIn(mask, 0, n, op)) code(attrs, 0, len, '1');
    if (mask[0] == '\\' && startsWithIn(mask, 1, n, op)) code(attrs, 0, 1, 'g');
  }
  for (const char *op : kInfixOps) {
    int32_t len = static_cast<int32_t>(strlen(op));
    for (int32_t i = 0; i < n;) {
      if (startsWithIn(mask, i, n, op)) {
        // In "a AND b" cells 1 to 5 take the code, both spaces included. The jump behind them
        // means that the closing space cannot also open a second operator of the same kind.
        code(attrs, i, len, '1');
        i += len;
      } else if (mask[i] == ' ' && i + 1 < n && mask[i + 1] == '\\' &&
                 startsWithIn(mask, i + 2, n, op + 1)) {
        // op + 1 leaves out the operator's leading space, which here stands before the backslash.
        // For " \AND " the space and the backslash are coded, and the word keeps its code as plain
        // text.
        code(attrs, i, 2, 'g');
        i += 2;
      } else {
        i++;
      }
    }
  }
  for (int32_t i = 0; i + 3 <= n; i++) {
    if (strncmp(mask + i, "COL", 3) != 0) continue;
    const char *digits = mask + i + 3;
    if (*digits < '0' || *digits > '9') continue;
    int anchor = 0;
    const char *end = parseColumnSuffix(digits, &anchor);
    int32_t len = static_cast<int32_t>(end - (mask + i));
    // A column counts only with a space behind it, inside the first n characters: in "COL12END x"
    // len is 8 and cell 8 is that space.
    if (i + len < n && mask[i + len] == ' ') code(attrs, i, len, '1');
  }
  for (int32_t i = 0; i < n; i++) {
    if (mask[i] != '*') continue;
    if (i + 1 < n && mask[i + 1] == '*') {
      code(attrs, i, 1, 'g');
      // The second star is stepped over and keeps its code, so "***" becomes 'g', unchanged, '1'.
      i++;
    } else {
      code(attrs, i, 1, '1');
    }
  }
}

bool maskHasOperators(const char *mask) {
  if (!mask) return false;
  for (const char *op : kLeadingOps)
    if (strncmp(mask, op, strlen(op)) == 0) return true;
  for (const char *op : kInfixOps)
    if (strstr(mask, op)) return true;
  return strchr(mask, '*') != nullptr;
}

void appendFormat(char *buffer, int32_t size, const char *format, ...) {
  if (!buffer || size <= 10) return;
  size_t used = strnlen(buffer, static_cast<size_t>(size));
  if (used > static_cast<size_t>(size - 10)) return;
  va_list args;
  va_start(args, format);
  vsnprintf(buffer + used, static_cast<size_t>(size) - used, format, args);
  va_end(args);
  // With size 100, 85 characters present and 20 to add, vsnprintf writes 14 of them and this cuts
  // the text at 90.
  buffer[size - 10] = 0;
}

void formatLineDistance(char *out, int32_t size, int64_t lines, bool wide, bool miles) {
  if (!out || size <= 0) return;
  unsigned long long n = static_cast<unsigned long long>(lines);
  if (!wide) {
    snprintf(out, static_cast<size_t>(size), " %llu lines", n);
    return;
  }
  double km = 0, mi = 0;
  textDistance(lines, &km, &mi);
  // Short distances are given in metres even when miles are asked for: 0.05 km reads 50 m.
  if (km < 0.1)
    snprintf(out, static_cast<size_t>(size), " %llu lines, %.0f m%s", n, km * 1000, "");
  else if (miles)
    snprintf(out, static_cast<size_t>(size), " %llu lines, %.1f miles%s", n, mi, "");
  else
    snprintf(out, static_cast<size_t>(size), " %llu lines, %.1f km%s", n, km, "");
}

bool formatMach(char *out, int32_t size, int64_t lines, int64_t millis) {
  if (!out || size <= 0) return false;
  // Emptied before the limits are tested, so the text is valid even when the result is false.
  out[0] = 0;
  if (lines <= 1000 || millis < 30) return false;
  double km, kmh, mi, mph, mach;
  textSpeed(lines, millis, &km, &kmh, &mi, &mph, &mach);
  snprintf(out, static_cast<size_t>(size), mach >= 1 ? ", mach %.0f" : ", mach %.1f", mach);
  return true;
}

// Each part after the first is sought from the start of the line, so their order does not count:
// "a*b*c" accepts "acb". Parts are cut to 89 characters, and an empty part, as behind a trailing
// star, matches any line.
bool matchHelpTarget(const char *line, const char *pattern) {
  if (!line || !pattern) return false;
  char part[90];
  const char *p = pattern;
  bool first = true;
  while (true) {
    const char *star = strchr(p, '*');
    size_t len = star ? static_cast<size_t>(star - p) : strlen(p);
    if (len >= sizeof part) len = sizeof part - 1;
    memcpy(part, p, len);
    part[len] = 0;
    if (first) {
      if (strncmp(line, part, len) != 0) return false;
    } else if (len > 0 && !strstr(line, part)) {
      return false;
    }
    first = false;
    if (!star) return true;
    p = star + 1;
  }
}
