#pragma once
// Shared by the fuzz targets: a check that stops the run with the failed condition, the input
// split at its first NUL bytes, and quiet messages.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_match.h"
#include "files/tar_reader.h"
#include "text/char_classes.h"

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

// Standard output and error go nowhere while one lives: libraries that print a line for every
// damaged input (the image decoders) would fill the run's log. Checks belong outside it, so that
// what they print is seen.
class Mute {
 public:
  Mute() {
    fflush(stdout);
    fflush(stderr);
    static const int nowhere = open("/dev/null", O_WRONLY);
    out_ = dup(1);
    err_ = dup(2);
    dup2(nowhere, 1);
    dup2(nowhere, 2);
  }
  ~Mute() {
    fflush(stdout);
    fflush(stderr);
    dup2(out_, 1);
    dup2(err_, 2);
    close(out_);
    close(err_);
  }
  Mute(const Mute &) = delete;
  Mute &operator=(const Mute &) = delete;

 private:
  int out_, err_;
};

// The character classes of code page 1252, set up once.
inline void startCodePage() {
  static const bool ready = (codePageClasses.init(1252), true);
  (void)ready;
}

// The code page and the tables the search mask and the scan read, as the program starts them.
inline void startSearchTables() {
  static const bool ready = (startCodePage(), accentThreshold = 192, separatorCharTable.fill(),
                             wordCharTable.fill(), true);
  (void)ready;
}

// zlib's own decode of the first gzip member: true when it ends with a matching trailer. What it
// decodes goes to *out, when given, until that holds more than `limit` bytes.
inline bool zlibFirstMember(const char *data, size_t size, std::string *out = nullptr,
                            size_t limit = 0) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
  zs.avail_in = static_cast<uInt>(size);
  char buffer[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef *>(buffer);
    zs.avail_out = sizeof buffer;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (out) out->append(buffer, sizeof buffer - zs.avail_out);
  } while (rc == Z_OK && (!out || out->size() <= limit));
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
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
