#pragma once
#include <cstdint>

#include "files/tar_reader.h"

// Remembers which archive and which entry inside it are meant, and hands the archive's bytes to
// the tar reader when they are already in memory. Lives in the archive's open state.
class ArchiveSubReader {
 public:
  ArchiveSubReader() = default;
  ~ArchiveSubReader();
  ArchiveSubReader(const ArchiveSubReader &) = delete;
  ArchiveSubReader &operator=(const ArchiveSubReader &) = delete;

  // The whole archive in memory (owned by the Coi it is attached to); none: read the file.
  void setInput(const char *block, uint64_t size, int64_t time);
  // Lists every entry; 0 without reading when the name is of no kind the reader knows.
  int list(const char *archiveName, TarEntryCallback entryCallback, void *user);
  // One pass that extracts the entries the select callback takes.
  int walk(const char *archiveName, TarEntryCallback selectCallback,
           TarEntryCallback contentCallback, void *user);
  // Selects an entry (backslashes in the path read as '/') and extracts it, so that read
  // delivers its bytes. 0, or 9 when a text is missing or the archive does not hold the entry;
  // the reader's own code when it fails.
  int open(const char *archiveName, const char *entryPath);
  // The selected entry's bytes, owned by the caller (free), with its size and time. 0 without
  // result when nothing is selected or the name is of no known kind.
  int extract(char **outBuffer, int64_t *outSize, int64_t *outTime);
  // Bytes of the opened entry from where the last read stopped; 0 at the end.
  int64_t read(char *buffer, int64_t length);
  void close();

  const char *archive() const { return archiveName; }
  const char *path() const { return entryPath; }

 private:
  void freeBuffer();

  char *archiveName = nullptr;
  char *entryPath = nullptr;
  int32_t done = 0;
  char *buffer = nullptr;
  int64_t size = 0;
  int64_t readPos = 0;
  int64_t entryTime = 0;
  const char *input = nullptr;
  uint64_t inputSize = 0;
  int64_t inputTime = 0;
};
