#pragma once
#include <cstddef>
#include <cstdio>

// Reads and writes move at most this many bytes per call of the C library, so that a user stop
// is seen between chunks.
constexpr size_t kTransferChunk = 10000000;

// fread and fwrite replacements (the element size is ignored: count bytes are moved); they stop
// early on userBreak and give the bytes done.
size_t freadChunked(void *buffer, size_t elementSize, size_t count, FILE *stream);
size_t fwriteChunked(const void *buffer, size_t elementSize, size_t count, FILE *stream);
