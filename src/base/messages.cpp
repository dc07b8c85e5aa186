#include "base/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/tool_settings.h"

MessageHookFn messageHook = nullptr;
std::atomic<int32_t> errorCount{0};
std::atomic<int32_t> warningCount{0};
std::atomic<uint8_t> errorSeen{0};

namespace {

constexpr int kTextMax = 4096;
// Both threads print; each formats into its own buffers.
thread_local char errorText[kTextMax + 1];
thread_local char noteText[kTextMax + 1];

void formatInto(char *buf, const char *format, va_list args) {
  int n = vsnprintf(buf, kTextMax + 1, format, args);
  if (n < 0) buf[0] = '\0';
}

void cutAtLineEnd(char *text) {
  if (char *p = strchr(text, '\n')) *p = '\0';
  if (char *p = strchr(text, '\r')) *p = '\0';
}

void ensureLineFeed(char *text) {
  if (strchr(text, '\n')) return;
  size_t len = strlen(text);
  if (len >= static_cast<size_t>(kTextMax)) len = kTextMax - 1;
  text[len] = '\n';
  text[len + 1] = '\0';
}

const char *skipNoPrefixTag(const char *text, bool &noPrefix) {
  noPrefix = strncmp(text, "[nopre] ", 8) == 0;
  return noPrefix ? text + 8 : text;
}

}  // namespace

int printOut(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stdout, format, args);
  va_end(args);
  return 0;
}

int printError(const char *format, ...) {
  if (toolSettings.noerr) return 0;
  va_list args;
  va_start(args, format);
  formatInto(errorText, format, args);
  va_end(args);
  if (messageHook) {
    cutAtLineEnd(errorText);
    messageHook(MSG_ERROR, errorText);
  } else {
    ensureLineFeed(errorText);
    fprintf(stderr, "error: %s", errorText);
    fflush(stderr);
  }
  errorSeen = 1;
  errorCount++;
  return 0;
}

int printWarning(const char *format, ...) {
  if (toolSettings.nowarn) return 0;
  va_list args;
  va_start(args, format);
  formatInto(errorText, format, args);
  va_end(args);
  bool noPrefix;
  const char *text = skipNoPrefixTag(errorText, noPrefix);
  if (noPrefix) memmove(errorText, text, strlen(text) + 1);
  if (messageHook) {
    cutAtLineEnd(errorText);
    messageHook(MSG_WARNING, errorText);
  } else {
    ensureLineFeed(errorText);
    fprintf(stderr, noPrefix ? "%s" : "warn : %s", errorText);
    fflush(stderr);
  }
  warningCount++;
  return 0;
}

int printNote(const char *format, ...) {
  if (toolSettings.nonote) return 0;
  va_list args;
  va_start(args, format);
  formatInto(noteText, format, args);
  va_end(args);
  bool noPrefix;
  const char *text = skipNoPrefixTag(noteText, noPrefix);
  if (noPrefix) memmove(noteText, text, strlen(text) + 1);
  if (messageHook) {
    cutAtLineEnd(noteText);
    messageHook(MSG_NOTE, noteText);
  } else {
    fprintf(stderr, noPrefix ? "%s" : "note : %s", noteText);
    fflush(stderr);
  }
  return 0;
}

const char *lastErrorText() { return errorSeen ? errorText : ""; }
