#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/file_system.h"

namespace testsupport {

// A unique path under the test temp folder: test programs of several builds and checkouts run
// side by side and share that folder.
inline std::string uniqueTempPath(const std::string &name) {
  static int counter = 0;
  long long stamp = std::chrono::system_clock::now().time_since_epoch().count();
  return testing::TempDir() + "u" + std::to_string(stamp) + "-" + std::to_string(++counter) +
         "-" + name;
}

// A file under the test temp folder with the given bytes; removed when the object goes.
class TempFile {
 public:
  TempFile(const std::string &name, const std::string &bytes) : path_(uniqueTempPath(name)) {
    FILE *f = fopen(path_.c_str(), "wb");
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
  }
  ~TempFile() { remove(path_.c_str()); }
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;
  const char *path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string readFileBytes(const std::string &path) {
  std::string data;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return data;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  fclose(f);
  return data;
}

// The whole content of a file, "<missing>" when it cannot be opened, so a file that was never
// written fails a comparison with an empty text.
inline std::string readWhole(const std::string &path) {
  std::string out;
  FILE *f = fsOpen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  fclose(f);
  return out;
}

}  // namespace testsupport
