/*
 * Formats printf-style trace lines and prints them in the include or exclude colour through one
 * shared helper. Neither entry point tests selectionTrace; that is left to the caller.
 */
#include "files/selection_trace.h"

#include <cstdarg>
#include <cstdio>

#include "base/color_markup.h"
#include "base/progress.h"

int32_t selectionTrace = 0;

namespace {

void traceInColor(int color, const char *format, va_list args) {
  thread_local char line[4096];
  // Text beyond 4095 characters is cut off.
  vsnprintf(line, sizeof line, format, args);
  setTextColor(color, 0);
  // Passed through "%s" since the finished text may itself hold percent signs.
  progressLine.clearAndPrint("%s", line);
  setTextColor(-1, 0);
}

}  // namespace

void traceIncluded(const char *format, ...) {
  va_list args;
  va_start(args, format);
  traceInColor(colorCodes.traceinc, format, args);
  va_end(args);
}

void traceExcluded(const char *format, ...) {
  va_list args;
  va_start(args, format);
  traceInColor(colorCodes.traceexc, format, args);
  va_end(args);
}
