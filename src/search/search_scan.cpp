#include "search/search_scan.h"

#include <algorithm>

#include "base/clock.h"
#include "search/literal_scan.h"
#include "search/path_selection.h"
#include "search/search_context.h"
#include "text/text_store.h"

int32_t overviewSlot(int64_t line, int64_t lineCount, int32_t overviewSize) {
  if (overviewSize <= 0 || lineCount <= 0 || line < 0) return -1;
  int64_t slot = line * overviewSize / lineCount;
  if (slot >= overviewSize || slot >= kOverviewBytes) return -1;
  return static_cast<int32_t>(slot);
}

int scanSelectedFiles(SearchScan &scan, int64_t deadline) {
  TextStore &store = *scan.store;
  SearchContext &context = *scan.context;
  const SearchExpression &find = *scan.find;
  const int64_t lineCount = store.lineCount();
  // Lines without the required literal cannot match: they are counted as tested and skipped.
  LiteralScan literal;
  const bool skipping = literal.prepare(find, context.searchMap);
  uint64_t tested = 0;
  for (int32_t b = scan.selection->next(store, -1); b >= 0; b = scan.selection->next(store, b)) {
    TextBlock *block = store.blockAt(b);
    if (!block) continue;
    const int32_t first = block->firstLine;
    const bool indexed = skipping && !block->addingOpen && block->lines && block->text;
    for (int32_t i = 0; i < block->lineCount;) {
      const int32_t line = first + i;
      if (scan.lineLimit > 0 && line >= scan.lineLimit) {
        scan.badLine = line;
        scan.linesScanned = static_cast<int64_t>(tested);
        return 1;
      }
      int32_t skip = 0;
      if (indexed) {
        // Up to the next look at the clock and short of the line limit, so that both happen
        // where the line by line scan has them.
        int32_t window = static_cast<int32_t>(((1022 - (tested & 1023)) & 1023) + 1);
        int32_t end = block->lineCount - i < window ? block->lineCount : i + window;
        if (scan.lineLimit > 0 && scan.lineLimit - first < end) end = scan.lineLimit - first;
        const char *from = block->lines[i];
        const char *to = end < block->lineCount ? block->lines[end] : block->text + block->length;
        const char *hit = literal.find(from, to);
        int32_t holder = end;
        if (hit) holder = static_cast<int32_t>(
                     std::upper_bound(&block->lines[i], &block->lines[end], hit) - &block->lines[0]) - 1;
        skip = holder - i;
        // A line that holds the rarest literal but lacks another required one cannot match either.
        if (skip == 0 && literal.otherCount() > 0) {
          const char *lineEnd = i + 1 < block->lineCount ? block->lines[i + 1] : block->text + block->length;
          if (!literal.holdsTheOthers(block->lines[i], lineEnd)) skip = 1;
        }
      }
      if (skip > 0) {
        i += skip;
        tested += static_cast<uint64_t>(skip);
      } else {
        uint32_t flags = 0;
        const char *text = block->lineWithClasses(i, &flags);
        if (context.matchLine(text, flags, find, context.searchMap, nullptr, nullptr, 0)) {
          scan.hitCount++;
          int32_t slot = overviewSlot(line, lineCount, scan.overviewSize);
          if (slot >= 0 && scan.overviewMarks) scan.overviewMarks[slot] |= 1;
          if (scan.firstHit < 0) scan.firstHit = line;
          if (scan.onHit) scan.onHit(scan.owner, line, block, b);
        }
        i++;
        tested++;
      }
      // Reading the clock costs more than testing a line; look only now and then.
      if ((tested & 1023) == 1023 && !scan.noInterrupt && currentTick() >= deadline) {
        if (scan.inputWaiting && scan.inputWaiting()) {
          scan.gaveWay = true;
          scan.linesScanned = static_cast<int64_t>(tested);
          return 1;
        }
        deadline += kScanSliceMs;
      }
    }
  }
  scan.linesScanned = static_cast<int64_t>(tested);
  return 0;
}
