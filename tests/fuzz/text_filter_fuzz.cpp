// The text filter's line words over any line: the selection words and the rewriting words
// (replacements, highlights, gates, separators, column forms, conversions) in any order. The
// line never outgrows its buffer; a column form's width and precision, however many digits
// they have, give what the form asks for up to the line's size; a plain replacement replaces
// every occurrence from left to right. Input: a control byte (bit 0 backslash escapes, bit 1
// case, bit 2 no wildcards), then the line and the words, separated by NUL bytes.
#include <cstring>
#include <string>
#include <vector>

#include "base/tool_settings.h"
#include "commands/filter_rewrite.h"
#include "commands/text_filter.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "files/tree_walk.h"
#include "fuzz_support.h"

namespace {

struct Setup {
  ToolSettings tools = toolSettings;
  char notChar = maskNotChar;
  char marker = runChar;
  ~Setup() {
    toolSettings = tools;
    maskNotChar = notChar;
    runChar = marker;
    walkAbort = 0;
  }
};

void useLine(const std::string &line) {
  snprintf(sharedLine, sizeof sharedLine, "%s", line.c_str());
  fillLineAttributes(0);
}

int rewrite(const std::vector<const char *> &words, const std::string &line, int *changes) {
  useLine(line);
  return rewriteLine(words.data(), 0, static_cast<int>(words.size()), changes, 7, 3);
}

void checkLine() {
  FUZZ_CHECK(strlen(sharedLine) <= static_cast<size_t>(kSharedLineSize));
  FUZZ_CHECK(strlen(sharedAttrs) <= static_cast<size_t>(kSharedAttrSize));
}

// The number of a digit text as a width or precision: at most the line's size.
size_t capped(const std::string &digits) {
  size_t n = 0;
  for (char c : digits) {
    n = n * 10 + static_cast<size_t>(c - '0');
    if (n > static_cast<size_t>(kSharedLineSize)) return kSharedLineSize;
  }
  return n;
}

bool isPlainWord(const std::string &text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size < 1 || size > 20000) return 0;
  Setup setup;
  const uint8_t control = data[0];
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 16);
  std::string line = parts[0].substr(0, kSharedLineSize);
  std::vector<const char *> words;
  for (size_t i = 1; i < parts.size(); i++)
    if (!parts[i].empty()) words.push_back(parts[i].c_str());

  toolSettings.slashPatterns = control & 1;
  toolSettings.caseSensitive = (control >> 1) & 1;
  toolSettings.wildcards = (control & 4) ? 0 : 1;

  // Any words: selection, then rewriting.
  int incDepth = 0, cutDepth = 0, starFlags = 0;
  for (int n = 0; n < 3; n++) {
    useLine(line);
    int selected = selectLine(words.data(), 0, static_cast<int>(words.size()), 0, &incDepth, &cutDepth,
                              &starFlags, "fuzz.txt", n + 1);
    FUZZ_CHECK(selected == 0 || selected == 1 || selected == 9);
    checkLine();
  }
  int changes = 0;
  int rc = rewrite(words, line, &changes);
  FUZZ_CHECK(rc == 0 || rc == 9);
  checkLine();
  toolSettings = setup.tools;
  maskNotChar = setup.notChar;
  runChar = setup.marker;
  walkAbort = 0;

  // Column forms: the digits of the input as width and precision.
  std::string digits;
  for (size_t i = 1; i < size; i++)
    if (data[i] >= '0' && data[i] <= '9') digits += static_cast<char>(data[i]);
  if (!digits.empty() && digits.size() <= 80 && line.find('\0') == std::string::npos) {
    const std::string column = line;
    std::string form = "[$" + digits + "col1]";
    FUZZ_CHECK(rewrite({"-form", form.c_str()}, line, &changes) == 0);
    size_t width = capped(digits);
    std::string want = "[" + std::string(width > column.size() ? width - column.size() : 0, ' ') + column + "]";
    FUZZ_CHECK(std::string(sharedLine) == want.substr(0, kSharedLineSize));
    form = "[$." + digits + "col1]";
    FUZZ_CHECK(rewrite({"-form", form.c_str()}, line, &changes) == 0);
    want = "[" + column.substr(0, capped(digits)) + "]";
    FUZZ_CHECK(std::string(sharedLine) == want.substr(0, kSharedLineSize));
  }

  // A replacement of plain words: every occurrence, from left to right.
  if (parts.size() > 2 && isPlainWord(parts[1]) && parts[1].size() < 190 && parts[2].size() < 190) {
    bool plainTarget = true;
    for (char c : parts[2]) plainTarget = plainTarget && c != '_' && c != '\\' && c != '%';
    if (plainTarget) {
      toolSettings.caseSensitive = 1;
      std::string expression = "_" + parts[1] + "_" + parts[2] + "_";
      std::string want;
      size_t at = 0;
      for (size_t hit; (hit = line.find(parts[1], at)) != std::string::npos; at = hit + parts[1].size())
        want += line.substr(at, hit - at) + parts[2];
      want += line.substr(at);
      int replaced = rewrite({"-rep", expression.c_str()}, line, &changes);
      if (want.size() < static_cast<size_t>(kSharedLineSize)) {
        FUZZ_CHECK(replaced == 0);
        FUZZ_CHECK(std::string(sharedLine) == want);
      } else {
        FUZZ_CHECK(replaced == 9);
      }
    }
  }
  return 0;
}
