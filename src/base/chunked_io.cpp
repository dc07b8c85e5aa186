/*
 * Moves file data in bounded chunks so that userBreak is tested before each one, with optional
 * progress and MD5 over the bytes moved. The two fread and fwrite replacements run through the
 * same loops with a total of 0, which turns progress off. The per-thread read buffer is separate
 * from these loops.
 */
#include "base/chunked_io.h"

#include <memory>
#include <new>

#include "base/md5.h"
#include "base/progress.h"
#include "base/user_break.h"

namespace {

// For a length of 25000000 the chunks are 10000000, 10000000 and 5000000.
size_t nextChunk(size_t done, size_t length) {
  return length - done < kTransferChunk ? length - done : kTransferChunk;
}

}  // namespace

size_t readWithProgress(void *buffer, size_t length, FILE *stream, int64_t total, int64_t offset,
                        ZMTMD5 *digest) {
  if (!buffer || !stream) return 0;
  char *out = static_cast<char *>(buffer);
  size_t done = 0;
  while (done < length && !userBreak) {
    size_t want = nextChunk(done, length);
    size_t got = fread(out + done, 1, want, stream);
    done += got;
    // Progress comes before the short-read test, so the last partial chunk is still shown.
    if (total > 0) progressLine.setProgress(total, offset + static_cast<int64_t>(done), "bytes");
    if (got < want) break;
  }
  // Runs after a user stop or a short read too, so the digest matches exactly the bytes returned.
  if (digest) digest->update(out, done);
  return done;
}

size_t writeWithProgress(const void *buffer, size_t length, FILE *stream, int64_t total,
                         int64_t offset, ZMTMD5 *digest) {
  if (!buffer || !stream) return 0;
  const char *in = static_cast<const char *>(buffer);
  size_t done = 0;
  while (done < length && !userBreak) {
    size_t want = nextChunk(done, length);
    size_t put = fwrite(in + done, 1, want, stream);
    done += put;
    if (put < want) return done;
    if (total > 0) progressLine.setProgress(total, offset + static_cast<int64_t>(done), "bytes");
  }
  if (digest) digest->update(in, done);
  return done;
}

size_t freadChunked(void *buffer, size_t, size_t count, FILE *stream) {
  return readWithProgress(buffer, count, stream, 0, 0);
}

size_t fwriteChunked(const void *buffer, size_t, size_t count, FILE *stream) {
  return writeWithProgress(buffer, count, stream, 0, 0);
}

char *sharedReadBuffer() {
  thread_local std::unique_ptr<char[]> buffer;
  // A failed allocation leaves the pointer null, so the next call tries again.
  if (!buffer) buffer.reset(new (std::nothrow) char[kSharedReadBufferSize]);
  return buffer.get();
}
