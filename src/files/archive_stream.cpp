/*
 * Gives the archive readers one set of stdio-like calls over two sources. Opening decides the
 * source: with a memory block attached to the ZipStream it hands out a placeholder handle,
 * otherwise it opens the path on disk. Reading, seeking and telling then pick their branch from
 * the state and the handle together. Memory input keeps its position in the shared ZipStream, so
 * two memory handles over one state would move each other, while a disk handle carries its own
 * position. Closing clears the shared path and position but leaves the block attached.
 */
#include "files/archive_stream.h"

#include <cstring>

#include "base/file_system.h"
#include "base/messages.h"

int64_t tarMemLimit = 314572800;  // 300 MB until the host sets its memory limit
int zipReadTrace = 0;

void setTarMemLimit(int64_t bytes) { tarMemLimit = bytes; }

namespace {

void rememberPath(ZipStream *st, const char *path) {
  snprintf(st->path, sizeof(st->path), "%s", path ? path : "");
}

// Both sides must agree: a block attached after a disk handle was opened does not turn that handle
// into a memory one.
bool isMemory(const ZipStream *st, const ZipFile *h) {
  return st->input && h->memory && h->fp != stdin;
}

}  // namespace

ZipFile *zipFopen(ZipStream *st, const char *path, const char *mode) {
  rememberPath(st, path);
  st->position = 0;
  if (st->input) {
    if (zipReadTrace > 0) printOut("zipread: fopen.mem %s\n", st->path);
    ZipFile *h = new ZipFile;
    h->memory = true;
    return h;
  }
  if (zipReadTrace > 0) printOut("zipread: fopen.file %s\n", st->path);
  if (!path) return nullptr;
  FILE *fp = fsOpen(path, mode);
  if (!fp) return nullptr;
  ZipFile *h = new ZipFile;
  h->fp = fp;
  return h;
}

size_t zipFread(ZipStream *st, void *buffer, size_t size, size_t count, ZipFile *handle) {
  if (!handle) return 0;
  if (isMemory(st, handle)) {
    // Memory input counts bytes, whatever the element size.
    if (zipReadTrace > 0)
      printOut("zipread: fread.mem max=%llu remain=%lld\n", (unsigned long long)count,
               (long long)st->inputSize - (long long)st->position);
    uint64_t left = 0;
    // zipFseek sets no upper limit, so the position can lie behind the block; the unsigned
    // subtraction would then wrap to a huge count. With left at 0 such a read delivers nothing.
    if (st->position <= st->inputSize) {
      left = st->inputSize - st->position;
    } else if (zipReadTrace > 0) {
      fprintf(stderr, "error: incomplete zipfile data: %s   \n", st->path);
    }
    // With a block of 1000 bytes, position 900 and count 512, the read delivers the last 100
    // bytes.
    size_t n = count < left ? count : static_cast<size_t>(left);
    if (n > 0) memcpy(buffer, st->input + st->position, n);
    st->position += n;
    if (zipReadTrace > 0) printOut("zipread: fread.mem %llu done\n", (unsigned long long)n);
    return n;
  }
  if (zipReadTrace > 1) printOut("zipread: fread.file %llu\n", (unsigned long long)count);
  size_t n = fread(buffer, size, count, handle->fp);
  handle->position += static_cast<uint64_t>(n) * size;
  return n;
}

int zipFseek(ZipStream *st, ZipFile *handle, int64_t offset, int origin) {
  if (!handle) return 1;
  if (isMemory(st, handle)) {
    if (zipReadTrace > 0) printOut("zipread: fseek.mem %lld\n", (long long)offset);
    // Memory input takes absolute positions only; relative and end-based seeks are refused with 1.
    if (origin != SEEK_SET || offset < 0) return 1;
    st->position = static_cast<uint64_t>(offset);
    return 0;
  }
  if (zipReadTrace > 0) printOut("zipread: fseek.file %lld\n", (long long)offset);
  // long is 32 bits on Windows: positions go through the 64-bit calls.
  int64_t target = offset;
  if (origin == SEEK_CUR) target = static_cast<int64_t>(handle->position) + offset;
  else if (origin == SEEK_END) target = fsSizeBySeek(handle->fp) + offset;
  else if (origin != SEEK_SET) return 1;
  if (target < 0) return 1;
  int rc = fsSeek(handle->fp, target);
  // Moves only after the seek succeeded, so zipFtell and a later SEEK_CUR still start from the old
  // place after a failure.
  if (rc == 0) handle->position = static_cast<uint64_t>(target);
  return rc;
}

int64_t zipFtell(ZipStream *st, ZipFile *handle) {
  if (!handle) return -1;
  if (isMemory(st, handle)) {
    if (zipReadTrace > 0) printOut("zipread: ftell.mem %lld\n", (long long)st->position);
    return static_cast<int64_t>(st->position);
  }
  if (zipReadTrace > 0) printOut("zipread: ftell.file %lld\n", (long long)handle->position);
  return static_cast<int64_t>(handle->position);
}

int zipFclose(ZipStream *st, ZipFile *handle) {
  if (zipReadTrace > 0) printOut("zipread: fclose\n");
  st->path[0] = '\0';
  st->position = 0;
  if (!handle) return 0;
  int rc = 0;
  // Standard input stays open for the rest of the process, and a memory placeholder has no file to
  // close.
  if (handle->fp && handle->fp != stdin) rc = fclose(handle->fp);
  delete handle;
  return rc;
}

int zipFileno(ZipStream *st, ZipFile *handle) {
  if (!handle || isMemory(st, handle) || !handle->fp) return 0;
  return fileno(handle->fp);
}

int zipFeof(ZipStream *st, ZipFile *handle) {
  if (!handle) return 1;
  if (isMemory(st, handle)) return 0;
  // Peeks one byte and puts it back, so an empty file reports its end before the first read, which
  // feof alone would not do.
  int c = getc(handle->fp);
  if (c == EOF) return 1;
  ungetc(c, handle->fp);
  return 0;
}
