/*
 * Carries out the file layer's calls with POSIX functions. Names pass through native before they
 * reach the system, and stat results become Windows-style attributes and file times through
 * fillRecord and its helpers. A listing runs from fsFindFirst through fsFindNext to fsFindClose,
 * and time setting from fsOpenForAttributes through fsSetTimes to fsCloseHandle. Both of these
 * handles point to heap objects that the closing call frees, while a read handle is the file
 * descriptor itself.
 */
#include "base/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// Stands in for the Windows calls in the host build: backslashes become '/', names that begin
// with '.' count as hidden (as Wine shows them), a file without owner write bit as read-only.

const uint32_t FS_ERROR_ACCESS_DENIED = EACCES;

// 1970-01-01 as a file time: 11644473600 seconds after 1601, times 10000000 steps per second.
static const uint64_t EPOCH_DIFF = 116444736000000000ULL;

// A null name becomes an empty string. "C:\a" becomes "C:/a": the drive letter is kept as an
// ordinary path part.
static std::string native(const char *name) {
  std::string s(name ? name : "");
  for (char &c : s)
    if (c == '\\') c = '/';
  return s;
}

// One second after 1970 gives 116444736010000000; nanoseconds that do not fill a 100 ns step are
// dropped.
static uint64_t toFileTime(const struct timespec &ts) {
  return (uint64_t)((int64_t)ts.tv_sec * 10000000 + ts.tv_nsec / 100 + (int64_t)EPOCH_DIFF);
}

static struct timespec fromFileTime(uint64_t value) {
  int64_t t = (int64_t)value - (int64_t)EPOCH_DIFF;
  struct timespec ts;
  ts.tv_sec = (time_t)(t / 10000000);
  ts.tv_nsec = (long)((t % 10000000) * 100);
  // Division rounds towards zero, so times before 1970 can leave negative nanoseconds, which the
  // system rejects. One step before 1970 gives 0 s and -100 ns, turned here into -1 s and
  // 999999900 ns.
  if (ts.tv_nsec < 0) {
    ts.tv_nsec += 1000000000L;
    ts.tv_sec -= 1;
  }
  return ts;
}

// The result points into path, so it is valid only while that string lives unchanged.
static const char *baseName(const std::string &path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

static uint32_t attributesOf(const struct stat &st, const char *leaf) {
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= FS_ATTR_DIRECTORY;
  else a |= FS_ATTR_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) a |= FS_ATTR_READONLY;
  // The entries "." and ".." begin with a dot too but are not hidden names.
  if (leaf[0] == '.' && strcmp(leaf, ".") != 0 && strcmp(leaf, "..") != 0) a |= FS_ATTR_HIDDEN;
  return a;
}

// Leaves out->name to the caller: readNext copies the entry name into it, fsAttributesEx empties
// it.
static void fillRecord(const struct stat &st, const char *leaf, FsFindRecord *out) {
  out->attributes = attributesOf(st, leaf);
  out->size = S_ISDIR(st.st_mode) ? 0 : (int64_t)st.st_size;
  // No birth time in struct stat: the status change time stands in for it.
  out->creationTime = toFileTime(st.st_ctim);
  out->accessTime = toFileTime(st.st_atim);
  out->writeTime = toFileTime(st.st_mtim);
}

int fsStat(const char *name, FsStatRecord *out) {
  struct stat st;
  if (stat(native(name).c_str(), &st) != 0) return -1;
  out->isDir = S_ISDIR(st.st_mode) ? 1 : 0;
  out->ownerRead = (st.st_mode & S_IRUSR) ? 1 : 0;
  out->ownerWrite = (st.st_mode & S_IWUSR) ? 1 : 0;
  out->size = st.st_size;
  out->mtime = st.st_mtime;
  out->ctime = st.st_ctime;
  out->atime = st.st_atime;
  return 0;
}

int fsAttributesEx(const char *name, FsFindRecord *out) {
  std::string path = native(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  fillRecord(st, baseName(path), out);
  out->name[0] = 0;
  return 0;
}

uint32_t fsAttributes(const char *name) {
  std::string path = native(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FS_INVALID_ATTRIBUTES;
  return attributesOf(st, baseName(path));
}

int fsMakeDir(const char *name) { return mkdir(native(name).c_str(), 0777) == 0 ? 0 : 9; }
int fsRemoveDir(const char *name) { return rmdir(native(name).c_str()) == 0 ? 0 : 9; }
int fsRemoveFile(const char *name) { return unlink(native(name).c_str()) == 0 ? 0 : 9; }
// rename replaces an existing target in one step, but it cannot move a file to another file
// system; that gives 9.
int fsReplaceFile(const char *from, const char *to) {
  return rename(native(from).c_str(), native(to).c_str()) == 0 ? 0 : 9;
}
FILE *fsOpen(const char *name, const char *mode) { return fopen(native(name).c_str(), mode); }
int fsSeek(FILE *file, int64_t position) { return fseeko(file, (off_t)position, SEEK_SET); }

intptr_t fsOpenRead(const char *name) {
  int fd = open(native(name).c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? -1 : (intptr_t)fd;
}

int64_t fsRead(intptr_t handle, char *buffer, int64_t length) {
  int64_t done = 0;
  while (done < length) {
    // Each request is limited to 1 GiB, so a longer read takes several turns of the loop.
    size_t want = (size_t)(length - done > (1 << 30) ? (1 << 30) : length - done);
    ssize_t got = read((int)handle, buffer + done, want);
    // A signal arrived before any byte was read: the same request is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done ? done : -1;
    done += got;
    // A regular file reads short only at its end: no further call is needed to see it.
    if ((size_t)got < want) break;
  }
  return done;
}

void fsCloseRead(intptr_t handle) {
  if (handle != -1) close((int)handle);
}

namespace {
// State of one listing. The folder is kept because readdir gives bare names, while stat needs the
// path.
struct PosixFind {
  DIR *dir;
  std::string folder;
};
}  // namespace

static bool readNext(PosixFind *find, FsFindRecord *out) {
  while (struct dirent *entry = readdir(find->dir)) {
    std::string path = find->folder + "/" + entry->d_name;
    struct stat st;
    // stat follows links; lstat is the fallback that still lists a link whose target is gone. An
    // entry that fails both, such as one deleted meanwhile, is skipped.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
    fillRecord(st, entry->d_name, out);
    // A link to a folder is listed as the folder, marked as Windows marks it.
    struct stat link;
    // st describes the link's target here, so a second look with lstat is needed to see the link
    // itself. Links to files get no mark.
    if (S_ISDIR(st.st_mode) && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      out->attributes |= FS_ATTR_REPARSE_POINT;
    snprintf(out->name, sizeof(out->name), "%s", entry->d_name);
    return true;
  }
  return false;
}

intptr_t fsFindFirst(const char *pattern, FsFindRecord *out) {
  std::string folder = native(pattern);
  // Only the "folder/*" form is used.
  if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, "/*") == 0)
    folder.resize(folder.size() - 2);
  else if (folder == "*")
    folder = ".";
  else if (!folder.empty() && folder.back() == '*')
    folder.pop_back();
  // The pattern "\*" has lost its whole text by now and means the root folder.
  if (folder.empty()) folder = "/";
  DIR *dir = opendir(folder.c_str());
  if (!dir) return -1;
  PosixFind *find = new PosixFind{dir, folder};
  // With no first record the caller gets no handle to close, so the folder and the state are
  // released here.
  if (!readNext(find, out)) {
    closedir(dir);
    delete find;
    return -1;
  }
  return (intptr_t)find;
}

bool fsFindNext(intptr_t handle, FsFindRecord *out) {
  if (handle == -1) return false;
  return readNext((PosixFind *)handle, out);
}

void fsFindClose(intptr_t handle) {
  if (handle == -1) return;
  PosixFind *find = (PosixFind *)handle;
  closedir(find->dir);
  delete find;
}

int fsVolumeInformation(const char *root, char *fsName, int fsNameSize, char *label,
                        int labelSize, uint32_t *serial) {
  // The device number serves as the serial number, and the label is always empty.
  struct stat st;
  if (stat(native(root).c_str(), &st) != 0) return 9;
  snprintf(fsName, (size_t)fsNameSize, "%s", "posix");
  snprintf(label, (size_t)labelSize, "%s", "");
  *serial = (uint32_t)st.st_dev;
  return 0;
}

int fsDiskFreeSpace(const char *root, int64_t *total, int64_t *freeBytes) {
  struct statvfs vs;
  // Block counts are in units of f_frsize. f_bavail leaves out the blocks reserved for the
  // superuser, so the free size is what ordinary users can fill.
  if (statvfs(native(root).c_str(), &vs) != 0) return 9;
  *total = (int64_t)vs.f_blocks * (int64_t)vs.f_frsize;
  *freeBytes = (int64_t)vs.f_bavail * (int64_t)vs.f_frsize;
  return 0;
}

// Leaves the stream at its end; a caller that wants to read must seek back first.
int64_t fsSizeBySeek(FILE *file) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  return (int64_t)ftello(file);
}

const char *fsCurrentFolder() {
  // One buffer per thread: the next call on the same thread overwrites the earlier result.
  static thread_local char folder[4096];
  if (!getcwd(folder, sizeof(folder))) folder[0] = 0;
  return folder;
}

int fsResolvedPath(const char *name, char *out, int size) {
  // Given a null buffer, realpath allocates the result, which must be freed on the way out. It
  // also fails for a name that does not exist.
  char *resolved = realpath(native(name).c_str(), nullptr);
  if (!resolved) return 9;
  int n = snprintf(out, (size_t)size, "%s", resolved);
  free(resolved);
  // snprintf returns the full length, so a result of size or more means the path was cut: 10
  // characters need a size of 11.
  if (n < 0 || n >= size) return 9;
  for (char *p = out; *p; p++)
    if (*p == '/') *p = '\\';
  return 0;
}

namespace {
struct PosixHandle {
  std::string path;
};
}  // namespace

// No descriptor is opened: the handle holds a copy of the mapped path, and fsSetTimes looks the
// file up by that name again. A folder is refused unless the caller asks for one, as on Windows.
intptr_t fsOpenForAttributes(const char *path, bool folder, uint32_t *error) {
  std::string p = native(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0 || (S_ISDIR(st.st_mode) && !folder)) {
    *error = errno ? (uint32_t)errno : (uint32_t)ENOENT;
    return -1;
  }
  return (intptr_t) new PosixHandle{p};
}

int fsSetTimes(intptr_t handle, uint64_t creation, uint64_t access, uint64_t write,
               uint32_t *error) {
  (void)creation;
  PosixHandle *h = (PosixHandle *)handle;
  struct timespec times[2];
  // UTIME_OMIT makes the system leave a time alone and ignore its seconds, so a zero argument
  // changes nothing.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (access) times[0] = fromFileTime(access);
  if (write) times[1] = fromFileTime(write);
  if (utimensat(AT_FDCWD, h->path.c_str(), times, 0) != 0) {
    *error = (uint32_t)errno;
    return 9;
  }
  return 0;
}

void fsCloseHandle(intptr_t handle) {
  if (handle != -1) delete (PosixHandle *)handle;
}

int fsSetAttributes(const char *path, uint32_t attributes, uint32_t *error) {
  std::string p = native(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) {
    *error = (uint32_t)errno;
    return 9;
  }
  // Only the read-only bit has a counterpart here; other attributes are ignored. Setting it turns
  // 0644 into 0444, and clearing it gives write permission back to the owner alone, so 0666
  // returns as 0644.
  mode_t mode = st.st_mode & 07777;
  if (attributes & FS_ATTR_READONLY) mode &= ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH);
  else mode |= S_IWUSR;
  if (chmod(p.c_str(), mode) != 0) {
    *error = (uint32_t)errno;
    return 9;
  }
  return 0;
}

// Goes through local calendar fields and back, in step with the Windows side; a time of 0 gives
// 116444736000000000.
int fsLocalTimeToFileTime(int64_t time, uint64_t *fileTime, uint32_t *error) {
  time_t t = (time_t)time;
  struct tm local;
  if (!localtime_r(&t, &local)) {
    *error = (uint32_t)errno;
    return 1;
  }
  time_t back = mktime(&local);
  if (back == (time_t)-1) {
    *error = (uint32_t)errno;
    return 2;
  }
  *fileTime = (uint64_t)((int64_t)back * 10000000 + (int64_t)EPOCH_DIFF);
  return 0;
}

// An unset or empty TMPDIR falls back to "/tmp".
const char *fsTempFolder() {
  const char *tmp = getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}
