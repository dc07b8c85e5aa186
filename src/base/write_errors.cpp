/*
 * Prints write failures to stderr and keeps the error state up to date, and gives the memory limit
 * note once.
 */
#include "base/write_errors.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/color_markup.h"
#include "base/console.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"

namespace {
std::atomic<bool> memLimitNoted{false};
}

int printWriteError(const char *callName, const char *format, ...) {
  // With noerr the failure is not counted either, and the after-error handling does not run.
  if (toolSettings.noerr) return 0;
  // Text is cut at 4096 characters; the two further bytes hold an added newline and the
  // terminator.
  char text[4096 + 2];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, 4096 + 1, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  size_t len = strlen(text);
  if (len == 0 || text[len - 1] != '\n') {
    text[len] = '\n';
    text[len + 1] = '\0';
  }
  progressLine.clear();
  setTextColor(colorCodes.err);
  fprintf(stderr, "error: %s", text);
  fflush(stderr);
  setTextColor(-1);
  errorSeen = 1;
  errorCount++;
  if (callName) explainWriteError(callName);
  afterError();
  return 0;
}

void noteMemLimitOnce() {
  // The exchange lets one caller through even when several threads arrive together.
  if (memLimitNoted.exchange(true)) return;
  printNote("some file(s) are larger than the memory limit. see option -memlimit under \"zmt help opt\"\n");
}
