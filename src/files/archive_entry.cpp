// Least forms of the archive-entry operations: no archive can be read yet, so every operation
// fails or hands out nothing.
#include "files/archive_entry.h"

#include "base/messages.h"
#include "files/coi.h"

void destroyArchiveSubReader(ArchiveSubReader *reader) { (void)reader; }

int32_t dosTimeToTime(uint32_t dosDateTime) {
  (void)dosDateTime;
  return 0x7FFFFFFF;
}

ArchiveSubReader *CoiOpenState::subReader() { return subReaderPtr; }

Coi *Coi::parentArchive() { return nullptr; }

int Coi::openZipDir() {
  printNote("cannot read, skipping: %s\n", name());
  return 9;
}

int Coi::loadzipsub(const char *subName, int64_t limit, char **buffer, int64_t *size,
                    int64_t *time) {
  (void)limit;
  (void)buffer;
  (void)size;
  (void)time;
  printError("loadzipsub: cannot open %s within %s", subName, name());
  return 9;
}

int Coi::walkZip() { return 9; }

int Coi::openZipEntry(const char *mode) {
  (void)mode;
  return 9;
}

int64_t Coi::readZipEntry(char *buffer, int64_t length) {
  (void)buffer;
  (void)length;
  printError("read on non-open file: %s", name());
  return 0;
}

int Coi::closeZipEntry() {
  if (hasOpenState()) openState()->isOpen = 0;
  return 0;
}
