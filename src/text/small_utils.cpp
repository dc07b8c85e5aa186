/*
 * Small helpers for characters, index limits and file names, and the handlers for fatal signals.
 * installSignalHandlers registers onProgramSignal for four signals; it counts and logs the fault,
 * then ends the program.
 */
#include "text/small_utils.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "base/process_exit.h"
#include "base/text_match.h"
#include "base/app_log.h"

volatile int32_t signalCount = 0;

bool isNameChar(uint8_t c) { return isAlnumAccent(c) || c == '_'; }
bool isWordChar(uint8_t c) { return isAlnumAccent(c) || c == '_'; }

// The upper limit is applied last and wins over low: value 2, low 5 and count 4 give 3. An empty
// range or a negative low gives 0.
int32_t clampIndex(int32_t value, int32_t low, int32_t count) {
  if (low < 0 || count <= 0) return 0;
  if (value < low) value = low;
  if (value > count - 1) value = count - 1;
  return value;
}

int32_t clampIndexInPlace(int32_t *value, int32_t low, int32_t count) {
  *value = clampIndex(*value, low, count);
  return *value;
}

void trimTrailingChar(char *text, char c) {
  size_t len = strlen(text);
  while (len > 0 && text[len - 1] == c) text[--len] = '\0';
}

void onProgramSignal(int signalNumber) {
  signalCount = signalCount + 1;
  const char *what = signalNumber == SIGSEGV  ? "access violation"
                     : signalNumber == SIGFPE ? "arithmetic fault"
                     : signalNumber == SIGILL ? "illegal instruction"
                                              : "abort";
  logMessage("[error] program fault: %s (signal %d).", what, signalNumber);
  // Returning from a fault would run the faulting instruction again; abort ends the program by
  // itself once the handler returns.
  if (signalNumber != SIGABRT) exitProgram(9);
}

void installSignalHandlers() {
  signal(SIGSEGV, onProgramSignal);
  signal(SIGFPE, onProgramSignal);
  signal(SIGILL, onProgramSignal);
  signal(SIGABRT, onProgramSignal);
}

int bookmarksNameFromFolder(const char *) { return 0; }

// The name lives in one static buffer, so it must be used or copied before the next call. Base "a"
// and number 3 give "a.3.bvbm".
const char *bookmarkSetFileName(const char *base, int32_t number) {
  static char name[1100];
  snprintf(name, sizeof name, "%s.%ld.bvbm", base, static_cast<long>(number));
  return name;
}
