#pragma once
// printf-style argument checks; gnu_printf matches the C99 formats that the mingw ANSI stdio
// (and glibc) accept, %lld included.
#define ZMT_PRINTF(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
