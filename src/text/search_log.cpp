/*
 * Formats search messages in a buffer of the calling thread, cut at 4095 characters, and gives
 * them to the hook or, without one, to printOut.
 */
#include "text/search_log.h"

#include <cstdarg>
#include <cstdio>

#include "base/messages.h"
#include "base/app_log.h"

SearchLogFn searchLogHook = nullptr;

void logSearchMessage(const char *text) { logMessage("%s", text); }

void searchLog(const char *format, ...) {
  thread_local char text[4096];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  if (searchLogHook)
    searchLogHook(text);
  else
    printOut("%s\n", text);
}
