/*
 * Answers questions about paths, creates missing folders and loads whole files into memory. Size,
 * time and writability go through getFileStat, which chooses between an attribute lookup and a
 * status call, while isDir and fileExists look at the attributes alone. The two folder creators
 * walk a path from left to right and share skipCandidate to pass over the parts that need no
 * creation. Both loaders share loadWhole and return a malloc buffer that the caller must free.
 */
#include "files/file_status.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/chunked_io.h"
#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_dir.h"

// When set, isDir judges by the name alone and does not touch the disk.
uint8_t selfTestMode = 0;
// Receives each folder that createDirPath makes; createParentDirs adds nothing here.
StringTable createdDirs;

// A share name such as \\server\share: the lead character occurs exactly once more from the
// third character on. 1 for that, 0 for deeper names, -1 for a bare \\server.
static int shareNameKind(const char *name) {
  // Both leading characters must be the same kind of slash, and only that kind is counted: \\srv
  // gives -1, \\srv\share gives 1 and \\srv\share\a gives 0.
  if (!((name[0] == '\\' && name[1] == '\\') || (name[0] == '/' && name[1] == '/'))) return 0;
  int more = 0;
  for (const char *p = name + 2; *p; p++)
    if (*p == name[0]) more++;
  if (more == 0) return -1;
  return more == 1 ? 1 : 0;
}

// Returns 0, -1 if the status cannot be had, or 9 if raw is too small. times, if given, needs two
// entries: creation or status ctime first, then access time. raw is filled only by the status
// call; on the attribute route it stays zeroed.
int getFileStat(const char *name, uint8_t *isDirOut, uint8_t *readable, uint8_t *writable,
                int64_t *mtime, int64_t *size, int64_t *times, void *raw, int rawSize,
                int flags) {
  if (raw && rawSize > 0) memset(raw, 0, (size_t)rawSize);
  int share = shareNameKind(name);
  if (share < 0) return -1;
  // A share root always takes the attribute route, whatever the flags. This route reports every
  // entry as readable and derives writable from the read-only bit.
  if ((flags & STAT_BY_ATTRIBUTES) || share == 1) {
    FsFindRecord rec;
    if (fsAttributesEx(name, &rec) != 0) return -1;
    *isDirOut = (rec.attributes & FS_ATTR_DIRECTORY) ? 1 : 0;
    *readable = 1;
    *writable = (rec.attributes & FS_ATTR_READONLY) ? 0 : 1;
    *size = rec.size;
    *mtime = fileTimeValueToUnix((int64_t)rec.writeTime);
    if (times) {
      times[0] = fileTimeValueToUnix((int64_t)rec.creationTime);
      times[1] = fileTimeValueToUnix((int64_t)rec.accessTime);
    }
    return 0;
  }
  FsStatRecord st;
  if (fsStat(name, &st) != 0) return -1;
  *isDirOut = st.isDir;
  *readable = st.ownerRead;
  *writable = st.ownerWrite;
  *mtime = st.mtime;
  *size = st.size;
  if (times) {
    times[0] = st.ctime;
    times[1] = st.atime;
  }
  if (raw) {
    // The other outputs have already been filled when this returns 9.
    if (rawSize < (int)sizeof(FsStatRecord)) {
      printError("internal #1090: statbuf too small\n");
      return 9;
    }
    memcpy(raw, &st, sizeof(st));
  }
  return 0;
}

int64_t getFileSize(const char *name) {
  uint8_t d, r, w;
  int64_t t, s;
  if (getFileStat(name, &d, &r, &w, &t, &s)) return -1;
  return s;
}

// Failure gives 0, the start of 1970, so getFileAge then reports a very large age rather than an
// error.
int64_t getFileTime(const char *name) {
  uint8_t d, r, w;
  int64_t t, s;
  if (getFileStat(name, &d, &r, &w, &t, &s)) return 0;
  return t;
}

int64_t getFileAge(const char *name) { return (int64_t)time(nullptr) - getFileTime(name); }

// Measures an opened file instead of asking for its status, so it also returns -1 for a file that
// exists but cannot be opened.
int64_t getFileSizeBySeek(const char *name) {
  FILE *f = fsOpen(name, "rb");
  if (!f) return -1;
  int64_t size = fsSizeBySeek(f);
  fclose(f);
  return size;
}

bool isDir(const char *name) {
  if (selfTestMode) return strcmp(name, ".") == 0 || strstr(name, "dir") != nullptr;
  // Windows names cannot contain these characters, so a mask is never taken for a folder.
  if (strchr(name, '*') || strchr(name, '?')) return false;
  uint32_t attributes = fsAttributes(name);
  return attributes != FS_INVALID_ATTRIBUTES && (attributes & FS_ATTR_DIRECTORY);
}

bool fileExists(const char *name, bool foldersCount) {
  uint32_t attributes = fsAttributes(name);
  if (attributes == FS_INVALID_ATTRIBUTES) return false;
  if (attributes & FS_ATTR_DIRECTORY) return foldersCount;
  return true;
}

// Holds a reference during the query and deletes the object only if that was the last one.
bool coiExists(const char *name, bool foldersCount) {
  Coi *coi = new Coi(name);
  coi->incRef("cex");
  bool exists = coi->exists(foldersCount);
  if (coi->decRef() <= 0) delete coi;
  return exists;
}

bool isDotOrRootName(const char *name) {
  if (!name[0]) return false;
  if (!strcmp(name, ".") || !strcmp(name, "..")) return true;
  char last = name[strlen(name) - 1];
  return last == '\\' || last == ':';
}

// An existing file is judged by its write flag. For others the answer is true unless probe asks
// for a real attempt, which creates the file and removes it again.
bool canWriteFile(const char *name, bool probe) {
  uint8_t d, r, w;
  int64_t t, s;
  // This return must stay ahead of the probe: opening with "wb" would empty an existing file, and
  // the removal would then delete it.
  if (getFileStat(name, &d, &r, &w, &t, &s) == 0) return w != 0;
  if (!probe) return true;
  FILE *f = fsOpen(name, "wb");
  if (!f) return false;
  fclose(f);
  fsRemoveFile(name);
  return true;
}

// True for \\srv and \\srv\, false once a share name follows.
bool isServerRoot(const char *name) {
  if (name[0] != '\\' || name[1] != '\\' || !name[2] || name[2] == '\\') return false;
  const char *slash = strchr(name + 2, '\\');
  return !slash || slash[1] == 0;
}

// The outputs get defaults first, so a failed volume query leaves both sizes at -1.
int getVolumeInfo(const char *driveRoot, int64_t *totalBytes, int64_t *freeBytes, char *fsName,
                  int fsNameSize, char *label, int labelSize, uint32_t *serial) {
  *totalBytes = -1;
  *freeBytes = -1;
  if (fsNameSize > 0) fsName[0] = 0;
  if (labelSize > 0) label[0] = 0;
  *serial = 0;
  char volumeLabel[190] = {0};
  if (fsVolumeInformation(driveRoot, fsName, fsNameSize, volumeLabel, (int)sizeof(volumeLabel),
                          serial) != 0) {
    printError("unable to get volume information for %s\n", driveRoot);
    return 9;
  }
  // The label starts with the serial number as eight hex digits: 0x1A2B with the name DATA gives
  // "00001A2B DATA".
  if (labelSize > 0) snprintf(label, (size_t)labelSize, "%08lX %s", (unsigned long)*serial,
                              volumeLabel);
  if (fsDiskFreeSpace(driveRoot, totalBytes, freeBytes) != 0) {
    printError("unable to get free space of %s\n", driveRoot);
    return 9;
  }
  return 0;
}

// Works only with drive letters. A path without one uses the drive of the current folder, so sub\x
// under C:\work queries C:\. Network paths give -1 without a message.
int getVolumeInfoOfPath(const char *path, int64_t *totalBytes, int64_t *freeBytes, char *fsName,
                        int fsNameSize, char *label, int labelSize, uint32_t *serial) {
  char copy[512];
  snprintf(copy, sizeof(copy), "%s", path);
  if (copy[0] == 0 || copy[1] != ':') {
    if ((copy[0] == '\\' && copy[1] == '\\') || (copy[0] == '/' && copy[1] == '/')) return -1;
    snprintf(copy, sizeof(copy), "%s", fsCurrentFolder());
    if (copy[0] == 0 || copy[1] != ':') return -1;
  }
  char root[4] = {copy[0], ':', '\\', 0};
  return getVolumeInfo(root, totalBytes, freeBytes, fsName, fsNameSize, label, labelSize, serial);
}

// A bare drive and a bare server name cannot be created as folders, and an existing folder needs
// no creation.
static bool skipCandidate(const char *candidate) {
  size_t n = strlen(candidate);
  if (n == 2 && candidate[1] == ':') return true;
  if (isServerRoot(candidate)) return true;
  return isDir(candidate);
}

// Tries each prefix that ends before a backslash, then the whole path. For C:\a\b with C:\a
// present, C: and C:\a are skipped and only C:\a\b is made. After a failure, the folders made so
// far remain.
int createDirPath(const char *folder, const char *name) {
  char path[4096];
  joinPath(path, sizeof(path), folder, name);
  char candidate[4096];
  size_t n = strlen(path);
  for (size_t i = 1; i <= n; i++) {
    bool whole = i == n;
    if (!whole && path[i] != '\\') continue;
    memcpy(candidate, path, i);
    candidate[i] = 0;
    if (!candidate[0] || skipCandidate(candidate)) continue;
    if (toolSettings.verbose) printOut(whole ? "mkdir.2: %s\n" : "mkdir.1: %s\n", candidate);
    if (fsMakeDir(candidate) != 0) {
      printError("cannot create dir: %s\n", candidate);
      return 9;
    }
    createdDirs.addEntry(candidate);
    toolSettings.commandDirCount++;
  }
  return 0;
}

// Treats everything after the last backslash as a file name: C:\a\b.txt needs C:\a. A path with no
// backslash needs nothing. Unlike createDirPath, it does not count the new folders in
// commandDirCount.
int createParentDirs(const char *path) {
  const char *slash = strrchr(path, '\\');
  if (!slash) return 0;
  char parent[4096];
  size_t len = (size_t)(slash - path);
  if (len >= sizeof(parent)) len = sizeof(parent) - 1;
  memcpy(parent, path, len);
  parent[len] = 0;
  char candidate[4096];
  for (size_t i = 1; i <= len; i++) {
    bool whole = i == len;
    if (!whole && parent[i] != '\\') continue;
    memcpy(candidate, parent, i);
    candidate[i] = 0;
    if (skipCandidate(candidate)) continue;
    if (toolSettings.verbose) printOut(whole ? "mkdir.4: %s\n" : "mkdir.3: %s\n", candidate);
    if (fsMakeDir(candidate) != 0) {
      printError("cannot create dir: %s\n", candidate);
      return 9;
    }
  }
  return 0;
}

// Shared by both loaders; report bit 1: missing file, bit 2: open failure, bit 4: the rest.
static char *loadWhole(const char *name, int64_t *sizeOut, int report, const char *openFormat) {
  int64_t size = getFileSize(name);
  if (size < 0) {
    if (report & 1) printError("file not found: %s", name);
    return nullptr;
  }
  // Keeps the 14 extra bytes from wrapping the allocation size, which matters where size_t is 32
  // bits wide.
  if ((uint64_t)size > (uint64_t)SIZE_MAX - 14) {
    printError("out of memory: %s\n", name);
    return nullptr;
  }
  char *buffer = (char *)malloc((size_t)size + 14);
  if (!buffer) {
    printError("out of memory: %s\n", name);
    return nullptr;
  }
  // Ten zero bytes follow the data, so callers can treat it as a terminated string, and an empty
  // file yields an empty string.
  memset(buffer + size, 0, 10);
  FILE *f = fsOpen(name, "rb");
  if (!f) {
    if (report & 2) printError(openFormat, name);
    free(buffer);
    return nullptr;
  }
  int64_t got = (int64_t)freadChunked(buffer, 1, (size_t)size, f);
  fclose(f);
  // A short read, for instance because the file shrank after its size was taken, discards the
  // whole buffer.
  if (got != size) {
    if (report & 4) printError("cannot read: %s (%d %d)\n", name, (int)got, (int)size);
    free(buffer);
    return nullptr;
  }
  buffer[size] = 0;
  if (sizeOut) *sizeOut = size;
  return buffer;
}

// quiet turns off the three report bits, but running out of memory is still printed.
char *loadFile(const char *name, bool quiet) {
  return loadWhole(name, nullptr, quiet ? 0 : 7, "cannot read.4: %s\n");
}

// The value 6 is bits 2 and 4, so a missing file returns null without a message. size is written
// only on success.
char *loadFileWithSize(const char *name, int64_t *size) {
  return loadWhole(name, size, 6, "cannot read.5: %s\n");
}

// Stops at the first entry other than the two dot entries. If the search finds nothing to start
// with, the result is also true.
bool isEmptyDir(const char *folder) {
  char pattern[4096];
  joinPath(pattern, sizeof(pattern), folder, "*");
  FsFindRecord rec;
  bool empty = true;
  intptr_t handle = fsFindFirst(pattern, &rec);
  if (handle != -1) {
    do {
      if (strcmp(rec.name, ".") != 0 && strcmp(rec.name, "..") != 0) {
        empty = false;
        break;
      }
    } while (fsFindNext(handle, &rec));
    fsFindClose(handle);
  }
  if (toolSettings.verbose > 1) printOut("%d = isEmptyDir(%s)\n", empty ? 1 : 0, folder);
  return empty;
}
