/*
 * Keeps the recent messages in a ring whose slot 0 is the newest, each with a deadline beside it.
 * Errors, library messages and out-of-memory reports are given a tag and go through logMessage,
 * which formats them and hands them to storeMessage; that reads the leading marks and sets the
 * deadline from them. The joined text is built from the ring on request, oldest first.
 */
#include "base/app_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/clock.h"
#include "base/message_box.h"
#include "base/messages.h"

char messageRing[kMessageRingSlots][kMessageEntrySize];
int64_t messageDeadlines[kMessageRingSlots];
// Nonzero while slot 0 holds a transient message, which the next message overwrites instead of
// pushing it down.
uint8_t transientPending = 0;
uint8_t traceMode = 0;
std::atomic<uint8_t> outOfMemoryFlag{0};

namespace {

// Both threads log; each formats into buffers of its own.
thread_local char messageBuffer[kMessageTextMax + 1];
// Separate from messageBuffer because logError passes this text to logMessage, and vsnprintf must
// not read from the buffer it writes.
thread_local char errorBuffer[kMessageTextMax + 1];
thread_local uint32_t problemMessages = 0;

std::atomic<int32_t> outOfMemoryBoxes{0};
std::unique_ptr<char[]> joinedLogText;

bool startsWith(const char *text, const char *tag) {
  return strncmp(text, tag, strlen(tag)) == 0;
}

// Edits the text in place, so it needs a writable buffer. Marks are read in a fixed order: '~',
// then '!', then a tag.
void storeMessage(char *text) {
  // An empty slot counts as unused when the ring is joined, so an empty message becomes a space.
  if (text[0] == '\0') {
    text[0] = ' ';
    text[1] = '\0';
  }
  for (char *p = text; *p; p++)
    if (*p == '\t' || *p == '\n' || *p == '\r') *p = ' ';

  // Texts and deadlines shift together, dropping the oldest; the ranges overlap, hence memmove.
  if (!transientPending) {
    memmove(messageRing[1], messageRing[0], sizeof messageRing[0] * (kMessageRingUsed - 1));
    memmove(&messageDeadlines[1], &messageDeadlines[0],
            sizeof messageDeadlines[0] * (kMessageRingUsed - 1));
  }

  const char *p = text;
  bool transient = false;
  int64_t extra = 0;
  if (*p == '~') {
    transient = true;
    p++;
  }
  if (*p == '!') {
    extra = 10000;
    p++;
  }
  if (startsWith(p, "[error] ")) extra = 5000;
  if (startsWith(p, "[error] ") || startsWith(p, "[note] ")) problemMessages++;
  // Unlike the other tags this one is cut off, and its deadline lies in the past: with '!' the
  // offset is 10000 - 30000 = -20000.
  if (startsWith(p, "[silent] ")) {
    p += 9;
    extra -= 30000;
  }

  // An overlong message keeps its end and loses its beginning.
  size_t len = strlen(p);
  if (len > static_cast<size_t>(kMessageKeep)) {
    p += len - kMessageKeep;
    len = kMessageKeep;
  }
  memcpy(messageRing[0], p, len);
  messageRing[0][len] = '\0';
  messageDeadlines[0] = currentTick() + extra;
  transientPending = transient ? 1 : 0;
}

}  // namespace

void logMessage(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int n = vsnprintf(messageBuffer, sizeof messageBuffer, format, args);
  va_end(args);
  if (n < 0) messageBuffer[0] = '\0';
  storeMessage(messageBuffer);
}

uint32_t problemMessageCount() { return problemMessages; }

int logError(int kind, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int n = vsnprintf(errorBuffer, sizeof errorBuffer, format, args);
  va_end(args);
  if (n < 0) errorBuffer[0] = '\0';
  if (kind == 1) {
    size_t len = strlen(errorBuffer);
    snprintf(errorBuffer + len, sizeof errorBuffer - len, "\n\n%s", lastErrorText());
  }
  if (kind == 2)
    logMessage("[error] %s", errorBuffer);
  else
    logMessage("[error] error: %s", errorBuffer);
  return 0;
}

int zmtMessageCallback(int type, const char *text) {
  switch (type) {
    case MSG_ERROR:
      logMessage("[error] error: %s", text);
      break;
    case MSG_WARNING:
      logMessage("[note] warn: %s", text);
      break;
    case MSG_NOTE:
      // Cache notes are logged only while tracing; other notes always are.
      if (startsWith(text, "cache cleared")) {
        if (traceMode) logMessage("%s", text);
      } else {
        logMessage("[blue] %s", text);
      }
      break;
    default:
      break;
  }
  return 0;
}

int reportOutOfMemory(int32_t place, int64_t size) {
  outOfMemoryFlag = 1;
  // No allocation here: memory is what just ran out.
  char text[300];
  // A negative size means that only the place is reported.
  if (size < 0)
    snprintf(text, sizeof text, "out of memory. (%ld)", static_cast<long>(place));
  else
    snprintf(text, sizeof text, "out of memory. (%ld, %ld)", static_cast<long>(place),
             static_cast<long>(static_cast<int32_t>(size & 0xFFFFFFFF)));
  size_t len = strlen(text);
  snprintf(text + len, sizeof text - len,
           "\n\nthe application may be unstable,\na restart is recommended.");
  // A cascade of failures must not flood the user with boxes; the log keeps them all.
  if (outOfMemoryBoxes.fetch_add(1) < 3) showMessageBox(text, "error:", BOX_OK);
  logError(0, "%s", text);
  return 0;
}

// The returned text belongs to this module and lasts until the next call, which replaces or
// releases it.
const char *recentMessagesText() {
  // Counts each text plus its CR and LF; the spare 10 bytes hold the final NUL. Both loops must
  // skip the same slots, or the copy would outgrow the buffer.
  size_t need = 0;
  for (int i = kMessageRingUsed - 1; i >= 0; i--)
    if (messageRing[i][0]) need += strlen(messageRing[i]) + 2;
  std::unique_ptr<char[]> joined(new (std::nothrow) char[need + 10]);
  if (!joined) {
    reportOutOfMemory(3101, static_cast<int64_t>(need + 10));
    joinedLogText.reset();
    return "";
  }
  size_t at = 0;
  for (int i = kMessageRingUsed - 1; i >= 0; i--) {
    if (!messageRing[i][0]) continue;
    size_t len = strlen(messageRing[i]);
    memcpy(joined.get() + at, messageRing[i], len);
    at += len;
    joined[at++] = '\r';
    joined[at++] = '\n';
  }
  joined[at] = '\0';
  joinedLogText = std::move(joined);
  return joinedLogText.get();
}

bool hasJoinedLogText() { return joinedLogText != nullptr; }

void clearMessageRing() {
  memset(messageRing, 0, sizeof messageRing);
  memset(messageDeadlines, 0, sizeof messageDeadlines);
  transientPending = 0;
}
