/*
 * Converts text between plain and encoded forms: backslash escapes, percent encoding and Base64.
 * The calls are independent of each other; the one outside setting they read is slashPatterns in
 * unescapeFormat. The functions that write to a separate buffer check its size as they go, while
 * decodePercent works in place because its result cannot grow.
 */
#include "commands/text_codecs.h"

#include <cstring>

#include "base/messages.h"
#include "base/text_match.h"
#include "base/tool_settings.h"

int unescapeFormat(char *dest, int destSize, const char *text, int length, int flags) {
  // Ten bytes are held in reserve below, so a smaller buffer would have no room for even one
  // character.
  if (!dest || destSize < 11) return 9;
  dest[0] = 0;
  if (!text) return 0;
  int out = 0;
  for (int i = 0; i < length && text[i]; i++) {
    if (out >= destSize - 10) {
      dest[out] = 0;
      printError("format string too long: \"%s\"\n", text);
      return 9;
    }
    char c = text[i];
    // A backslash at the very end has no partner and is copied as it is.
    if (toolSettings.slashPatterns && c == '\\' && i + 1 < length) {
      char n = text[i + 1];
      if (n == 'x' && length - i >= 4) {
        // Zero is refused along with bad digits because a null byte would end the result early.
        int value = parseHexByte(text + i + 2);
        if (value < 1) {
          dest[out] = 0;
          printError("illegal value for \\xnn in format string. use 01 to FF, e.g. \\x09\n");
          return 9;
        }
        dest[out++] = (char)value;
        // Skips three characters here and the fourth through the loop, the full length of \x09.
        i += 3;
        continue;
      }
      char decoded = 0;
      switch (n) {
        case '\\': decoded = '\\'; break;
        case 't': decoded = '\t'; break;
        case 'q': decoded = '"'; break;
        case 'n': decoded = '\n'; break;
        case 'r': decoded = '\r'; break;
        case ',': decoded = (flags & 1) ? ',' : 0; break;
        default: break;
      }
      // An unknown escape, or "\," without bit 0 of flags, falls through: the backslash is copied
      // and the next character follows in its own turn.
      if (decoded) {
        dest[out++] = decoded;
        i++;
        continue;
      }
    }
    dest[out++] = c;
  }
  dest[out] = 0;
  return 0;
}

int encodeUrl(const char *text, char *dest, int destSize) {
  static const char kReserved[] = "\"<>%\\^[]`+$,@:;/!#?=&";
  static const char kHex[] = "0123456789ABCDEF";
  if (!dest || destSize < 1) return 9;
  dest[0] = 0;
  if (!text) return 0;
  // Two characters stay in reserve behind the terminator.
  int limit = destSize - 3;
  int out = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    // The unsigned comparison also catches bytes above 127, so UTF-8 text is encoded byte by byte.
    // "a b" becomes "a%20b".
    bool encode = *p <= 32 || *p > 122 || strchr(kReserved, *p);
    int need = encode ? 3 : 1;
    if (out + need > limit) {
      dest[0] = 0;
      printError("encodeUrl buffer overflow\n");
      return 9;
    }
    if (encode) {
      dest[out++] = '%';
      dest[out++] = kHex[*p >> 4];
      dest[out++] = kHex[*p & 15];
    } else {
      dest[out++] = (char)*p;
    }
  }
  dest[out] = 0;
  return 0;
}

void decodePercent(char *text) {
  if (!text) return;
  // The write position never passes the read position, since three characters shrink to one.
  char *out = text;
  for (char *p = text; *p;) {
    int value = *p == '%' ? parseHexByte(p + 1) : -1;
    if (value >= 0) {
      *out++ = (char)value;
      p += 3;
    } else {
      *out++ = *p++;
    }
  }
  *out = 0;
}

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

int base64Encode(const uint8_t *bytes, int length, char *dest, int destSize, int lineLength) {
  if (!dest || destSize < 1) return 9;
  dest[0] = 0;
  // A lineLength of 76 gives 19 groups per line; below 4 it gives 0, which leaves just the line
  // end after the last group.
  int groupsPerLine = lineLength / 4;
  int out = 0, groups = 0;
  for (int i = 0; i < length; i += 3) {
    if (out + 4 >= destSize) {
      dest[out] = 0;
      return 9;
    }
    // Up to three bytes form a 24-bit value that is cut into four 6-bit indexes; missing bytes
    // count as zero bits and show as '='. "Ma" gives "TWE=".
    uint32_t v = (uint32_t)bytes[i] << 16;
    if (i + 1 < length) v |= (uint32_t)bytes[i + 1] << 8;
    if (i + 2 < length) v |= bytes[i + 2];
    dest[out++] = kAlphabet[(v >> 18) & 63];
    dest[out++] = kAlphabet[(v >> 12) & 63];
    dest[out++] = i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
    dest[out++] = i + 2 < length ? kAlphabet[v & 63] : '=';
    groups++;
    bool last = i + 3 >= length;
    // Two characters and the terminator must fit; otherwise the line end is left out without an
    // error.
    if (((groupsPerLine > 0 && groups % groupsPerLine == 0) || last) && out + 2 < destSize) {
      dest[out++] = '\r';
      dest[out++] = '\n';
    }
  }
  dest[out] = 0;
  return 0;
}

int base64Decode(const char *text, int length, uint8_t *dest, int destSize) {
  if (!text || !dest) return -1;
  int out = 0, held = 0;
  uint32_t bits = 0;
  for (int i = 0; i < length && text[i]; i++) {
    int v = alphabetIndex(text[i]);
    // '=' and line ends are skipped here, so padding is optional.
    if (v < 0) continue;
    bits = (bits << 6) | (uint32_t)v;
    if (++held < 4) continue;
    if (out + 3 > destSize) return -1;
    dest[out++] = (uint8_t)(bits >> 16);
    dest[out++] = (uint8_t)(bits >> 8);
    dest[out++] = (uint8_t)bits;
    held = 0;
    bits = 0;
  }
  // A final group of 2 or 3 characters holds 1 or 2 bytes.
  if (held >= 2) {
    int extra = held - 1;
    if (out + extra > destSize) return -1;
    // Moves the bits to where a full group would have them. "TQ" holds 19 and 16, together 0x4D0;
    // shifted by 12 this is 0x4D0000, whose top byte is 'M'. A single left-over character is
    // ignored.
    bits <<= 6 * (4 - held);
    dest[out++] = (uint8_t)(bits >> 16);
    if (extra == 2) dest[out++] = (uint8_t)(bits >> 8);
  }
  return out;
}
