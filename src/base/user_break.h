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

// True when the user stopped: userBreak is set, or Escape is pending on the console (then
// userBreak is set too). The first stop prints "[aborted by user]" unless quiet; with
// waitForRelease the call returns only once Escape is no longer reported.
bool userAbortRequested(bool quiet, bool waitForRelease);

// Console break events.
enum : unsigned { CONSOLE_CTRL_C = 0, CONSOLE_CTRL_BREAK = 1 };

// The console break handler: Ctrl+C and Ctrl+Break set userBreak and reset the console colour;
// with exitOnBreak the registered write file is deleted and the process ends with 8. True when
// the event was handled, false to pass it on.
bool consoleCtrlHandler(unsigned event);

// Sets exitOnBreak for its lifetime; afterwards it is 1 again.
class ExitOnBreakScope {
 public:
  explicit ExitOnBreakScope(uint8_t value) { exitOnBreak = value; }
  ~ExitOnBreakScope() { exitOnBreak = 1; }
  ExitOnBreakScope(const ExitOnBreakScope &) = delete;
  ExitOnBreakScope &operator=(const ExitOnBreakScope &) = delete;
};
