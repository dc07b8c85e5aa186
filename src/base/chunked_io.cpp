#include "base/chunked_io.h"

#include "base/user_break.h"

size_t freadChunked(void *buffer, size_t, size_t count, FILE *stream) {
  if (!buffer || !stream) return 0;
  char *out = static_cast<char *>(buffer);
  size_t done = 0;
  while (done < count && !userBreak) {
    size_t want = count - done < kTransferChunk ? count - done : kTransferChunk;
    size_t got = fread(out + done, 1, want, stream);
    done += got;
    if (got < want) break;
  }
  return done;
}

size_t fwriteChunked(const void *buffer, size_t, size_t count, FILE *stream) {
  if (!buffer || !stream) return 0;
  const char *in = static_cast<const char *>(buffer);
  size_t done = 0;
  while (done < count && !userBreak) {
    size_t want = count - done < kTransferChunk ? count - done : kTransferChunk;
    size_t put = fwrite(in + done, 1, want, stream);
    done += put;
    if (put < want) break;
  }
  return done;
}
