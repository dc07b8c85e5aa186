#pragma once

#include "base/printf_format.h"

// A write of a file command failed: prints the message as an error (unless -noerr), explains the
// failed call and runs the after-error handling. Returns 0.
int printWriteError(const char *callName, const char *format, ...) ZMT_PRINTF(2, 3);

// Once per run: the note that some files are larger than the memory limit.
void noteMemLimitOnce();
