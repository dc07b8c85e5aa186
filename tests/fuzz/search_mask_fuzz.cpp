// The search mask parser and the line matcher: a mask and a line from the input. A hit lies
// inside the line, and a line that matches with flag word 0 also matches with its own class
// signature as the text store keeps it.
#include <cstring>
#include <memory>

#include "base/text_match.h"
#include "fuzz_support.h"
#include "text/char_classes.h"
#include "search/search_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::startSearchTables();
  fuzz::quiet();
  uint8_t control = data[0];
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 3);
  static SearchContext *ctx = new SearchContext;
  static SearchExpression *find = new SearchExpression, *path = new SearchExpression;
  ctx->allowops = control & 1;
  ctx->searchseq = (control >> 1) & 1;
  ctx->accentSensitive = (control >> 2) & 1;
  ctx->punctSensitive = (control >> 3) & 1;
  ctx->fastLoad = (control >> 4) & 1;
  find->caseSensitive = (control >> 5) & 1;
  snprintf(find->maskText, sizeof find->maskText, "%s", parts[0].c_str());
  ctx->prepareSearch(*find, *path, parts[2].c_str(), false);
  // The store gives every line a blank at its end, unless it was loaded fast.
  std::string line = parts[1];
  if (!ctx->fastLoad) line += ' ';
  int offset = -7, length = -7;
  uint8_t plain = ctx->matchLine(line.c_str(), 0, *find, ctx->searchMap, &offset, &length, 0);
  FUZZ_CHECK(plain <= 1);
  if (offset != -7) {
    FUZZ_CHECK(offset >= 0 && length >= 0);
    FUZZ_CHECK(offset + length <= static_cast<int>(line.size()));
  }
  uint32_t own = charClassSignature(line.c_str());
  uint8_t withSignature = ctx->matchLine(line.c_str(), own, *find, ctx->searchMap, nullptr,
                                         nullptr, 0);
  if (plain) FUZZ_CHECK(withSignature == 1);
  ctx->matchPath(parts[2].c_str(), *path);
  return 0;
}
