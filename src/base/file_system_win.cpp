/*
 * Carries out the file layer's calls with the Windows API and the C runtime. Failures of the
 * system become the layer's own results, -1 or 9, and the calls with an error argument also pass
 * on GetLastError. Handles are Windows handles cast to integers, so INVALID_HANDLE_VALUE and the
 * layer's -1 are the same value. Listings and attribute queries fill the same record, with
 * joinFileTime turning the two-word times into single numbers.
 */
#include "base/file_system.h"

#include <windows.h>

#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>


const uint32_t FS_ERROR_ACCESS_DENIED = ERROR_ACCESS_DENIED;

// The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 2 give 4294967298.
static uint64_t joinFileTime(const FILETIME &ft) {
  return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

static FILETIME splitFileTime(uint64_t value) {
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)(value & 0xFFFFFFFFu);
  ft.dwHighDateTime = (DWORD)(value >> 32);
  return ft;
}

int fsStat(const char *name, FsStatRecord *out) {
  struct _stat64 st;
  if (_stat64(name, &st) != 0) return -1;
  out->isDir = (st.st_mode & _S_IFDIR) ? 1 : 0;
  out->ownerRead = (st.st_mode & _S_IREAD) ? 1 : 0;
  out->ownerWrite = (st.st_mode & _S_IWRITE) ? 1 : 0;
  out->size = st.st_size;
  out->mtime = st.st_mtime;
  out->ctime = st.st_ctime;
  out->atime = st.st_atime;
  return 0;
}

int fsAttributesEx(const char *name, FsFindRecord *out) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return -1;
  out->attributes = data.dwFileAttributes;
  // The size comes in two 32-bit halves: a file of 5 GiB has high 1 and low 1073741824.
  out->size = (int64_t)(((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
  out->creationTime = joinFileTime(data.ftCreationTime);
  out->accessTime = joinFileTime(data.ftLastAccessTime);
  out->writeTime = joinFileTime(data.ftLastWriteTime);
  // This query returns no name, so the field is emptied rather than left with old text.
  out->name[0] = 0;
  return 0;
}

uint32_t fsAttributes(const char *name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes == INVALID_FILE_ATTRIBUTES ? FS_INVALID_ATTRIBUTES : (uint32_t)attributes;
}

int fsMakeDir(const char *name) { return CreateDirectoryA(name, nullptr) ? 0 : 9; }
int fsRemoveDir(const char *name) { return RemoveDirectoryA(name) ? 0 : 9; }
int fsRemoveFile(const char *name) { return DeleteFileA(name) ? 0 : 9; }
// Write-through makes the call return only after the move has reached the disk.
int fsReplaceFile(const char *from, const char *to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : 9;
}
FILE *fsOpen(const char *name, const char *mode) { return fopen(name, mode); }
int fsSeek(FILE *file, int64_t position) { return _fseeki64(file, position, SEEK_SET); }

// The same sharing as the runtime's fopen, so that a file that fopen can read opens here too.
intptr_t fsOpenRead(const char *name) {
  // The sequential-scan flag tells the system cache to expect reading from start to end.
  HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
  return handle == INVALID_HANDLE_VALUE ? -1 : (intptr_t)handle;
}

int64_t fsRead(intptr_t handle, char *buffer, int64_t length) {
  int64_t done = 0;
  while (done < length) {
    // ReadFile takes a 32-bit count.
    DWORD want = (DWORD)(length - done > (1 << 30) ? (1 << 30) : length - done), got = 0;
    if (!ReadFile((HANDLE)handle, buffer + done, want, &got, nullptr)) return done ? done : -1;
    done += got;
    // A synchronous file read that comes back short has reached the end, so the extra call that
    // would return 0 bytes is saved.
    if (got < want) break;
  }
  return done;
}

void fsCloseRead(intptr_t handle) {
  if (handle != -1) CloseHandle((HANDLE)handle);
}

static void fromFindData(const WIN32_FIND_DATAA &data, FsFindRecord *out) {
  out->attributes = data.dwFileAttributes;
  out->size = (int64_t)(((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
  out->creationTime = joinFileTime(data.ftCreationTime);
  out->accessTime = joinFileTime(data.ftLastAccessTime);
  out->writeTime = joinFileTime(data.ftLastWriteTime);
  snprintf(out->name, sizeof(out->name), "%s", data.cFileName);
}

// Opening the search already yields the first entry, which is copied out at once; fsFindNext
// continues with the second. The caller must end the search with fsFindClose.
intptr_t fsFindFirst(const char *pattern, FsFindRecord *out) {
  WIN32_FIND_DATAA data;
  HANDLE handle = FindFirstFileA(pattern, &data);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  fromFindData(data, out);
  return (intptr_t)handle;
}

bool fsFindNext(intptr_t handle, FsFindRecord *out) {
  WIN32_FIND_DATAA data;
  if (!FindNextFileA((HANDLE)handle, &data)) return false;
  fromFindData(data, out);
  return true;
}

void fsFindClose(intptr_t handle) {
  if (handle != -1) FindClose((HANDLE)handle);
}

int fsVolumeInformation(const char *root, char *fsName, int fsNameSize, char *label,
                        int labelSize, uint32_t *serial) {
  DWORD serialNumber = 0, maxComponent = 0, flags = 0;
  // The system takes the label before the file system name, the reverse of this function's own
  // order.
  if (!GetVolumeInformationA(root, label, (DWORD)labelSize, &serialNumber, &maxComponent, &flags,
                             fsName, (DWORD)fsNameSize))
    return 9;
  *serial = serialNumber;
  return 0;
}

int fsDiskFreeSpace(const char *root, int64_t *total, int64_t *freeBytes) {
  ULARGE_INTEGER available, totalBytes, totalFree;
  // The available count respects the caller's disk quota and can be smaller than totalFree, so it
  // is the one handed out.
  if (!GetDiskFreeSpaceExA(root, &available, &totalBytes, &totalFree)) return 9;
  *total = (int64_t)totalBytes.QuadPart;
  *freeBytes = (int64_t)available.QuadPart;
  return 0;
}

// Moves the stream to its end and leaves it there.
int64_t fsSizeBySeek(FILE *file) {
  if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
  return _ftelli64(file);
}

const char *fsCurrentFolder() {
  static thread_local char folder[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof(folder), folder);
  // When the buffer is too small the call returns the size it needs and no usable text, so both
  // cases end as "". The buffer is per thread and reused by the next call.
  if (n == 0 || n >= sizeof(folder)) folder[0] = 0;
  return folder;
}

int fsResolvedPath(const char *name, char *out, int size) {
  // An access of 0 is enough to ask for the name and works on files that cannot be read. Without
  // FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at all.
  HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 9;
  char path[1100];
  DWORD n = GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (n == 0 || n >= sizeof path) return 9;
  // The long-name form: "\\?\C:\..." or "\\?\UNC\server\...".
  const char *p = path;
  // Six characters are skipped and the C of UNC is overwritten with a backslash, so
  // "\\?\UNC\server\share" becomes "\\server\share". This test must come first, because the
  // shorter prefix matches these names too. "\\?\C:\a" just loses four characters and becomes
  // "C:\a".
  if (!strncmp(p, "\\\\?\\UNC\\", 8)) {
    p += 6;
    path[6] = '\\';
  } else if (!strncmp(p, "\\\\?\\", 4)) {
    p += 4;
  }
  int written = snprintf(out, (size_t)size, "%s", p);
  // A name that does not fit whole counts as a failure, though out then holds its cut beginning.
  return written < 0 || written >= size ? 9 : 0;
}

intptr_t fsOpenForAttributes(const char *path, bool folder, uint32_t *error) {
  // Asks only for the right to write attributes, not data. Windows opens a folder only with the
  // backup flag, so a folder passed with folder false fails here.
  HANDLE handle = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return -1;
  }
  return (intptr_t)handle;
}

int fsSetTimes(intptr_t handle, uint64_t creation, uint64_t access, uint64_t write,
               uint32_t *error) {
  // The split values need variables of their own because SetFileTime takes pointers, where null
  // means no change.
  FILETIME c = splitFileTime(creation), a = splitFileTime(access), w = splitFileTime(write);
  // A zero time leaves that time as it is.
  if (!SetFileTime((HANDLE)handle, creation ? &c : nullptr, access ? &a : nullptr,
                   write ? &w : nullptr)) {
    *error = GetLastError();
    return 9;
  }
  return 0;
}

void fsCloseHandle(intptr_t handle) {
  if (handle != -1) CloseHandle((HANDLE)handle);
}

int fsSetAttributes(const char *path, uint32_t attributes, uint32_t *error) {
  // The given bits replace the current ones, so a caller that wants to change one attribute must
  // pass the others along.
  if (!SetFileAttributesA(path, attributes)) {
    *error = GetLastError();
    return 9;
  }
  return 0;
}

int fsLocalTimeToFileTime(int64_t time, uint64_t *fileTime, uint32_t *error) {
  __time64_t t = time;
  struct tm local;
  if (_localtime64_s(&local, &t) != 0) {
    *error = GetLastError();
    return 1;
  }
  SYSTEMTIME st;
  // struct tm counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1: 124
  // and 0 become 2024 and 1.
  st.wYear = (WORD)(local.tm_year + 1900);
  st.wMonth = (WORD)(local.tm_mon + 1);
  st.wDayOfWeek = (WORD)local.tm_wday;
  st.wDay = (WORD)local.tm_mday;
  st.wHour = (WORD)local.tm_hour;
  st.wMinute = (WORD)local.tm_min;
  st.wSecond = (WORD)local.tm_sec;
  st.wMilliseconds = 0;
  FILETIME localFt, utcFt;
  // The first call only repacks the calendar fields; the second moves the local time to UTC.
  if (!SystemTimeToFileTime(&st, &localFt) || !LocalFileTimeToFileTime(&localFt, &utcFt)) {
    *error = GetLastError();
    return 2;
  }
  *fileTime = joinFileTime(utcFt);
  return 0;
}

const char *fsTempFolder() {
  static thread_local char folder[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof(folder), folder);
  // A result of sizeof(folder) or more is the size needed, not a length. Below, trailing
  // backslashes are cut down to a length of 3, so "C:\Temp\" becomes "C:\Temp" but the root "C:\"
  // keeps its own.
  if (n == 0 || n >= sizeof(folder)) return "";
  while (n > 3 && folder[n - 1] == '\\') folder[--n] = 0;
  return folder;
}
