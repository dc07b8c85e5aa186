/*
 * Lets a test search the message ring for logged text and take over the program's tick source.
 * FakeClock keeps its time in one shared static value, so a second instance would reset the first
 * one's time, and whichever ends first removes the hook for both.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/app_log.h"
#include "support/temp_file.h"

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
  // A copy's destructor would remove the hook while the original is still in use.
  FakeClock(const FakeClock &) = delete;
  FakeClock &operator=(const FakeClock &) = delete;
  static int64_t &now() {
    static int64_t value = 0;
    return value;
  }
  void advance(int64_t ms) { now() += ms; }
};

using testsupport::TempFile;

}  // namespace texttest
