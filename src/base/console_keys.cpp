/*
 * Holds the key hook and reads standard input, blocking past line ends.
 */
#include "base/console_keys.h"

#include <cstdio>

ConsoleKeyHookFn consoleKeyHook = nullptr;

int readKeySkipLineEnds() {
  int c;
  do {
    c = getchar();
  } while (c == '\r' || c == '\n');
  return c;
}
