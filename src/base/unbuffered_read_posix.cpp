/*
 * Maps the unbuffered-read interface onto POSIX calls, with anonymous mappings as page memory and
 * plain descriptors as files.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "base/unbuffered_read.h"

void *unbufferedAllocPages(size_t size) {
  void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// Nothing to do, since MADV_DONTNEED leaves the range mapped and usable.
bool unbufferedCommitPages(void *, size_t) { return true; }

void unbufferedDecommitPages(void *pages, size_t size) { madvise(pages, size, MADV_DONTNEED); }

UnbufferedFile unbufferedOpen(const char *fileName) {
  int fd = open(fileName, O_RDONLY);
  return fd < 0 ? kNoUnbufferedFile : fd;
}

void unbufferedClose(UnbufferedFile file) {
  if (file != kNoUnbufferedFile) close(static_cast<int>(file));
}

int unbufferedRead(UnbufferedFile file, void *buffer, size_t size, size_t *got) {
  if (unbufferedReadHook) return unbufferedReadHook(file, buffer, size, got);
  *got = 0;
  ssize_t n;
  // A signal that arrives before any byte was read gives EINTR, which is no failure, so the read
  // is repeated.
  do {
    n = read(static_cast<int>(file), buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno == EINVAL ? UNBUFFERED_REFUSED : UNBUFFERED_FAILED;
  *got = static_cast<size_t>(n);
  // End of file also lands here, as success with *got at 0.
  return UNBUFFERED_OK;
}
