/*
 * Turns Escape on the console and the console break events into the shared stop flag. Long loops
 * poll the flag through userAbortRequested, while consoleCtrlHandler sets it from outside them and
 * may end the process.
 */
#include "base/user_break.h"

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/console_keys.h"
#include "base/messages.h"
#include "base/process_exit.h"
#include "base/progress.h"
#include "base/write_file.h"

std::atomic<uint8_t> userBreak{0};
std::atomic<uint8_t> exitOnBreak{1};

namespace {
constexpr int kEscape = 27;
std::atomic<bool> abortMessageShown{false};
}  // namespace

bool userAbortRequested(bool quiet, bool waitForRelease) {
  if (userBreak) return true;
  if (consoleKey(KEYS_ANY) != kEscape) return false;
  // Quiet is tested first, so a quiet stop does not use up the one message.
  if (!quiet && !abortMessageShown.exchange(true)) {
    progressLine.clear();
    // The blanks cover what the progress line left on the console line.
    printOut("[aborted by user]%.50s\n", "                                                  ");
  }
  if (waitForRelease) {
    while (consoleKey(KEYS_ANY) == kEscape) sleepMs(200);
  }
  userBreak = 1;
  return true;
}

bool consoleCtrlHandler(unsigned event) {
  if (event != CONSOLE_CTRL_C && event != CONSOLE_CTRL_BREAK) return false;
  userBreak = 1;
  setTextColor(-1);
  if (!exitOnBreak) return true;
  // Must come before exitProgram, which ends the process and would leave the half-written file
  // behind.
  deleteOpenWriteFile();
  exitProgram(8);
  return true;
}
