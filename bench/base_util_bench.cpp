// Throughput of the line reader and the file digest over a generated file, and the wildcard
// matcher on a long line with a long pattern anchored at the end.
// Run by hand: wine build/i686/base_util_bench.exe [megabytes]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/clock.h"
#include "base/line_reader.h"
#include "base/md5.h"
#include "base/text_match.h"

int main(int argc, char **argv) {
  int megabytes = argc > 1 ? atoi(argv[1]) : 200;
  const char *path = "base_util_bench.tmp";
  FILE *f = fopen(path, "wb");
  if (!f) return 9;
  std::string line;
  for (int i = 0; i < 60; i++) line += static_cast<char>('a' + i % 26);
  line += "\r\n";
  long long bytes = 0;
  while (bytes < megabytes * 1000000LL) {
    fwrite(line.data(), 1, line.size(), f);
    bytes += static_cast<long long>(line.size());
  }
  fclose(f);

  f = fopen(path, "rb");
  if (!f) return 9;
  resetFileLineReader();
  char buf[4096];
  long long lines = 0;
  int64_t start = perfCounter();
  while (readFileLine(buf, sizeof buf, f) > 0) lines++;
  int64_t ms = perfCounterMs(perfCounter() - start);
  fclose(f);
  printf("readFileLine: %lld lines, %lld bytes in %lld ms: %lld MB/s\n", lines, bytes,
         static_cast<long long>(ms), bytes / 1000 / ms);

  uint8_t digest[16];
  start = perfCounter();
  md5OfFile(path, digest);
  ms = perfCounterMs(perfCounter() - start);
  printf("md5OfFile: %lld ms: %lld MB/s\n", static_cast<long long>(ms), bytes / 1000 / ms);
  start = perfCounter();
  int rc = md5OfFileUnbuffered(path, digest, true);
  ms = perfCounterMs(perfCounter() - start);
  printf("md5OfFileUnbuffered (rc %d): %lld ms: %lld MB/s\n", rc, static_cast<long long>(ms),
         bytes / 1000 / ms);
  remove(path);

  // Attempts from every 'a' before 1503 place the long part at its first occurrence and miss the
  // end; the matcher must not redo that work per attempt.
  std::string text = std::string(2000, 'a') + "b" + std::string(1998, 'a') + "b";
  std::string pattern = "a*" + std::string(497, 'a') + "b";
  int found = 0, at = -1, length = -1;
  start = perfCounter();
  for (int i = 0; i < 100; i++)
    found += matchstr(text.c_str(), pattern.c_str(), MATCH_ANCHOR_END, &at, &length);
  ms = perfCounterMs(perfCounter() - start);
  printf("matchstr, 4000 characters, 500-character pattern, end anchor: %d x 100 (at %d, %d) in "
         "%lld ms\n",
         found, at, length, static_cast<long long>(ms));
  return 0;
}
