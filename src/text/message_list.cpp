/*
 * Collects formatted texts during an operation and shows them together in one box. Both collecting
 * calls go through collect, which formats into a buffer of the calling thread, creates the shared
 * list on first use and appends the text. Clearing empties the list but keeps it; freeing deletes
 * it, and a later message makes a new one.
 */
#include "text/message_list.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/message_box.h"
#include "base/app_log.h"

std::unique_ptr<MessageList> messageList;

namespace {

constexpr size_t kDetailsMax = 99979;

thread_local char collectBuffer[kMessageTextMax + 1];

int collect(bool quiet, const char *format, va_list args) {
  int n = vsnprintf(collectBuffer, sizeof collectBuffer, format, args);
  if (n < 0) collectBuffer[0] = '\0';
  if (!messageList) {
    messageList.reset(new (std::nothrow) MessageList);
    if (!messageList) return reportOutOfMemory(3102, sizeof(MessageList)) + 9;
  }
  messageList->texts.addEntry(collectBuffer);
  if (!quiet) logMessage("[blue] %s", collectBuffer);
  return 0;
}

}  // namespace

int collectMessage(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int rc = collect(false, format, args);
  va_end(args);
  return rc;
}

int collectMessageQuiet(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int rc = collect(true, format, args);
  va_end(args);
  return rc;
}

void showLastErrorDetails() {
  int32_t count = messageList ? messageList->texts.numberOfEntries() : 0;
  if (count == 0) {
    showMessageBox("there are no messages.", "last error details", BOX_OK);
    return;
  }
  // The three extra bytes hold the two newlines after the last text and the terminator.
  std::unique_ptr<char[]> joined(new (std::nothrow) char[kDetailsMax + 3]);
  if (!joined) {
    reportOutOfMemory(3103, kDetailsMax + 3);
    return;
  }
  size_t at = 0;
  for (int32_t i = 0; i < count; i++) {
    const char *text = messageList->texts.getEntry(i, 3103);
    if (!text) continue;
    size_t len = strlen(text);
    // The first text that does not fit ends the output; shorter ones behind it are not tried.
    if (at + len > kDetailsMax) break;
    // Newlines inside a text become blanks, so that an empty line always marks the border between
    // two messages.
    for (size_t k = 0; k < len; k++) joined[at + k] = text[k] == '\n' ? ' ' : text[k];
    at += len;
    joined[at++] = '\n';
    joined[at++] = '\n';
  }
  joined[at] = '\0';
  showMessageBox(joined.get(), "last error details", BOX_OK);
}

void clearCollectedMessages() {
  if (messageList) messageList->texts.reset();
}

void freeCollectedMessages() { messageList.reset(); }
