// Stops loads of a folder at random points, as ESCAPE does, and measures how long each load takes
// to end after the stop: the loader thread's walk with its read-ahead, the load target and the
// text store, as the viewer runs them. After each stop the store is finished and checked: every
// block closed, the lines numbered without a gap. Run by hand:
// load_stop FOLDER [LOADS] [LONGEST_DELAY_MS]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "base/clock.h"
#include "folder_load.h"
#include "text/text_block.h"

namespace {

// Whether the store is whole: blocks closed and their line ranges one after the other.
bool storeIsWhole() {
  int32_t line = 0;
  for (int32_t b = 0; b < mainText.blockCount(); b++) {
    TextBlock *block = mainText.blockAt(b);
    if (block->isOpen() || block->firstLine != line) return false;
    line = block->endLine;
  }
  return line == mainText.lineCount();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: load_stop FOLDER [LOADS] [LONGEST_DELAY_MS]\n");
    return 2;
  }
  const char *folder = argv[1];
  const int loads = argc > 2 ? atoi(argv[2]) : 200;
  // A first load, whole, gives the time over which the stops are spread.
  int64_t start = currentTick();
  if (!benchload::loadFolder(folder).usable) return 9;
  const int64_t whole = currentTick() - start;
  const int longest = argc > 3 ? atoi(argv[3]) : static_cast<int>(whole > 10 ? whole : 10);
  printf("folder: %s\nwhole load: %lld ms, %d files\nstops spread over 0 to %d ms\n", folder,
         static_cast<long long>(whole), static_cast<int>(mainText.fileCount()), longest);
  mainText.clear();

  std::mt19937 random(58);
  std::uniform_int_distribution<int> delay(0, longest);
  int64_t worst = 0, total = 0;
  int over = 0, broken = 0, ended = 0;
  for (int i = 0; i < loads; i++) {
    const int wait = delay(random);
    std::atomic<int64_t> stoppedAt{0};
    std::atomic<bool> done{false};
    std::thread stopper([&] {
      int64_t until = currentTick() + wait;
      while (!done && currentTick() < until) sleepMs(1);
      if (done) return;
      stoppedAt = currentTick();
      userBreak = 1;
    });
    benchload::loadFolder(folder);
    const int64_t endedAt = currentTick();
    done = true;
    stopper.join();
    if (!storeIsWhole()) broken++;
    if (stoppedAt) {
      const int64_t took = endedAt - stoppedAt;
      total += took;
      if (took > worst) worst = took;
      if (took > 1000) over++;
      ended++;
    }
    userBreak = 0;
    walkAbort = 0;
    mainText.clear();
  }
  printf("loads: %d, stopped before their end: %d\n", loads, ended);
  printf("from the stop to the end: longest %lld ms, mean %.1f ms, over a second: %d\n",
         static_cast<long long>(worst), ended ? static_cast<double>(total) / ended : 0.0, over);
  printf("stores not whole after a stop: %d\n", broken);
  return over || broken ? 1 : 0;
}
