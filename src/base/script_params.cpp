/*
 * Steps over script text token by token and puts arguments into a token. The cursor is moved past
 * white space and then to the token's end, and substituteParams expects the token there as a
 * terminated, writable text because it unquotes it in place. The replacing happens in a local
 * buffer of fixed size. A changed token becomes an entry of the given StringTable, while an
 * unchanged one stays where it was.
 */
#include "base/script_params.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/tables.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"

namespace {

constexpr int kWorkSize = 4096;
constexpr int kPrefixMax = 20;

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <typename Char>
void skipBlanks(Char **cursor, char *last, bool *lineFeed) {
  if (!cursor || !*cursor) return;
  Char *p = *cursor;
  // Without last, a '#' at the very start stops the scan, since nothing tells that a LF came
  // before it.
  char prev = last ? *last : '\0';
  while (*p && (isWhite(*p) || (*p == '#' && prev == '\n'))) {
    if (*p == '\n' && lineFeed) *lineFeed = true;
    prev = *p++;
  }
  if (last) *last = prev;
  *cursor = p;
}

template <typename Char>
void tokenEnd(Char **cursor) {
  if (!cursor || !*cursor) return;
  Char *p = *cursor;
  bool quoted = false;
  for (; *p; p++) {
    // The test for the token's start keeps p[-1] from reading in front of it. Inside an unclosed
    // quote white space does not stop the loop, so the end is then the end of the text.
    if (*p == '"' && (p == *cursor || p[-1] != '\\')) quoted = !quoted;
    else if (!quoted && isWhite(*p)) break;
  }
  *cursor = p;
}

// Removes surrounding quotes and turns \" into " in place; false for an unclosed quote.
bool unquoteToken(char *token) {
  size_t len = strlen(token);
  if (token[0] == '"') {
    // A lone quote is first and last character at once; the length test makes it count as
    // unclosed.
    if (len < 2 || token[len - 1] != '"') return false;
    memmove(token, token + 1, len - 2);
    token[len - 2] = '\0';
  }
  char *out = token;
  for (const char *in = token; *in; in++) {
    if (in[0] == '\\' && in[1] == '"') in++;
    *out++ = *in;
  }
  *out = '\0';
  return true;
}

// Replaces every occurrence of the placeholder in work (a text of *len characters in a buffer of
// kWorkSize bytes); the search goes on behind each inserted value. False when the result would
// not fit.
bool replaceAll(char *work, int *len, const char *placeholder, const char *value, int *replaced) {
  int placeLen = static_cast<int>(strlen(placeholder));
  int valueLen = static_cast<int>(strlen(value));
  for (char *hit = strstr(work, placeholder); hit; hit = strstr(hit, placeholder)) {
    int at = static_cast<int>(hit - work);
    if (*len - placeLen + valueLen > kWorkSize - 1) return false;
    // The + 1 moves the terminator along. With "a$1b" and the value "xyz", 4 - 1 - 2 + 1 = 2 bytes
    // go to index 4, which gives "axyzb" and a length of 5.
    memmove(hit + valueLen, hit + placeLen, static_cast<size_t>(*len - at - placeLen + 1));
    memcpy(hit, value, static_cast<size_t>(valueLen));
    *len += valueLen - placeLen;
    hit += valueLen;
    (*replaced)++;
  }
  return true;
}

}  // namespace

void skipScriptBlanks(const char **cursor, char *last, bool *lineFeed) {
  skipBlanks(cursor, last, lineFeed);
}
void skipScriptBlanks(char **cursor, char *last, bool *lineFeed) {
  skipBlanks(cursor, last, lineFeed);
}
void scriptTokenEnd(const char **cursor) { tokenEnd(cursor); }
void scriptTokenEnd(char **cursor) { tokenEnd(cursor); }

int substituteParams(char **cursor, StringTable &table, const char *const *args, int first,
                     int count) {
  if (!cursor || !*cursor) return 0;
  char *token = *cursor;
  if (!unquoteToken(token)) return printError("missing closing quote: %s\n", token) + 9;
  char prefix[kPrefixMax + 1];
  copyBounded(prefix, toolSettings.paramPrefix, sizeof prefix);
  char placeholders[9][2][kPrefixMax + 2];
  // Ends as 1 with a prefix and as 2 without; the second column is filled only in the latter case,
  // so loops must stop at forms.
  int forms = 0;
  for (int i = 1; i <= 9; i++) {
    forms = 0;
    if (prefix[0]) {
      snprintf(placeholders[i - 1][forms++], sizeof placeholders[0][0], "%s%d", prefix, i);
    } else {
      snprintf(placeholders[i - 1][forms++], sizeof placeholders[0][0], "$%d", i);
      snprintf(placeholders[i - 1][forms++], sizeof placeholders[0][0], "%%%d", i);
    }
  }
  if (strlen(token) > static_cast<size_t>(kWorkSize - 1)) {
    // A long token without placeholders stays as it is; one with them cannot be worked on.
    bool any = false;
    for (int i = 0; i < 9 && !any; i++)
      for (int f = 0; f < forms && !any; f++) any = strstr(token, placeholders[i][f]) != nullptr;
    if (!any) return 0;
    return printError("script token too long (over %d characters): %.80s\n", kWorkSize - 1,
                      token) + 9;
  }
  char work[kWorkSize];
  copyBounded(work, token, sizeof work);
  int len = static_cast<int>(strlen(work));

  int replaced = 0;
  for (int i = 1; i <= 9; i++) {
    const char *value = "";
    // With first 1, placeholder 1 takes args[1]. A null argument counts as empty.
    if (i <= count && args && args[first + i - 1]) value = args[first + i - 1];
    for (int f = 0; f < forms; f++) {
      // Cut at the work buffer: an argument may be longer than anything the script expects.
      if (!replaceAll(work, &len, placeholders[i - 1][f], value, &replaced)) {
        return printError("parameters too long, the result exceeds %d characters: %.80s\n",
                          kWorkSize - 1, token) + 9;
      }
    }
  }
  if (!replaced) return 0;
  // The token "$3" with two arguments ends here: it is replaced by nothing, and *cursor stays on
  // the token.
  if (!work[0]) return 1;
  char *stored = nullptr;
  // The result can be longer than the token, so it needs memory of its own. The table owns it, and
  // *cursor is good only as long as that entry exists.
  if (table.addEntry(work, -1, &stored) != 0) return printError("outofmem") + 9;
  if (!stored) return printError("internal #2310271958") + 9;
  *cursor = stored;
  return 0;
}
