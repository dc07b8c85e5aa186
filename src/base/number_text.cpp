#include "base/number_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/messages.h"

namespace {

constexpr int kNumTextSize = kNumTextWidthMax + 24;
thread_local char numText[kNumTextSize];

int clampWidth(int width) {
  if (width < 0) return 0;
  return width > kNumTextWidthMax ? kNumTextWidthMax : width;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

char *numToText64(int64_t value, int width, char *buffer, int base) {
  width = clampWidth(width);
  char text[kNumTextSize];
  if (base == 10) {
    snprintf(text, sizeof text, "%0*" PRId64, width, value);
  } else {
    snprintf(text, sizeof text, "%0*" PRIX64, width, static_cast<uint64_t>(value));
  }
  // The caller's buffer is sized for the text, not for kNumTextSize: copy exactly the text.
  char *out = buffer ? buffer : numText;
  memcpy(out, text, strlen(text) + 1);
  return out;
}

char *numToDecText64(int64_t value, int width, char *buffer) {
  return numToText64(value, width, buffer, 10);
}

char *numToHexText64(int64_t value, int width, char *buffer) {
  return numToText64(value, width, buffer, 16);
}

const char *numToTextBlank64(int64_t value, int width) {
  snprintf(numText, sizeof numText, "% *" PRId64, clampWidth(width), value);
  return numText;
}

int64_t parseDec64(const char *text) {
  if (!text) return 0;
  const char *p = text;
  while (*p == ' ' || *p == '\t') p++;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Accumulate unsigned so that the most negative value still fits.
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    unsigned digit = static_cast<unsigned>(*p - '0');
    if (value > (limit - digit) / 10) {
      value = limit;
      break;
    }
    value = value * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(value);
  return value == limit ? INT64_MIN : -static_cast<int64_t>(value);
}

int64_t parseNum64(const char *text) {
  if (!text || text[0] != '0' || text[1] != 'x') return parseDec64(text);
  // Saturates as parseDec64 does, so a value past 63 bits never comes out negative.
  uint64_t value = 0;
  for (const char *p = text + 2; hexDigit(*p) >= 0; p++) {
    if (value > (uint64_t(INT64_MAX) >> 4)) return INT64_MAX;
    value = (value << 4) | static_cast<unsigned>(hexDigit(*p));
  }
  return static_cast<int64_t>(value);
}

namespace {

// Whether the number that parseNum64 reads from the text fits 64 signed bits: the parsers hold
// a value past the range at the range's end, which is a valid number of its own.
bool numberFits(const char *text) {
  const char *p = text;
  if (p[0] == '0' && p[1] == 'x') {
    p += 2;
    while (*p == '0') p++;
    int digits = 0;
    for (; hexDigit(*p) >= 0; p++) digits++;
    return digits < 16 || (digits == 16 && hexDigit(p[-16]) < 8);
  }
  while (*p == ' ' || *p == '\t') p++;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  while (*p == '0') p++;
  const char *first = p;
  while (*p >= '0' && *p <= '9') p++;
  size_t digits = static_cast<size_t>(p - first);
  const char *limit = negative ? "9223372036854775808" : "9223372036854775807";
  if (digits != 19) return digits < 19;
  return strncmp(first, limit, 19) <= 0;
}

}  // namespace

int64_t parseSizeWithUnit(const char *text, const char *optionName) {
  size_t len = text ? strlen(text) : 0;
  int64_t factor = 0;
  // A number beyond the range is refused like a wrong unit.
  if (len > 0 && numberFits(text)) {
    if (text[0] == '0' && text[1] == 'x') return parseNum64(text);
    switch (text[len - 1]) {
      case 'k': factor = 1000; break;
      case 'm': factor = 1000000; break;
      case 'g': factor = 1000000000; break;
      case 'K': factor = 1024; break;
      case 'M': factor = 1048576; break;
      case 'G': factor = 1073741824; break;
      case 'b': factor = 1; break;
      default: factor = (text[len - 1] >= '0' && text[len - 1] <= '9') ? 1 : 0;
    }
  }
  int64_t value = factor ? parseDec64(text) : 0;
  if (factor && value <= INT64_MAX / factor && value >= INT64_MIN / factor) return value * factor;
  if (optionName) {
    printError("unexpected %s value: %s", optionName, text ? text : "");
    printNote("supply a value like 1000 500k 100m 5M [k=kbyte,m=mbyte]\n");
  }
  return -1;
}
