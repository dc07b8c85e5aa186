/*
 * Formats messages, logs them and stores them in statusText together with an expiry tick. The
 * variadic forms build the text in the shared formatBuffer and hand it to showStatus, which strips
 * leading marks and sets the default lifetime of 500 ticks. A longer lifetime therefore has to be
 * set after showStatus, as the blue forms do. Error messages bypass it and write statusText
 * themselves.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/app_log.h"
#include "gui/frame/text_view.h"

void TextView::showStatus(const char *message, uint8_t redrawNow, uint8_t noLog) {
  const char *p = message ? message : "";
  if (*p == '#') ++p;
  if (!noLog) logMessage("%s", *p == '#' ? p + 1 : p);
  if (*p == '!') ++p;
  if (!strncmp(p, "[blue] ", 7) || !strncmp(p, "[info] ", 7) || !strncmp(p, "[note] ", 7)) p += 7;
  // When p is statusText itself the copy is skipped, as snprintf onto its own source is undefined.
  if (p != statusText) snprintf(statusText, sizeof statusText, "%s", p);
  statusExpiryTick = currentTick() + 500;
  if (redrawNow) {
    composeBottomLines();
    redraw();
  }
}

void TextView::holdStatus(int32_t milliseconds) { statusExpiryTick = currentTick() + milliseconds; }

#define FORMAT_INTO_BUFFER()                                  \
  va_list args;                                               \
  va_start(args, format);                                     \
  vsnprintf(formatBuffer, sizeof formatBuffer - 1, format, args); \
  va_end(args);                                               \
  formatBuffer[sizeof formatBuffer - 1] = 0

void TextView::showStatusf(const char *format, ...) {
  FORMAT_INTO_BUFFER();
  showStatus(formatBuffer, 1, 0);
}

void TextView::setStatusf(const char *format, ...) {
  FORMAT_INTO_BUFFER();
  showStatus(formatBuffer, 0, 0);
}

void TextView::showStatusfUnlogged(const char *format, ...) {
  FORMAT_INTO_BUFFER();
  showStatus(formatBuffer, 1, 1);
}

void TextView::showBlueStatus(const char *message, uint8_t redrawNow, uint8_t noLog) {
  snprintf(formatBuffer, sizeof formatBuffer - 1, "[blue] %s", message ? message : "");
  showStatus(formatBuffer, redrawNow, noLog);
  holdStatus(1500);
}

void TextView::showBlueStatusf(const char *format, ...) {
  FORMAT_INTO_BUFFER();
  // Logged here with the tag, so showStatus gets noLog and the message is not logged twice.
  logMessage("[blue] %s", formatBuffer);
  showStatus(formatBuffer, 1, 1);
  holdStatus(1500);
}

void TextView::showErrorStatusf(const char *format, ...) {
  char text[190];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The '#' stays in statusText here, whereas showStatus would have stripped it.
  snprintf(statusText, sizeof statusText, "#%s", text);
  logError(0, "%s", text);
  holdStatus(5000);
  refresh();
}
