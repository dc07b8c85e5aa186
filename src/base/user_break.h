#pragma once
#include <atomic>
#include <cstdint>

// The one user-stop switch of the program: the viewer's stop actions and the console break set
// it, every long loop of the file-tool layer polls it. The GUI thread writes it while the loader
// thread reads it.
extern std::atomic<uint8_t> userBreak;

// 1: a console break closes and deletes the registered write file and ends the process with 8;
// 0: the break only sets userBreak.
extern std::atomic<uint8_t> exitOnBreak;

// Sets exitOnBreak for its lifetime; afterwards it is 1 again.
class ExitOnBreakScope {
 public:
  explicit ExitOnBreakScope(uint8_t value) { exitOnBreak = value; }
  ~ExitOnBreakScope() { exitOnBreak = 1; }
  ExitOnBreakScope(const ExitOnBreakScope &) = delete;
  ExitOnBreakScope &operator=(const ExitOnBreakScope &) = delete;
};
