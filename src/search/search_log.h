#pragma once
#include "base/printf_format.h"

// Where the search code's messages go. The viewer points the hook at its application log; until
// then (and in tools that have no log) they are printed to standard output.
using SearchLogFn = void (*)(const char *text);
extern SearchLogFn searchLogHook;

// Formats into a 4096-byte buffer of the calling thread and hands the text on; the text carries
// its own tag ("[error] ", "[blue] ").
void searchLog(const char *format, ...) ZMT_PRINTF(1, 2);
