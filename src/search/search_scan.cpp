#include "search/search_scan.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "base/clock.h"
#include "search/literal_scan.h"
#include "search/path_selection.h"
#include "search/scan_team.h"
#include "search/search_context.h"
#include "text/text_store.h"

namespace {

// The end of a block's line j - 1: the start of line j, or the end of the text.
inline const char *lineStart(const TextBlock *block, int32_t j) {
  return j < block->lineCount ? block->lines[j] : block->text + block->length;
}

// Lines [from, to) of one block, part of one thread's run.
struct Segment {
  int32_t blockIndex;
  TextBlock *block;
  int32_t from, to;
};

// One run of lines that one thread scans; its hits wait there, in order, until they are added
// up.
struct Unit {
  int32_t firstSegment = 0, endSegment = 0;
  std::vector<int32_t> hits;
  int64_t tested = 0;
  std::atomic<bool> done{false};
};

struct ScanJob : ScanTeamJob {
  const SearchExpression *find = nullptr;  // a copy: the view may compile its own again meanwhile
  const LiteralScan *literal = nullptr;
  bool skipping = false;
  std::vector<Segment> segments;
  std::unique_ptr<Unit[]> units;
  int32_t unitCount = 0;
  std::atomic<int32_t> next{0};
  // Each thread matches with a context of its own; slot 0 is the calling thread's.
  std::vector<std::unique_ptr<SearchContext>> contexts;
  std::atomic<int> joined{0};
  // The calling thread waits here for the run it has to add up next.
  std::mutex mutex;
  std::condition_variable doneSignal;
  std::atomic<bool> waiting{false};
};

// Tests the lines of one run: only those that hold the literals go to the matcher.
void scanUnit(const ScanJob &job, Unit &unit, SearchContext &context) {
  const SearchExpression &find = *job.find;
  const LiteralScan &literal = *job.literal;
  int64_t tested = 0;
  for (int32_t s = unit.firstSegment; s < unit.endSegment; s++) {
    const Segment &seg = job.segments[static_cast<size_t>(s)];
    TextBlock *block = seg.block;
    const char *segmentEnd = lineStart(block, seg.to);
    for (int32_t i = seg.from; i < seg.to;) {
      if (job.skipping) {
        const char *hit = literal.find(block->lines[i], segmentEnd);
        if (!hit) {
          tested += seg.to - i;
          break;
        }
        const int32_t holder = static_cast<int32_t>(
            std::upper_bound(&block->lines[i], &block->lines[seg.to], hit) - &block->lines[0]) - 1;
        tested += holder - i;
        i = holder;
        if (literal.checksLines() && !literal.holdsTheOthers(block->lines[i], lineStart(block, i + 1))) {
          i++;
          tested++;
          continue;
        }
      }
      uint32_t flags = 0;
      const char *text = block->lineWithClasses(i, &flags);
      if (context.matchLine(text, flags, find, context.searchMap, nullptr, nullptr, 0))
        unit.hits.push_back(block->firstLine + i);
      i++;
      tested++;
    }
  }
  unit.tested = tested;
}

void finishUnit(ScanJob &job, Unit &unit) {
  unit.done.store(true);
  if (job.waiting.load()) {
    std::lock_guard<std::mutex> lock(job.mutex);
    job.doneSignal.notify_all();
  }
}

void helperWork(ScanTeamJob *base, int) {
  ScanJob &job = *static_cast<ScanJob *>(base);
  const int slot = job.joined.fetch_add(1) + 1;
  if (slot >= static_cast<int>(job.contexts.size())) return;
  SearchContext &context = *job.contexts[static_cast<size_t>(slot)];
  while (!job.cancelled.load()) {
    const int32_t k = job.next.fetch_add(1);
    if (k >= job.unitCount) break;
    scanUnit(job, job.units[k], context);
    finishUnit(job, job.units[k]);
  }
}

// The one-thread scan, with its look at the clock every 1024 lines.
int scanInline(SearchScan &scan, int64_t deadline, const LiteralScan &literal, bool skipping) {
  TextStore &store = *scan.store;
  SearchContext &context = *scan.context;
  const SearchExpression &find = *scan.find;
  const int64_t lineCount = store.lineCount();
  // The caller's early screen compiles the masks again, which lets the matcher report a faulty
  // wildcard word once more: such a scan shows its hits at the end only.
  bool progressDone = scan.onProgress == nullptr || matcherMayReport(find);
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
        const char *hit = literal.find(block->lines[i], lineStart(block, end));
        int32_t holder = end;
        if (hit) holder = static_cast<int32_t>(
                     std::upper_bound(&block->lines[i], &block->lines[end], hit) - &block->lines[0]) - 1;
        skip = holder - i;
        // A line that holds a literal but lacks the rest of its branch cannot match either.
        if (skip == 0 && literal.checksLines() &&
            !literal.holdsTheOthers(block->lines[i], lineStart(block, i + 1)))
          skip = 1;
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
        if (!progressDone && scan.hitCount > 0) progressDone = scan.onProgress(scan.owner);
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

// Splits the selected lines into runs of about unitBytes each, in text order. False when some
// selected block is still being filled: such a scan stays on the calling thread.
bool planUnits(const SearchScan &scan, int64_t unitBytes, ScanJob &job, int32_t &badLine) {
  TextStore &store = *scan.store;
  std::vector<int32_t> unitStarts;
  int64_t unitFill = 0;
  badLine = -1;
  for (int32_t b = scan.selection->next(store, -1); b >= 0 && badLine < 0;
       b = scan.selection->next(store, b)) {
    TextBlock *block = store.blockAt(b);
    if (!block || block->lineCount <= 0) continue;
    if (block->addingOpen || !block->lines || !block->text) return false;
    int32_t count = block->lineCount;
    if (scan.lineLimit > 0 && block->firstLine + count > scan.lineLimit) {
      // The scan stops at the first line beyond the limit, as one thread does.
      badLine = std::max(block->firstLine, scan.lineLimit);
      count = std::max(0, scan.lineLimit - block->firstLine);
    }
    for (int32_t from = 0; from < count;) {
      // The lines that still fit into the run, at least one.
      const char *start = block->lines[from];
      const int64_t room = unitBytes - unitFill;
      int32_t to = count;
      if (lineStart(block, count) - start > room)
        to = static_cast<int32_t>(std::upper_bound(&block->lines[from + 1], &block->lines[count],
                                                   start + room) -
                                  &block->lines[0]);
      if (unitFill == 0) unitStarts.push_back(static_cast<int32_t>(job.segments.size()));
      job.segments.push_back({b, block, from, to});
      unitFill += lineStart(block, to) - block->lines[from];
      if (unitFill >= unitBytes) unitFill = 0;
      from = to;
    }
  }
  job.unitCount = static_cast<int32_t>(unitStarts.size());
  job.units.reset(new (std::nothrow) Unit[unitStarts.size() + 1]);
  if (!job.units) return false;
  for (size_t k = 0; k < unitStarts.size(); k++) {
    job.units[k].firstSegment = unitStarts[k];
    job.units[k].endSegment =
        k + 1 < unitStarts.size() ? unitStarts[k + 1] : static_cast<int32_t>(job.segments.size());
  }
  return true;
}

// Adds one run's hits to the scan, in order, as the one-thread scan adds them line by line.
void mergeUnit(SearchScan &scan, const ScanJob &job, Unit &unit, int64_t lineCount) {
  int32_t s = unit.firstSegment;
  for (int32_t line : unit.hits) {
    while (s + 1 < unit.endSegment) {
      const Segment &seg = job.segments[static_cast<size_t>(s)];
      if (line < seg.block->firstLine + seg.to) break;
      s++;
    }
    const Segment &seg = job.segments[static_cast<size_t>(s)];
    scan.hitCount++;
    int32_t slot = overviewSlot(line, lineCount, scan.overviewSize);
    if (slot >= 0 && scan.overviewMarks) scan.overviewMarks[slot] |= 1;
    if (scan.firstHit < 0) scan.firstHit = line;
    if (scan.onHit) scan.onHit(scan.owner, line, seg.block, seg.blockIndex);
  }
  scan.linesScanned += unit.tested;
  std::vector<int32_t>().swap(unit.hits);
}

}  // namespace

int32_t overviewSlot(int64_t line, int64_t lineCount, int32_t overviewSize) {
  if (overviewSize <= 0 || lineCount <= 0 || line < 0) return -1;
  int64_t slot = line * overviewSize / lineCount;
  if (slot >= overviewSize || slot >= kOverviewBytes) return -1;
  return static_cast<int32_t>(slot);
}

int scanSelectedFiles(SearchScan &scan, int64_t deadline) {
  // Lines without the required literals cannot match: they are counted as tested and skipped.
  LiteralScan literal;
  const bool skipping = literal.prepare(*scan.find, scan.context->searchMap);
  scan.threadsUsed = 1;
  int threads = scan.threads > 0 ? scan.threads : scanThreadCount();
  if (threads > kScanThreadBound) threads = kScanThreadBound;
  // A scan whose matcher may log stays on the calling thread, so that its messages come once
  // and in order, as they always did.
  if (threads <= 1 || matcherMayReport(*scan.find)) return scanInline(scan, deadline, literal, skipping);

  ScanJob job;
  int32_t badLine = -1;
  const int64_t unitBytes = scan.unitBytes > 0 ? scan.unitBytes : kScanUnitBytes;
  if (!planUnits(scan, unitBytes, job, badLine) || job.unitCount < 2)
    return scanInline(scan, deadline, literal, skipping);

  auto find = std::make_unique<SearchExpression>(*scan.find);
  job.find = find.get();
  job.literal = &literal;
  job.skipping = skipping;
  job.work = helperWork;
  const int helpers = std::min(threads - 1, job.unitCount - 1);
  for (int k = 0; k <= helpers; k++) {
    job.contexts.emplace_back(new (std::nothrow) SearchContext(*scan.context));
    if (!job.contexts.back()) {
      job.contexts.pop_back();
      break;
    }
  }
  if (job.contexts.empty()) return scanInline(scan, deadline, literal, skipping);
  SearchContext &own = *job.contexts[0];
  ScanTeam &team = ScanTeam::instance();
  if (job.contexts.size() > 1) team.start(&job, static_cast<int>(job.contexts.size()) - 1);

  const int64_t lineCount = scan.store->lineCount();
  bool progressDone = scan.onProgress == nullptr;
  int32_t merged = 0;
  while (merged < job.unitCount) {
    // A look at the clock after every run added up, taken or waited for.
    if (!scan.noInterrupt && currentTick() >= deadline) {
      if (scan.inputWaiting && scan.inputWaiting()) {
        scan.gaveWay = true;
        break;
      }
      deadline += kScanSliceMs;
    }
    Unit &unit = job.units[merged];
    if (unit.done.load()) {
      const bool hadHits = !unit.hits.empty();
      mergeUnit(scan, job, unit, lineCount);
      merged++;
      if (!progressDone && hadHits && merged < job.unitCount) progressDone = scan.onProgress(scan.owner);
      continue;
    }
    // The calling thread takes runs too while there are any, and waits for the others after.
    const int32_t k = job.next.fetch_add(1);
    if (k < job.unitCount) {
      scanUnit(job, job.units[k], own);
      job.units[k].done.store(true);
      continue;
    }
    std::unique_lock<std::mutex> lock(job.mutex);
    job.waiting.store(true);
    job.doneSignal.wait_for(lock, std::chrono::milliseconds(2), [&] { return unit.done.load(); });
    job.waiting.store(false);
  }
  job.cancelled.store(true);
  if (job.contexts.size() > 1) team.finish(&job);
  scan.threadsUsed = 1 + std::min(job.joined.load(), static_cast<int>(job.contexts.size()) - 1);
  if (scan.gaveWay) return 1;
  if (badLine >= 0) {
    scan.badLine = badLine;
    return 1;
  }
  return 0;
}
