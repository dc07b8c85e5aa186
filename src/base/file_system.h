#pragma once
#include <cstdint>
#include <cstdio>

// The operating-system calls of the file layer, so that the logic above them builds and is
// tested in the host build too. Names use backslashes as on Windows; the POSIX side maps them.
// File times are 64-bit counts of 100 ns since 1601, as Windows keeps them.

enum : uint32_t {
  FS_ATTR_READONLY = 0x01,
  FS_ATTR_HIDDEN = 0x02,
  FS_ATTR_SYSTEM = 0x04,
  FS_ATTR_DIRECTORY = 0x10,
  FS_ATTR_ARCHIVE = 0x20,
  FS_ATTR_NORMAL = 0x80,
  FS_ATTR_REPARSE_POINT = 0x400,  // a link or junction
  FS_INVALID_ATTRIBUTES = 0xFFFFFFFFu,
};

// What the runtime's 64-bit stat gives; times in seconds since 1970.
struct FsStatRecord {
  uint8_t isDir = 0;
  uint8_t ownerRead = 0;
  uint8_t ownerWrite = 0;
  int64_t size = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  int64_t atime = 0;
};

// A folder-listing record, also what the extended attribute query gives.
struct FsFindRecord {
  uint32_t attributes = 0;
  int64_t size = 0;
  uint64_t creationTime = 0;
  uint64_t accessTime = 0;
  uint64_t writeTime = 0;
  char name[260] = {0};
};

// 0, or -1 when the name cannot be read.
int fsStat(const char *name, FsStatRecord *out);
// The standard information of the name (attributes, size, three times); 0 or -1.
int fsAttributesEx(const char *name, FsFindRecord *out);
// The attribute bits, FS_INVALID_ATTRIBUTES when they cannot be read.
uint32_t fsAttributes(const char *name);
// 0 when the folder was made.
int fsMakeDir(const char *name);
// 0 when the empty folder was removed.
int fsRemoveDir(const char *name);
// 0 when the file was deleted.
int fsRemoveFile(const char *name);
// Moves the file to the target name, replacing a file there; 0, or 9 when it could not.
int fsReplaceFile(const char *from, const char *to);
FILE *fsOpen(const char *name, const char *mode);
// Reading a whole file with as few system calls as the system allows: the handle (-1 when the
// file cannot be opened for reading); the bytes read, fewer than asked only at the end of the
// file, -1 on an error; close.
intptr_t fsOpenRead(const char *name);
int64_t fsRead(intptr_t handle, char *buffer, int64_t length);
void fsCloseRead(intptr_t handle);
// Sets the 64-bit position from the start; 0 or non-zero.
int fsSeek(FILE *file, int64_t position);

// The size by seeking to the end; -1 on failure.
int64_t fsSizeBySeek(FILE *file);
// The current folder, "" when unknown.
const char *fsCurrentFolder();
// The absolute name of the folder or file with every link on its way followed, in backslash
// form; 0, or 9 when it cannot be found out.
int fsResolvedPath(const char *name, char *out, int size);

// Folder listing with a pattern "folder\*": the handle, or -1 when nothing can be listed.
intptr_t fsFindFirst(const char *pattern, FsFindRecord *out);
bool fsFindNext(intptr_t handle, FsFindRecord *out);
void fsFindClose(intptr_t handle);

// The volume of a drive root such as "C:\"; 0, or 9 with the system's error code.
int fsVolumeInformation(const char *root, char *fsName, int fsNameSize, char *label,
                        int labelSize, uint32_t *serial);
int fsDiskFreeSpace(const char *root, int64_t *total, int64_t *freeBytes);

// Writing times and attributes. Handles are opaque, -1 for none; errors give the system's code.
intptr_t fsOpenForAttributes(const char *path, bool folder, uint32_t *error);
int fsSetTimes(intptr_t handle, uint64_t creation, uint64_t access, uint64_t write,
               uint32_t *error);
void fsCloseHandle(intptr_t handle);
int fsSetAttributes(const char *path, uint32_t attributes, uint32_t *error);
// The system's code for "access denied".
extern const uint32_t FS_ERROR_ACCESS_DENIED;

// A local calendar time turned into a file time in UTC: 0, 1 when the time has no calendar
// form, 2 when a conversion failed (error set).
int fsLocalTimeToFileTime(int64_t time, uint64_t *fileTime, uint32_t *error);

// The temporary folder of the system (with no trailing separator), "" when there is none.
const char *fsTempFolder();
