/*
 * Flushes both output streams and exits, unless exitHook takes the code instead.
 */
#include "base/process_exit.h"

#include <cstdio>
#include <cstdlib>

ExitHookFn exitHook = nullptr;

void exitProgram(int code) {
  if (exitHook) {
    exitHook(code);
    return;
  }
  fflush(stdout);
  fflush(stderr);
  exit(code);
}
