#pragma once
#include "base/printf_format.h"

// The search code's messages go to the application log. A test may take them instead.
using SearchLogFn = void (*)(const char *text);
extern SearchLogFn searchLogHook;

// Formats into a 4096-byte buffer of the calling thread and logs the text, which carries its own
// tag ("[error] ", "[blue] ").
void searchLog(const char *format, ...) ZMT_PRINTF(1, 2);
