/*
 * Expands placeholders such as #file or $qpath in a command template for one file or folder. The
 * template is first copied into the caller's buffer, then scanned for markers; a table lookup
 * turns each marker reached into a row number, and a callback supplies the value for that row. The
 * joined text goes back into the same buffer and the scan resumes behind the inserted value. A
 * RunExpansion, when given, collects whether an inserted value holds characters the command
 * interpreter would act on.
 */
#include "commands/run_placeholders.h"

#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/tool_settings.h"
#include "commands/command_helpers.h"
#include "commands/text_codecs.h"
#include "files/coi.h"

namespace {

constexpr int kRows = 8, kColumns = 7;
// The row index selects the value in the switch of expandRunPlaceholdersFor and the column index
// decides the quoting, so neither can be reordered alone. An empty string marks an unused cell.
// Names are compared as prefixes in table order, so a new name that begins with an existing one
// has to stand before it.
const char *const kNames[kRows][kColumns] = {
    {"path", "", "purepath", "ppath", "quotpath", "qpath", ""},
    {"file", "", "purefile", "pfile", "quotfile", "qfile", ""},
    {"", "", "pure_file", "p_file", "quot_file", "q_file", ""},
    {"relfile", "rfile", "purerelfile", "prfile", "quotrelfile", "qrfile", "qrelfile"},
    {"base", "", "purebase", "pbase", "quotbase", "qbase", ""},
    {"ext", "", "pureext", "pext", "quotext", "qext", ""},
    {"since", "", "puresince", "psince", "quotsince", "qsince", ""},
    {"text", "", "", "", "quottext", "qtext", ""},
};

// The template into out, with -spat's escapes resolved; 0 or 9.
int copyTemplate(char *out, const char *templateText) {
  // Escapes are resolved before any value is inserted. Done afterwards, the "\t" in a file name
  // such as src\test.c would turn into a TAB.
  if (toolSettings.slashPatterns)
    return unescapeFormat(out, kRunTemplateSize, templateText, (int)strlen(templateText), 0);
  snprintf(out, kRunTemplateSize, "%s", templateText);
  return 0;
}

// The next scan position from `from`: the next '#' while one is left, else the next '$'.
char *nextMarker(char *from) {
  char *hash = strchr(from, '#');
  return hash ? hash : strchr(from, '$');
}

// Replaces the placeholders whose row valueOf gives a value for (it returns false for rows it
// leaves alone, or sets *failed); 0 replaced, 1 none, 9 failed.
template <typename ValueFn>
int replacePlaceholders(char *out, RunExpansion *check, ValueFn valueOf) {
  // In "copy #file x" with the value a.txt, the marker is at offset 5 with length 5; the text
  // becomes "copy a.txt x" and the scan goes on at offset 10.
  bool replaced = false;
  for (char *at = nextMarker(out); at;) {
    int length = 0;
    bool quoted = false, isText = false;
    int row = findRunPlaceholder(at, &length, &quoted, &isText);
    std::string value;
    bool failed = false;
    // An unknown name or a row the callback leaves alone stays in the text as it is; the scan
    // moves one character on, past the marker sign.
    if (row < 0 || !valueOf(row, &value, &failed)) {
      if (failed) return 9;
      at = nextMarker(at + 1);
      continue;
    }
    // The bare value is tested before the quotes are put around it, because a double quote itself
    // counts as unsafe.
    if (check && unsafeForInterpreter(value.c_str(), quoted)) check->unsafe = true;
    if (quoted) value = "\"" + value + "\"";
    // The tail needs its own copy, since the joined text is written over the buffer it lies in.
    std::string rest = at + length;
    size_t offset = (size_t)(at - out);
    std::string joined = std::string(out, offset) + value + rest;
    snprintf(out, kRunTemplateSize, "%s", joined.c_str());
    replaced = true;
    // Continuing behind the value keeps a file name that itself contains "#base" from being
    // expanded again.
    size_t next = offset + value.size();
    if (next >= strlen(out)) break;
    at = nextMarker(out + next);
  }
  return replaced ? 0 : 1;
}

std::string beforeLast(const std::string &text, char c, const char *whenNone) {
  // A separator at position 0 counts as none: for '.', ".profile" stays whole, while "a.tar.gz"
  // gives "a.tar". A null whenNone means that the text itself is the fallback.
  size_t cut = text.rfind(c);
  if (cut == std::string::npos || cut == 0) return whenNone ? whenNone : text;
  return text.substr(0, cut);
}

}  // namespace

int findRunPlaceholder(const char *text, int *length, bool *quoted, bool *isText) {
  if (length) *length = 0;
  if (quoted) *quoted = false;
  if (isText) *isText = false;
  if (!text || (text[0] != '#' && text[0] != '$')) return -1;
  for (int row = 0; row < kRows; row++)
    for (int column = 0; column < kColumns; column++) {
      const char *name = kNames[row][column];
      size_t n = strlen(name);
      // Only the name's own length is compared, so "#file.bak" is found as "#file" and ".bak"
      // stays behind it.
      if (!n || strncmp(text + 1, name, n) != 0) continue;
      // The length includes the marker sign: 5 for "#file".
      if (length) *length = (int)n + 1;
      if (quoted) *quoted = column > 3;
      if (isText) *isText = strstr(name, "text") != nullptr;
      if (toolSettings.debug) printOut("orp %u %u - %s row %d\n", row, column, text, row);
      return row;
    }
  if (toolSettings.debug) printOut("orp none in %s\n", text);
  return -1;
}

namespace {
// Looks at every '#' and '$' of the command, with the same prefix comparison as
// findRunPlaceholder, and stops at the first hit in the given rows.
bool hasPlaceholderOfRows(const char *command, int firstRow, int lastRow) {
  if (!command) return false;
  for (const char *p = command; *p; p++) {
    if (*p != '#' && *p != '$') continue;
    for (int row = firstRow; row <= lastRow; row++)
      for (const char *name : kNames[row])
        if (name[0] && !strncmp(p + 1, name, strlen(name))) return true;
  }
  return false;
}
}  // namespace

// Row 0 is left out, so a command that names only the folder, such as "#path", does not count as
// having a file placeholder.
bool hasFilePlaceholder(const char *command) { return hasPlaceholderOfRows(command, 1, 7); }
bool hasTextPlaceholder(const char *command) { return hasPlaceholderOfRows(command, 7, 7); }

bool unsafeForInterpreter(const char *value, bool quoted) {
  // Bytes are read as unsigned so that characters above 127 are not taken for control characters.
  // '"' and '%' count in quoted values too: the first ends the quoting and the second still starts
  // a variable.
  for (const unsigned char *p = (const unsigned char *)value; *p; p++) {
    if (*p < 32 || *p == '"' || *p == '%') return true;
    if (!quoted && strchr("&|<>^()", *p)) return true;
  }
  return false;
}

int expandRunPlaceholdersFor(char *out, Coi *coi, const char *templateText, RunExpansion *check) {
  if (!out) return 9;
  // The buffer is emptied before the other arguments are checked, so it holds a valid string even
  // when 9 is returned for a null argument.
  out[0] = 0;
  if (!coi || !templateText) return 9;
  std::string name = toolSettings.rel ? coi->rootrelname() : coi->name();
  if (!toolSettings.rel && name.compare(0, 2, ".\\") == 0) name.erase(0, 2);
  const std::string part = fileNamePart(name.c_str());
  if (copyTemplate(out, templateText) != 0) return 9;
  return replacePlaceholders(out, check, [&](int row, std::string *value, bool *failed) {
    switch (row) {
      // "src\a.c" gives "src"; a name without a folder gives ".".
      case 0: *value = beforeLast(name, '\\', "."); break;
      case 1:
      case 7: *value = name; break;
      case 2:
        *value = name;
        for (char &c : *value)
          if (c == ' ') c = '_';
        break;
      case 3: *value = part; break;
      case 4: *value = beforeLast(part, '.', nullptr); break;
      case 5: {
        // The last dot counts: "a.tar.gz" gives "gz", while "a" and ".profile" give an empty
        // extension, which still replaces the placeholder.
        size_t dot = part.rfind('.');
        *value = dot == std::string::npos || dot == 0 ? "" : part.substr(dot + 1);
        break;
      }
      case 6: {
        // Without a reference name the whole expansion fails with 9, so no command is built with
        // the placeholder left in it.
        const char *ref = coi->refName();
        if (!ref || !ref[0]) {
          printError("missing reference name, cannot replace \"since\" token.\n");
          printNote("-sincedir/add/diff may not have been specified before.\n");
          printNote("a previous command may not support passing -since names.\n");
          *failed = true;
          return false;
        }
        *value = ref;
        break;
      }
      default: return false;
    }
    return true;
  });
}

int expandRunPlaceholders(char *out, Coi *coi, const char *templateText, const char *extraText) {
  (void)extraText;
  return expandRunPlaceholdersFor(out, coi, templateText, nullptr);
}

int expandRunPlaceholdersForDir(char *out, const char *folder, const char *templateText,
                                RunExpansion *check) {
  if (!out) return 9;
  out[0] = 0;
  if (!folder || !templateText || copyTemplate(out, templateText) != 0) return 9;
  return replacePlaceholders(out, check, [&](int row, std::string *value, bool *) {
    // File placeholders stay in the text unchanged; a template that has only those returns 1.
    if (row != 0 && row != 7) return false;
    *value = folder;
    return true;
  });
}

const char *skipLeadingBackslash(const char *text) {
  return text && text[0] == '\\' ? text + 1 : text;
}
