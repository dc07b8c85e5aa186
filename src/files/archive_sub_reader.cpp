/*
 * Ties one archive name and one entry path to the tar reader. Opening an entry extracts it
 * completely into a buffer, and reads then copy slices out of that buffer until it is used up and
 * released. Listing, walking and extracting hand the same attached memory block to tarRead, so a
 * block has to be set before them. The selected names outlive the buffer, which lets an entry be
 * extracted again after it was read or closed.
 */
#include "files/archive_sub_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "files/archive_stream.h"

namespace {

bool knownKind(const char *name) {
  bool tar, gzip, bzip2;
  tarKinds(name, &tar, &gzip, &bzip2);
  return tar || gzip || bzip2;
}

char *copyText(const char *text) {
  size_t n = strlen(text);
  char *copy = static_cast<char *>(malloc(n + 1));
  if (copy) memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

ArchiveSubReader::~ArchiveSubReader() {
  free(archiveName);
  free(entryPath);
  free(buffer);
}

void ArchiveSubReader::setInput(const char *block, uint64_t blockSize, int64_t time) {
  if (zipReadTrace > 0)
    printOut("zipread: setInput %llu bytes, %p\n", (unsigned long long)blockSize,
             static_cast<const void *>(block));
  // Only the pointer is kept, and nothing here frees it: the block must stay alive for as long as
  // this object may call tarRead.
  input = block;
  inputSize = blockSize;
  inputTime = time;
}

int ArchiveSubReader::list(const char *name, TarEntryCallback entryCallback, void *user) {
  if (!name || !knownKind(name)) return 0;
  return tarRead(name, TAR_LIST, entryCallback, nullptr, user, input, inputSize, inputTime,
                 nullptr, nullptr, nullptr, nullptr);
}

int ArchiveSubReader::walk(const char *name, TarEntryCallback selectCallback,
                           TarEntryCallback contentCallback, void *user) {
  if (!name || !knownKind(name)) return 0;
  return tarRead(name, TAR_EXTRACT, selectCallback, contentCallback, user, input, inputSize,
                 inputTime, nullptr, nullptr, nullptr, nullptr);
}

void ArchiveSubReader::freeBuffer() {
  free(buffer);
  buffer = nullptr;
  size = 0;
  readPos = 0;
}

int ArchiveSubReader::open(const char *name, const char *path) {
  // The old texts go before the new ones are copied, so the arguments must not be the pointers
  // that archive() and path() returned.
  free(archiveName);
  free(entryPath);
  archiveName = entryPath = nullptr;
  freeBuffer();
  done = 0;
  if (!name || !path) return 9;
  if (zipReadTrace > 0) printOut("opensub: %s within %s\n", path, name);
  archiveName = copyText(name);
  entryPath = copyText(path);
  if (!archiveName || !entryPath) {
    printError("out of memory: %s", name);
    return 9;
  }
  // Works on the private copy, so the caller's path keeps its backslashes.
  for (char *p = entryPath; *p; p++)
    if (*p == '\\') *p = '/';
  // Extract now: a streamed read has nothing else to deliver.
  char *bytes = nullptr;
  int64_t n = 0, time = 0;
  int rc = tarRead(archiveName, TAR_EXTRACT, nullptr, nullptr, nullptr, input, inputSize,
                   inputTime, entryPath, &bytes, &n, &time);
  // The names stay set after a failure, so extract can still try the archive again.
  if (rc != 0) return rc;
  if (!bytes) return 9;  // no such entry; the caller names it
  buffer = bytes;
  size = n;
  entryTime = time;
  return 0;
}

int ArchiveSubReader::extract(char **outBuffer, int64_t *outSize, int64_t *outTime) {
  *outBuffer = nullptr;
  *outSize = 0;
  *outTime = 0;
  if (!archiveName || !entryPath || !knownKind(archiveName)) return 0;
  // Only an untouched buffer is handed over. After a partial read the caller still gets the whole
  // entry, by a new pass over the archive.
  if (buffer && readPos == 0 && !done) {
    // open extracted it already: hand that over instead of reading the archive again
    *outBuffer = buffer;
    *outSize = size;
    *outTime = entryTime;
    // The caller now owns the bytes; without this the destructor would free them a second time. A
    // following read returns 0.
    buffer = nullptr;
    size = 0;
    return 0;
  }
  return tarRead(archiveName, TAR_EXTRACT, nullptr, nullptr, nullptr, input, inputSize,
                 inputTime, entryPath, outBuffer, outSize, outTime);
}

int64_t ArchiveSubReader::read(char *to, int64_t length) {
  if (done || !buffer) return 0;
  if (readPos > size) {
    fprintf(stderr, "internal #117081221\n");
    return 0;
  }
  int64_t left = size - readPos;
  // With size 10, readPos 8 and length 4, two bytes are copied, readPos becomes 10 and the buffer
  // is released at once.
  int64_t n = length < left ? length : left;
  if (n > 0) memcpy(to, buffer + readPos, static_cast<size_t>(n));
  readPos += n;
  if (readPos >= size) {
    freeBuffer();
    done = 1;
  }
  return n;
}

void ArchiveSubReader::close() {
  freeBuffer();
  done = 1;
}
