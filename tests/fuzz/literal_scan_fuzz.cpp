// The literal prefilter of the scan against the line matcher: a mask, a line and the lines
// around it from the input. Whenever the matcher takes the line, the prefilter must find a
// literal inside it and let it through; it may pass lines the matcher then refuses.
#include <cstring>
#include <string>

#include "base/text_match.h"
#include "fuzz_support.h"
#include "text/char_classes.h"
#include "search/literal_scan.h"
#include "search/search_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::startSearchTables();
  fuzz::quiet();
  uint8_t control = data[0];
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 4);
  static SearchContext *ctx = new SearchContext;
  static SearchExpression *find = new SearchExpression, *path = new SearchExpression;
  ctx->allowops = 1;
  ctx->searchseq = control & 1;
  ctx->accentSensitive = (control >> 1) & 1;
  ctx->punctSensitive = (control >> 2) & 1;
  find->caseSensitive = (control >> 3) & 1;
  snprintf(find->maskText, sizeof find->maskText, "%s", parts[0].c_str());
  ctx->prepareSearch(*find, *path, "", false);

  LiteralScan literal;
  if (!literal.prepare(*find, ctx->searchMap)) return 0;

  // The lines as the store keeps them: each ends with a blank and a NUL, one after the other.
  auto stored = [](const std::string &text) {
    std::string line;
    for (char c : text) line.push_back(c == '\n' || c == 0 ? ' ' : c);
    return line + " ";
  };
  std::string before = stored(parts[2]), line = stored(parts[1]), after = stored(parts[3]);
  std::string run = before + '\0' + line + '\0' + after + '\0';
  const char *begin = run.data(), *end = begin + run.size();
  const char *lineBegin = begin + before.size() + 1;
  const char *lineEnd = lineBegin + line.size() + 1;

  const bool matches = ctx->matchLine(lineBegin, 0, *find, ctx->searchMap, nullptr, nullptr, 0) != 0;
  // The first place at or behind the line's start, as the scan meets it running from the start.
  const char *at = begin;
  const char *hit = nullptr;
  while ((hit = literal.find(at, end)) != nullptr && hit < lineBegin) at = hit + 1;
  const bool passes = hit && hit < lineEnd &&
                      (!literal.checksLines() || literal.holdsTheOthers(lineBegin, lineEnd));
  if (matches) FUZZ_CHECK(passes);
  if (hit) FUZZ_CHECK(hit >= begin && hit < end);
  return 0;
}
