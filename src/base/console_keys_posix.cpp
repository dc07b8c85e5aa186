#include "base/console_keys.h"

// The host build has no console input to poll.
int consoleKey(int filter) { return consoleKeyHook ? consoleKeyHook(filter) : -1; }
