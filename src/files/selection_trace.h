#pragma once
#include <cstdint>

#include "base/printf_format.h"

// Which selection traces are on: bit 1 the file and folder mask tests (-tracedir), bit 2 the
// per-file include and exclude decisions (-tracefile); -tracesel sets both.
extern int32_t selectionTrace;

// A trace line of a kept or taken name, in the include colour, over the progress line.
void traceIncluded(const char *format, ...) ZMT_PRINTF(1, 2);
// The same for a name left out, in the exclude colour.
void traceExcluded(const char *format, ...) ZMT_PRINTF(1, 2);
