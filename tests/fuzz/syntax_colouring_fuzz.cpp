// Line decoration of hostile lines: TAB expansion, then the syntax colouring under any flag byte,
// offset and width, with a language block of the input or the built-in families. The expansion
// keeps every other character in order and ends each TAB at a multiple of the tab size; the
// colouring writes only its own codes, only into cells that held a blank and lie over the line,
// and of the next line's flag byte changes only the block-comment bit (none in a filtered view).
// Input: four control bytes (flag byte, tab size and expansion flags, offset, width), the line,
// then after a NUL byte the codes already in the row, after another a language block.
#include <cstring>
#include <memory>
#include <string>

#include "config/language_list.h"
#include "fuzz_support.h"
#include "render/syntax_colouring.h"

namespace {

uint8_t flags[3];

uint8_t *flagOf(void *, int32_t line) { return &flags[line < 0 ? 0 : line > 2 ? 2 : line]; }

bool isCode(char c) { return strchr("GrcbiIkK51", c) != nullptr && c != '\0'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (buildKeywordSets(), true);
  (void)ready;
  fuzz::quiet();
  if (size < 4 || size > 20000) return 0;
  std::vector<std::string> parts = fuzz::split(data + 4, size - 4, 3);
  std::unique_ptr<RenderContext> context(new RenderContext());
  context->lineFlags = flagOf;
  context->tabSize = data[1] & 15;
  const int expandFlags = data[1] >> 4 & 3;
  context->filteredView = data[1] >> 6 & 1;
  context->horizontalOffset = data[2] & 0x80 ? (data[2] & 0x7F) * 37 : data[2] & 0x7F;
  const int width = 1 + data[3] * 2;

  // The expansion.
  const std::string &line = parts[0];
  const int destSize = 1 + static_cast<int>(line.size() * 17 % 4096);
  std::string dest(static_cast<size_t>(destSize), '\x7f');
  std::string marks(static_cast<size_t>(width), ' ');
  int n = expandTabs(*context, line.c_str(), &dest[0], destSize, expandFlags, &marks[0], width);
  FUZZ_CHECK(n >= 0 && n < destSize && dest[static_cast<size_t>(n)] == '\0');
  const int tab = context->tabSize < 1 ? 1 : context->tabSize;
  size_t k = 0;
  for (size_t i = 0; i < line.size() && line[i] && k < static_cast<size_t>(n); i++) {
    if (line[i] != '\t') {
      FUZZ_CHECK(dest[k] == line[i]);
      k++;
      continue;
    }
    size_t end = (k / tab + 1) * tab;
    for (; k < end && k < static_cast<size_t>(n); k++)
      FUZZ_CHECK(dest[k] == ' ' || ((expandFlags & 2) && dest[k] == '\t' && k + 1 == end));
  }
  FUZZ_CHECK(k == static_cast<size_t>(n));

  // The colouring, over the expanded line.
  std::string row = parts[1].substr(0, static_cast<size_t>(width));
  row.resize(static_cast<size_t>(width), ' ');
  for (char &c : row)
    if (c == '\0') c = ' ';
  const std::string before = row;
  std::unique_ptr<LanguageList> list;
  const SyntaxLanguage *language = nullptr;
  if (!parts[2].empty()) {
    list.reset(new LanguageList());
    std::string block = parts[2];
    char *cursor = &block[0];
    char *error = nullptr;
    if (list->parseLanguage(&cursor, &error) == 0 && list->count > 0) language = list->languages[0];
  }
  flags[0] = data[0];
  flags[1] = static_cast<uint8_t>(data[0] * 7 + 1);
  const uint8_t nextBefore = flags[1];
  colorizeLine(*context, 0, dest.c_str(), &row[0], width, language);
  FUZZ_CHECK(flags[0] == data[0]);
  if (context->filteredView)
    FUZZ_CHECK(flags[1] == nextBefore);
  else
    FUZZ_CHECK((flags[1] & 0x7F) == (nextBefore & 0x7F));
  const int length = static_cast<int>(strlen(dest.c_str()));
  for (int cell = 0; cell < width; cell++) {
    if (row[cell] == before[cell]) continue;
    FUZZ_CHECK(before[cell] == ' ');
    FUZZ_CHECK(context->horizontalOffset + cell < length);
    FUZZ_CHECK(isCode(row[cell]));
  }
  return 0;
}
