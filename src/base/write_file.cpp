#include "base/write_file.h"

#include <cstring>
#include <mutex>

#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/text_utils.h"

namespace {

// The console break handler runs on a thread of its own and may close the file while the
// program's thread writes the record.
std::mutex writeFileLock;
char writeFileName[4097];
FILE *writeFileStream = nullptr;

}  // namespace

void registerWriteFile(const char *name, FILE *stream) {
  std::lock_guard<std::mutex> lock(writeFileLock);
  copyBounded(writeFileName, name, sizeof writeFileName);
  writeFileStream = stream;
}

void unregisterWriteFile() {
  std::lock_guard<std::mutex> lock(writeFileLock);
  writeFileName[0] = '\0';
  writeFileStream = nullptr;
}

FILE *openForWrite(const char *name, const char *mode) {
  if (!name || !mode) return nullptr;
  FILE *stream = fsOpen(name, mode);
  // A missing file fails in clearReadOnly as well, so only an existing read-only file gets the
  // second try.
  if (!stream && strcmp(mode, "wb") == 0) {
    if (clearReadOnly(name) != 0) return nullptr;
    stream = fsOpen(name, mode);
  }
  if (!stream) return nullptr;
  bool taken;
  {
    std::lock_guard<std::mutex> lock(writeFileLock);
    taken = writeFileStream != nullptr;
  }
  if (taken) printWarning("open for write on %s not registered\n", name);
  else registerWriteFile(name, stream);
  return stream;
}

void closeWriteFile(FILE *stream) {
  if (!stream) return;
  {
    std::lock_guard<std::mutex> lock(writeFileLock);
    if (stream == writeFileStream) {
      writeFileName[0] = '\0';
      writeFileStream = nullptr;
    }
  }
  fclose(stream);
}

void warnOpenWriteFile() {
  std::lock_guard<std::mutex> lock(writeFileLock);
  if (writeFileStream) printError("unexpected: file left open for write: %s\n", writeFileName);
}

void deleteOpenWriteFile() {
  std::lock_guard<std::mutex> lock(writeFileLock);
  if (!writeFileStream) return;
  fclose(writeFileStream);
  remove(writeFileName);
  writeFileName[0] = '\0';
  writeFileStream = nullptr;
}
