/*
 * Turns 100-nanosecond ticks into Unix seconds; 116444736000000000 gives 0.
 */
#pragma once
#include <cstdint>
inline int64_t toUnixSeconds(int64_t ft) { return (ft - 116444736000000000LL) / 10000000; }
