#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/messages.h"

namespace utiltest {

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

// Collects the messages printed while it lives.
class MessageCapture {
 public:
  struct Entry { int type; std::string text; };
  MessageCapture() { entries().clear(); messageHook = capture; }
  ~MessageCapture() { messageHook = nullptr; }
  const std::vector<Entry> &all() const { return entries(); }
  std::string joined() const {
    std::string out;
    for (const Entry &e : entries()) out += e.text + "|";
    return out;
  }
  void clear() { entries().clear(); }

 private:
  static std::vector<Entry> &entries() { static std::vector<Entry> list; return list; }
  static int capture(int type, const char *text) { entries().push_back({type, text}); return 0; }
};

}  // namespace utiltest
