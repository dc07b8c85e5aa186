#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "base/printf_format.h"

// Message types handed to messageHook.
enum { MSG_ERROR = 1, MSG_WARNING = 2, MSG_NOTE = 3 };

using MessageHookFn = int (*)(int type, const char *text);
using TraceHookFn = void (*)(const char *text);

// When set, receives every error, warning and note instead of the console.
extern MessageHookFn messageHook;
// Receives the lines of traceOut.
extern TraceHookFn traceHook;

extern std::atomic<int32_t> errorCount;
extern std::atomic<int32_t> warningCount;
extern std::atomic<uint8_t> errorSeen;

// Console output is converted to the OEM code page when oemConversion is set and either
// forceOemConversion or consolePresent (set by consoleSetup when a console was found).
extern uint8_t oemConversion;
extern uint8_t forceOemConversion;
extern uint8_t consolePresent;

// Option -waitonerr: afterError waits for ENTER.
extern uint8_t waitOnError;

int printOut(const char *format, ...) ZMT_PRINTF(1, 2);
// Formats at most 4096 characters, converts them for the console when due, prints and flushes.
int printOutOem(const char *format, ...) ZMT_PRINTF(1, 2);
int printError(const char *format, ...) ZMT_PRINTF(1, 2);
int printWarning(const char *format, ...) ZMT_PRINTF(1, 2);
int printNote(const char *format, ...) ZMT_PRINTF(1, 2);
// Formats at most 1024 characters for traceHook.
void traceOut(const char *format, ...) ZMT_PRINTF(1, 2);

// The last error or warning printed since the first error; "" before any error.
const char *lastErrorText();

// The follow-ups of -echoonerr and -waitonerr after an error.
void afterError();
// Reads the input until a line feed or its end.
void waitForEnter(FILE *in);

// Explains a failed write of the named call: likely causes and the error numbers.
void explainWriteError(const char *callName);

// The tool's name and version; a host may set its own (the text is not copied).
const char *toolBanner();
void setToolBanner(const char *banner);

// While it lives, toolBanner shows the text (at most 39 characters) after the version.
class BannerSuffixScope {
 public:
  explicit BannerSuffixScope(const char *text);
  ~BannerSuffixScope();
  BannerSuffixScope(const BannerSuffixScope &) = delete;
  BannerSuffixScope &operator=(const BannerSuffixScope &) = delete;

 private:
  char saved_[40];
};

// A log line of a layer above (the tar reader's): type 7 a note, 8 a warning, 9 an error; others
// are dropped.
void routeLogMessage(int type, const char *text);
