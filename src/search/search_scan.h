#pragma once
#include <cstdint>

class TextStore;
class TextBlock;
class FileSelection;
class SearchContext;
struct SearchExpression;

constexpr int32_t kOverviewBytes = 2010;  // cells of a position's hit overview
constexpr int64_t kScanSliceMs = 50;      // how long a scan runs before it looks at the input
constexpr int64_t kScanUnitBytes = 256 * 1024;  // text handed to one thread at a time

// One pass of the find expression over the lines of the selected files, the way the search run
// and the filtered view both need it. It reads the store only.
//
// A large text is scanned by several threads: each takes the next run of lines, and the calling
// thread adds up their hits in text order, so that every figure and every call below comes out
// as one thread gives it.
struct SearchScan {
  TextStore *store = nullptr;
  const FileSelection *selection = nullptr;
  SearchContext *context = nullptr;
  const SearchExpression *find = nullptr;

  // The hit overview: a hit sets bit 0 of its cell. Cells at or beyond either the size or the
  // array's length are left alone, whatever size a bookmark brought along.
  uint8_t *overviewMarks = nullptr;
  int32_t overviewSize = 0;
  // Lines at or beyond this are a broken index (0: no check); the scan stops there.
  int32_t lineLimit = 0;

  // Without noInterrupt the scan looks every 1024 lines (with several threads: after every run
  // of lines) whether its slice is over, and then whether input waits; it gives way when some
  // does.
  bool noInterrupt = false;
  bool (*inputWaiting)() = nullptr;

  // Called for every hit with its global line, its block and the block's index, in text order.
  void (*onHit)(void *owner, int32_t line, TextBlock *block, int32_t blockIndex) = nullptr;
  void *owner = nullptr;
  // Called while the scan still runs, after hits came in (with one thread: once the first slice
  // is over), until it returns true: the caller may show the first screen of hits then.
  bool (*onProgress)(void *owner) = nullptr;

  // Threads to use: 0 as the machine has cores (scanThreadCount), 1 the calling thread alone.
  int threads = 0;
  // About how many bytes of text one thread takes at a time; 0 is kScanUnitBytes.
  int64_t unitBytes = 0;

  uint32_t hitCount = 0;
  int32_t firstHit = -1;
  int64_t linesScanned = 0;
  bool gaveWay = false;
  int32_t badLine = -1;
  int threadsUsed = 0;  // threads that took part in the last run
};

// Runs the scan from the first selected file; deadline is the tick at which the first slice
// ends. 0 when every line was tested, 1 when it gave way to input or met a broken line.
int scanSelectedFiles(SearchScan &scan, int64_t deadline);

// The overview cell of a global line among lineCount lines, -1 when it has none.
int32_t overviewSlot(int64_t line, int64_t lineCount, int32_t overviewSize);
