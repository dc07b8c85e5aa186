#include "search/search_scan.h"

#include "base/clock.h"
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
  uint64_t tested = 0;
  for (int32_t b = scan.selection->next(store, -1); b >= 0; b = scan.selection->next(store, b)) {
    TextBlock *block = store.blockAt(b);
    if (!block) continue;
    const int32_t first = block->firstLine;
    for (int32_t i = 0; i < block->lineCount; i++) {
      const int32_t line = first + i;
      if (scan.lineLimit > 0 && line >= scan.lineLimit) {
        scan.badLine = line;
        scan.linesScanned = static_cast<int64_t>(tested);
        return 1;
      }
      uint32_t flags = 0;
      const char *text = block->lineWithClasses(i, &flags);
      if (context.matchLine(text, flags, find, context.searchMap, nullptr, nullptr, 0)) {
        scan.hitCount++;
        int32_t slot = overviewSlot(line, lineCount, scan.overviewSize);
        if (slot >= 0 && scan.overviewMarks) scan.overviewMarks[slot] |= 1;
        if (scan.firstHit < 0) scan.firstHit = line;
        if (scan.onHit) scan.onHit(scan.owner, line, block, b);
      }
      // Reading the clock costs more than testing a line; look only now and then.
      if ((++tested & 1023) == 1023 && !scan.noInterrupt && currentTick() >= deadline) {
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
