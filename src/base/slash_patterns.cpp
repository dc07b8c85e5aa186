#include "base/slash_patterns.h"

#include <cstring>

#include "base/messages.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"

namespace {

// Replaces `width` bytes at i by one byte and closes the gap.
void collapse(char *buffer, int &len, int i, int width, char value) {
  buffer[i] = value;
  memmove(buffer + i + 1, buffer + i + width, static_cast<size_t>(len - i - width));
  len -= width - 1;
}

}  // namespace

int applySlashPatterns(char *buffer, int *length) {
  if (!toolSettings.slashPatterns || !buffer || !length) return 0;
  int len = *length, original = len;
  for (int i = 0; i + 1 < len; i++) {
    if (buffer[i] != '\\') continue;
    char next = buffer[i + 1];
    const char *plain = strchr("\\tqnr", next);
    if (next && plain) {
      static const char kDecoded[] = {'\\', '\t', '"', '\n', '\r'};
      collapse(buffer, len, i, 2, kDecoded[plain - "\\tqnr"]);
    } else if (next == 'x') {
      int value = i + 3 < len ? parseHexByte(buffer + i + 2) : -1;
      if (value < 0) {
        // The text need not be terminated: show exactly four characters, blanks past its end.
        char shown[5];
        padPatternText(4, buffer + i, len - i, shown, sizeof shown);
        *length = len;
        return printError("wrong hex slash pattern: %.4s   (use \\%.4s instead?)\n", shown,
                          shown) + 9;
      }
      collapse(buffer, len, i, 4, static_cast<char>(value));
    } else if (toolSettings.slashPatterns >= 2) {
      char shown[3];
      padPatternText(2, buffer + i, len - i, shown, sizeof shown);
      *length = len;
      return printError("undefined slash pattern: %.2s   (use \\%.2s instead)\n", shown, shown) +
             9;
    } else {
      i++;  // the pair stays as it is
    }
  }
  if (len < original) buffer[len] = '\0';
  *length = len;
  return 0;
}
