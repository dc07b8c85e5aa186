#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "text/app_log.h"

namespace texttest {

// Whether any ring entry holds the text.
inline bool logged(const std::string &text) {
  for (int i = 0; i < kMessageRingUsed; i++)
    if (strstr(messageRing[i], text.c_str())) return true;
  return false;
}

inline int loggedCount(const std::string &text) {
  int n = 0;
  for (int i = 0; i < kMessageRingUsed; i++)
    if (strstr(messageRing[i], text.c_str())) n++;
  return n;
}

// A clock the test moves by hand.
class FakeClock {
 public:
  explicit FakeClock(int64_t start = 1000000) {
    now() = start;
    tickHook = [] { return now(); };
  }
  ~FakeClock() { tickHook = nullptr; }
  FakeClock(const FakeClock &) = delete;
  FakeClock &operator=(const FakeClock &) = delete;
  static int64_t &now() {
    static int64_t value = 0;
    return value;
  }
  void advance(int64_t ms) { now() += ms; }
};

// A file under the test temp folder, removed when the object goes. Programs of several builds
// run side by side, so the name carries a time stamp.
class TempFile {
 public:
  TempFile(const std::string &name, const std::string &bytes) {
    static int counter = 0;
    long long stamp = std::chrono::system_clock::now().time_since_epoch().count();
    path_ = testing::TempDir() + "t" + std::to_string(stamp) + "-" + std::to_string(++counter) +
            "-" + name;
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

}  // namespace texttest
