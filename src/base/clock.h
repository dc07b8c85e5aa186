#pragma once
#include <cstdint>

// Seconds since 1 January 1970.
int64_t currentTime64();

// Milliseconds of the system's 64-bit tick: differences never wrap, so "now - last >= delay"
// always ends.
int64_t currentTick();

// When set, currentTick gives its value instead of the system's, so tests can move time.
using TickHookFn = int64_t (*)();
extern TickHookFn tickHook;

int64_t perfCounter();
// A performance-counter count in milliseconds; 1 when the frequency or the result is not
// positive.
int64_t perfCounterMs(int64_t count);

void sleepMs(int milliseconds);
