#pragma once
#include <atomic>
#include <cstdint>

#include "base/printf_format.h"

// Message types handed to messageHook.
enum { MSG_ERROR = 1, MSG_WARNING = 2, MSG_NOTE = 3 };

using MessageHookFn = int (*)(int type, const char *text);

// When set, receives every error, warning and note instead of the console.
extern MessageHookFn messageHook;

extern std::atomic<int32_t> errorCount;
extern std::atomic<int32_t> warningCount;
extern std::atomic<uint8_t> errorSeen;

int printOut(const char *format, ...) ZMT_PRINTF(1, 2);
int printError(const char *format, ...) ZMT_PRINTF(1, 2);
int printWarning(const char *format, ...) ZMT_PRINTF(1, 2);
int printNote(const char *format, ...) ZMT_PRINTF(1, 2);

// The last error or warning printed since the first error; "" before any error.
const char *lastErrorText();
