#pragma once
#include <cstddef>
#include <cstdint>

// Reading past the system's file cache: Windows' unbuffered file reads in the product, plain
// reads as the host build's stand-in.

using UnbufferedFile = intptr_t;
constexpr UnbufferedFile kNoUnbufferedFile = -1;

enum { UNBUFFERED_OK = 0, UNBUFFERED_REFUSED = 1, UNBUFFERED_FAILED = 2 };

// Page-aligned memory from the system's page allocator; null on failure. Decommitting gives the
// pages back but keeps the range; committing makes it usable again.
void *unbufferedAllocPages(size_t size);
bool unbufferedCommitPages(void *pages, size_t size);
void unbufferedDecommitPages(void *pages, size_t size);

UnbufferedFile unbufferedOpen(const char *fileName);
void unbufferedClose(UnbufferedFile file);
// Reads up to size bytes; UNBUFFERED_REFUSED when the system refuses the unbuffered parameters
// (buffer or size not fitting the device), UNBUFFERED_FAILED for any other failure.
int unbufferedRead(UnbufferedFile file, void *buffer, size_t size, size_t *got);

// When set, used in place of unbufferedRead, so tests can make the read fail.
using UnbufferedReadHookFn = int (*)(UnbufferedFile file, void *buffer, size_t size, size_t *got);
extern UnbufferedReadHookFn unbufferedReadHook;
