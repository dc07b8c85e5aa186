#pragma once
// Shared by the fuzz targets: a check that stops the run with the failed condition, the input
// split at its first NUL bytes, and quiet messages.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/messages.h"
#include "files/tar_reader.h"

#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      abort();                                                                         \
    }                                                                                  \
  } while (0)

namespace fuzz {

inline int dropMessage(int, const char *) { return 0; }
inline void dropTarLog(int, const char *) {}

// Messages and the tar reader's log go nowhere: a run prints only what it finds.
inline void quiet() {
  messageHook = dropMessage;
  setTarLogCallback(dropTarLog);
}

// The input cut at NUL bytes into at most `count` texts; the last one takes the rest.
inline std::vector<std::string> split(const uint8_t *data, size_t size, size_t count) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; i++) {
    if (data[i] == 0 && parts.size() < count) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(static_cast<char>(data[i]));
  }
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

}  // namespace fuzz
