// Matches a find mask over many generated lines and prints the time per million lines, the way a
// search run does (class signature first). Run by hand: search_match.exe [lines] [mask]...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/text_match.h"
#include "text/char_classes.h"
#include "search/search_context.h"

namespace {

// The seed is a constant, so equal counts give equal lines and runs can be compared. A line gets 4
// to 15 words, each followed by a space; the first has 4 + 12345 % 12 = 13.
std::vector<std::string> makeLines(int count) {
  static const char *const words[] = {
      "int",   "return", "value", "const", "char",  "static", "void", "for",  "while", "if",
      "else",  "buffer", "size",  "count", "index", "text",   "line", "name", "file",  "error",
      "=",     "(",      ")",     "{",     "}",     ";",      "0",    "1",    "i",     "x->y",
      "Stra\xDF" "e", "caf\xE9", "\"quoted\"", "path/to/file.cpp", "a\tb"};
  const int nWords = sizeof words / sizeof words[0];
  std::vector<std::string> lines;
  lines.reserve(count);
  unsigned seed = 12345;
  for (int i = 0; i < count; i++) {
    std::string line;
    int n = 4 + static_cast<int>(seed % 12);
    for (int w = 0; w < n; w++) {
      seed = seed * 1103515245u + 12345u;
      // Takes the index from the upper half of the seed, because the low bits of a generator
      // modulo a power of two repeat after short periods.
      line += words[(seed >> 16) % nWords];
      line += ' ';
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char **argv) {
  int count = argc > 1 ? atoi(argv[1]) : 1000000;
  std::vector<const char *> masks;
  // Masks start at the second argument, so a mask can only be given after a line count.
  for (int i = 2; i < argc; i++) masks.push_back(argv[i]);
  if (masks.empty())
    masks = {"buffer", "zq", "int AND value", "foo OR index", "NOT error", "WORD i",
             "COL2 b",  "LEND ;", "value*size NOT char"};

  codePageClasses.init(1252);
  accentThreshold = 192;
  wordCharTable.fill();
  separatorCharTable.fill();
  std::vector<std::string> lines = makeLines(count);
  std::vector<uint32_t> flags(lines.size());
  // Signatures are computed once, outside the timed loop, so the times cover matchLine alone.
  for (size_t i = 0; i < lines.size(); i++) flags[i] = charClassSignature(lines[i].c_str());

  auto ctx = std::make_unique<SearchContext>();
  auto find = std::make_unique<SearchExpression>();
  auto path = std::make_unique<SearchExpression>();
  for (const char *mask : masks) {
    snprintf(find->maskText, sizeof find->maskText, "%s", mask);
    // Must run again for each mask, since find is reused; it stays ahead of the clock so that
    // preparation is not timed.
    ctx->prepareSearch(*find, *path, "", false);
    auto t0 = std::chrono::steady_clock::now();
    long hits = 0;
    for (size_t i = 0; i < lines.size(); i++)
      hits += ctx->matchLine(lines[i].c_str(), flags[i], *find, ctx->searchMap, nullptr, nullptr, 0);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
    // Scales to a million lines whatever the count: 50 ms over 200000 lines prints as 250.0.
    printf("%-24s %8ld hits  %8.1f ms per million lines\n", mask, hits, ms * 1e6 / lines.size());
  }
  return 0;
}
