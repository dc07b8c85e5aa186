#pragma once
#include <atomic>
#include <cstdint>

// The tool layer's byte total (file digests and the snapshot loader add to it) and its start
// tick (0: not set).
extern std::atomic<int64_t> toolBytesTotal;
extern std::atomic<int64_t> toolStartTick;

// Milliseconds since the start tick; the tick itself when none is set.
int64_t msSinceStart();
// The byte total per millisecond since the start (the time at least 1 ms).
int64_t kbPerSecond();
int64_t mbPerSecond();
