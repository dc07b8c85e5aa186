#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class ZMTMD5;

// Reads and writes move at most this many bytes per call of the C library, so that a user stop
// is seen between chunks.
constexpr size_t kTransferChunk = 10000000;

// Reads up to length bytes in chunks until done, the stream ends or userBreak is set. With a
// positive total, each chunk sets the progress line to offset + bytes so far of total. The bytes
// read go into the digest when one is given. Gives the bytes read.
size_t readWithProgress(void *buffer, size_t length, FILE *stream, int64_t total, int64_t offset,
                        ZMTMD5 *digest = nullptr);
// The same for writing; a short chunk ends it at once, without the digest.
size_t writeWithProgress(const void *buffer, size_t length, FILE *stream, int64_t total,
                         int64_t offset, ZMTMD5 *digest = nullptr);

// fread and fwrite replacements (the element size is ignored: count bytes are moved), without
// progress; they stop early on userBreak and give the bytes done.
size_t freadChunked(void *buffer, size_t elementSize, size_t count, FILE *stream);
size_t fwriteChunked(const void *buffer, size_t elementSize, size_t count, FILE *stream);

// The tool layer's read buffer of kSharedReadBufferSize bytes, one per thread (the loader and the
// GUI thread both read files).
constexpr size_t kSharedReadBufferSize = 100100;
// Null when memory is short.
char *sharedReadBuffer();
