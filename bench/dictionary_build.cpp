// Loads a folder as the viewer does and builds the word dictionary through the same slices the
// views run (feeding, then the final phases), without a user to give way to. Run by hand:
// dictionary_build FOLDER
#include <chrono>
#include <cstdio>
#include <memory>

#include "folder_load.h"
#include "search/word_dictionary.h"

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: dictionary_build FOLDER\n");
    return 9;
  }
  if (!benchload::loadFolder(argv[1]).usable) return 9;
  const int64_t bytes = mainText.usedTextBytes;
  printf("lines: %d\n", (int)mainText.lineCount());

  using Clock = std::chrono::steady_clock;
  auto dictionary = std::make_unique<WordDictionary>();
  auto start = Clock::now();
  dictionary->reset();
  while (dictionary->isFeeding()) dictionary->feedSlice(mainText, nullptr, nullptr);
  while (dictionary->isFinishing()) dictionary->finishStep(nullptr, nullptr);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!dictionary->isReady()) fprintf(stderr, "the build stopped in state %d\n", dictionary->state);
  printf("unique words: %ld\n", (long)dictionary->buckets.size());
  printf("build seconds: %.3f\n", seconds);
  printf("MB/s: %.1f\n", seconds > 0 ? bytes / seconds / 1e6 : 0.0);
  if (benchload::messageCount())
    fprintf(stderr, "%d messages during the run\n", benchload::messageCount());
  return 0;
}
