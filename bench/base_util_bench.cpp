// Throughput of the line reader and the file digest over a generated file.
// Run by hand: wine build/i686/base_util_bench.exe [megabytes]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/clock.h"
#include "base/line_reader.h"
#include "base/md5.h"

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
  return 0;
}
