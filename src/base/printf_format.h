#pragma once
// printf-style argument checks; gnu_printf matches the C99 formats that the mingw ANSI stdio
// (and glibc) accept, %lld included. clang (the fuzz build) knows them as plain printf.
#if defined(__clang__)
#define ZMT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZMT_PRINTF(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#endif
