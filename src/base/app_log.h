#pragma once
#include <atomic>
#include <cstdint>

#include "base/printf_format.h"

// The program's one log: every message of the viewer and of the file-tool layer. The newest
// 100 texts stay in a ring (newest in entry 0), each with the tick from which it no longer
// counts as fresh; the views paint their event log and status lines from it.

constexpr int kMessageRingUsed = 100;
constexpr int kMessageRingSlots = 102;
constexpr int kMessageEntrySize = 200;
constexpr int kMessageKeep = 190;
constexpr int kMessageTextMax = 4096;

extern char messageRing[kMessageRingSlots][kMessageEntrySize];
extern int64_t messageDeadlines[kMessageRingSlots];
// The newest entry is a transient line that the next message overwrites.
extern uint8_t transientPending;

// The "-trace" start option: the program logs its inner steps.
extern uint8_t traceMode;

// Set by the first allocation failure of the run; never reset.
extern std::atomic<uint8_t> outOfMemoryFlag;

// Formats the text and keeps it in the ring. Leading tags: "~" transient line, "!" fresh for
// 10 s, "[error] " fresh for 5 s (kept in the text), "[silent] " stale at once (removed); other
// tags stay in the text and only choose the colour.
void logMessage(const char *format, ...) ZMT_PRINTF(1, 2);

// How many "[error] " and "[note] " messages this thread has logged so far: a caller compares
// the counts before and after a step to learn whether the step reported a problem.
uint32_t problemMessageCount();

// Logs "[error] error: %s" (kind 2: "[error] %s"); kind 1 appends the file-tool layer's last
// error text. Returns 0, so that a failing caller can return logError(...) + 9.
int logError(int kind, const char *format, ...) ZMT_PRINTF(2, 3);

// The message hook for the file-tool layer: routes its errors, warnings and notes into the log.
int zmtMessageCallback(int type, const char *text);

// Sets outOfMemoryFlag, shows a box for the first three failures of the run and logs every one.
// A negative size is left out of the text. Returns 0.
int reportOutOfMemory(int32_t place, int64_t size);

// Every non-empty ring entry from the oldest to the newest, each followed by CR LF. The text
// stays valid until the next call.
const char *recentMessagesText();
// Whether that text was made and is still kept.
bool hasJoinedLogText();

// Empties the ring, its deadlines and the transient marker.
void clearMessageRing();
