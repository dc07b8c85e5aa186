#pragma once
#include <cstdint>

#include "base/tables.h"

// The self-test mode of option -stest: "." and every name holding "dir" count as folders.
extern uint8_t selfTestMode;

// Every folder createDirPath made, in order.
extern StringTable createdDirs;

// The raw record getFileStat can copy out.
struct FsStatRecord;

// Flag of getFileStat: read the standard attribute information instead of the runtime's stat.
enum { STAT_BY_ATTRIBUTES = 0x02 };

// 0, -1 when the name cannot be read, 9 on a raw buffer that is too small. times receives the
// creation and the last-access time when given.
int getFileStat(const char *name, uint8_t *isDir, uint8_t *readable, uint8_t *writable,
                int64_t *mtime, int64_t *size, int64_t *times = nullptr, void *raw = nullptr,
                int rawSize = 0, int flags = 0);
int64_t getFileSize(const char *name);
int64_t getFileTime(const char *name);
int64_t getFileAge(const char *name);
int64_t getFileSizeBySeek(const char *name);

bool isDir(const char *name);
bool fileExists(const char *name, bool foldersCount);
bool coiExists(const char *name, bool foldersCount);
bool isDotOrRootName(const char *name);
bool canWriteFile(const char *name, bool probe);
bool isServerRoot(const char *name);

int getVolumeInfo(const char *driveRoot, int64_t *totalBytes, int64_t *freeBytes, char *fsName,
                  int fsNameSize, char *label, int labelSize, uint32_t *serial);
int getVolumeInfoOfPath(const char *path, int64_t *totalBytes, int64_t *freeBytes, char *fsName,
                        int fsNameSize, char *label, int labelSize, uint32_t *serial);

int createDirPath(const char *folder, const char *name);
int createParentDirs(const char *path);

// The whole file with 10 zero bytes behind it, or null after a message; the caller frees it.
char *loadFile(const char *name, bool quiet);
char *loadFileWithSize(const char *name, int64_t *size);

bool isEmptyDir(const char *folder);
