#pragma once
#include "base/printf_format.h"

// Where the search code's messages go. Start-up points the hook at logSearchMessage, before the
// code page is chosen; without a hook (tools, tests) they are printed to standard output.
using SearchLogFn = void (*)(const char *text);
extern SearchLogFn searchLogHook;

// Logs a text in the application log as it stands.
void logSearchMessage(const char *text);

// Formats into a 4096-byte buffer of the calling thread and hands the text on; the text carries
// its own tag ("[error] ", "[blue] ").
void searchLog(const char *format, ...) ZMT_PRINTF(1, 2);
