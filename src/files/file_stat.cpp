/*
 * Reads a file's times, size, access flags and attributes into one block, compares two such blocks
 * and writes times and attributes back to a path. read fills raw, and setRawData can fill it from
 * a block obtained through rawData; differs, writeTo and the dump methods then work only on what
 * raw holds. fileTimesKind steers them: when it is zero, the 64-bit file times are not set and the
 * plain second values are used instead. Text results live in buffers inside the object, so a
 * returned pointer is good until the next call that fills the same buffer.
 */
#include "files/file_stat.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "files/file_status.h"

uint8_t ignore3600 = 0;
int32_t keepStaleDays = 30;

// Windows file times count steps of 100 nanoseconds, so 10,000,000 of them make one second.
static const int64_t TICKS_PER_SECOND = 10000000;

// Zeroes the pad fields too, so rawData hands out no leftover bytes. The texts need only their
// first byte cleared to be empty strings.
void FileStat::clear() {
  memset(&raw, 0, sizeof(raw));
  rootPath[0] = fsName[0] = volumeName[0] = lineText[0] = timeText[0] = attrText[0] = 0;
  diffText[0] = 0;
}

// Starts from a cleared object and fills it in stages, so after a failure the earlier stages stay
// filled. With result 12, for example, mtime and size are set but fileTimesKind is still 0. quiet
// silences only the attribute message.
int FileStat::read(const char *path, bool withVolume, bool quiet) {
  clear();
  if (toolSettings.debug) printOut("filestat.1: \"%s\"\n", path);
  uint8_t dir = 0, r = 0, w = 0;
  int64_t times[2] = {0, 0};
  if (getFileStat(path, &dir, &r, &w, &raw.mtime, &raw.size, times) != 0) return 10;
  raw.isDir = dir;
  raw.readable = r;
  raw.writable = w;
  raw.ctime = times[0];
  raw.atime = times[1];
  if (withVolume) {
    // The cut at 489 characters leaves room for the backslash added to a folder. That backslash
    // matters for network paths: the cut after the last backslash below then keeps the folder's
    // own name.
    snprintf(rootPath, sizeof(rootPath), "%.489s", path);
    size_t n = strlen(rootPath);
    if (raw.isDir && n && rootPath[n - 1] != '\\') snprintf(rootPath + n, sizeof(rootPath) - n, "\\");
    // Reduces the path to a root for the volume query: C:\data\x.txt becomes C:\, a path without
    // drive or server becomes a single backslash, and \\srv\share\a.txt becomes \\srv\share\.
    if (rootPath[0] && rootPath[1] == ':') {
      rootPath[2] = '\\';
      rootPath[3] = 0;
    } else if (!(rootPath[0] == '\\' && rootPath[1] == '\\')) {
      snprintf(rootPath, sizeof(rootPath), "\\");
    } else {
      char *last = strrchr(rootPath, '\\');
      if (last) last[1] = 0;
    }
    if (toolSettings.debug) printOut("filestat: \"%s\" => \"%s\"\n", path, rootPath);
    uint32_t serial = 0;
    if (fsVolumeInformation(rootPath, fsName, sizeof(fsName), volumeName, sizeof(volumeName),
                            &serial) != 0) {
      if (toolSettings.debug) printOut("\"%s\" => %s, %s\n", rootPath, fsName, volumeName);
      return 11;
    }
    raw.ntfs = !strcmp(fsName, "NTFS");
  }
  FsFindRecord rec;
  if (fsAttributesEx(path, &rec) != 0) {
    raw.attributes = 0;
    if (!quiet) printError("cannot read attributes: %s (rc %u)\n", path, 2u);
    return 12;
  }
  raw.attributes = rec.attributes;
  raw.writeFileTime = rec.writeTime;
  raw.creationFileTime = rec.creationTime;
  raw.accessFileTime = rec.accessTime;
  // Kind 2 means all three file times are valid; writeTo takes kind 1 as the write time alone.
  raw.fileTimesKind = 2;
  return 0;
}

// Accepts 3600 seconds with two seconds of slack on either side. The argument must be an absolute
// value, as a negative one never matches.
bool isOneHourDiff(int64_t seconds) { return seconds >= 3598 && seconds <= 3602; }

// Decides the time part of a compare; d is this file's time minus the other's in seconds.
static int timeCode(int64_t d, bool differ, int64_t ageDays, bool newerOnly, int *olderMark,
                    int newerCode, int timeCodeValue, const char *newerText,
                    const char *timeText, char *diffText, size_t diffSize) {
  int64_t ad = d < 0 ? -d : d;
  // Differences of up to two seconds count as equal, which also covers file systems such as FAT
  // that keep write times in two-second steps.
  if (ad < 3) return 0;
  // ageDays holds whole days and must exceed the limit: with 30, a one-hour difference is first
  // ignored at 31 days.
  if (ignore3600 && isOneHourDiff(ad) && ageDays > keepStaleDays) return 0;
  if (newerOnly) {
    if (d > 0) {
      snprintf(diffText, diffSize, newerText, (long long)d);
      return newerCode;
    }
    // An older file is no difference in this mode; the caller learns of it only through the mark,
    // 2 for about one hour and 1 otherwise. The mark is not written in other cases, so the caller
    // has to initialize it.
    if (olderMark) *olderMark = isOneHourDiff(ad) ? 2 : 1;
    return 0;
  }
  if (!differ) return 0;
  if (d < 0 && olderMark) *olderMark = 1;
  snprintf(diffText, diffSize, timeText, (long long)d);
  return timeCodeValue;
}

// Compares file times only if both sides have them, else the second values. The time result is
// kept back while size, access flags and attributes are checked, so each of those takes precedence
// over a time code.
int FileStat::differs(FileStat &other, bool newerOnly, int *olderMark) {
  diffText[0] = 0;
  int64_t now = (int64_t)time(nullptr);
  int code = 0;
  if (raw.fileTimesKind && other.raw.fileTimesKind) {
    // The division drops fractions: 25,000,000 ticks give 2 seconds, which timeCode treats as
    // equal.
    int64_t d = ((int64_t)raw.writeFileTime - (int64_t)other.raw.writeFileTime) / TICKS_PER_SECOND;
    int64_t age = (now - fileTimeValueToUnix((int64_t)raw.writeFileTime)) / 86400;
    if (d && toolSettings.verbose > 1) printOut(newerOnly ? "wft diff %lld [1]\n" : "wft diff %lld [2]\n", (long long)d);
    code = timeCode(d, raw.writeFileTime != other.raw.writeFileTime, age, newerOnly, olderMark,
                    8, 7, "newer, wft by %lld sec", "time, wft by %lld sec", diffText,
                    sizeof(diffText));
  } else if (raw.mtime != other.raw.mtime) {
    int64_t d = raw.mtime - other.raw.mtime;
    int64_t age = (now - raw.mtime) / 86400;
    if (d && toolSettings.verbose > 1) printOut(newerOnly ? "wft diff %lld [3]\n" : "wft diff %lld [4]\n", (long long)d);
    code = timeCode(d, true, age, newerOnly, olderMark, 9, 10, "newer, uft by %lld sec",
                    "time, uft by %lld sec", diffText, sizeof(diffText));
  }
  // Asking only for newer files ends here, so size and attributes play no part and the result is
  // 0, 8 or 9.
  if (newerOnly) return code;
  if (raw.size != other.raw.size) return 1;
  if (raw.readable != other.raw.readable) return 3;
  if (raw.writable != other.raw.writable) return 4;
  // Only the low five attribute bits count. The Windows archive bit, 0x20, lies outside the mask
  // and so never makes two files differ.
  uint32_t a = raw.attributes & 0x1F, b = other.raw.attributes & 0x1F;
  if (a != b) {
    if (toolSettings.verbose > 1) printOut("[win_attributes differ, %x %x]\n", a, b);
    return 5;
  }
  if (toolSettings.verbose > 2) printOut("[win_attributes match, %x %x]\n", a, b);
  return code;
}

// The conversion has two stages with separate messages; either failure gives 9.
int timeToFileTime(int64_t time, uint64_t *fileTime, const char *name) {
  uint32_t error = 0;
  int rc = fsLocalTimeToFileTime(time, fileTime, &error);
  if (rc == 1) {
    printError("cannot convert time for: %s %u\n", name, error);
    return 9;
  }
  if (rc == 2) {
    printError("cannot convert file time: %s %u\n", name, error);
    return 9;
  }
  return 0;
}

// Sets the times through a handle, closes it, then sets the attributes by path. A failed time step
// is remembered in rc, but the attributes are still tried.
int FileStat::writeTo(const char *path) {
  uint32_t error = 0;
  intptr_t handle = fsOpenForAttributes(path, raw.isDir != 0, &error);
  if (handle == -1) {
    printError("cannot set attributes (rc=%u): %s\n", error, path);
    if (error == FS_ERROR_ACCESS_DENIED)
      printNote("make sure you have full access rights. maybe you have to be administrator.\n");
    return 9;
  }
  int rc = 0;
  uint64_t w = 0, c = 0, a = 0;
  if (raw.fileTimesKind == 1 || raw.fileTimesKind == 2) {
    w = raw.writeFileTime;
    if (raw.fileTimesKind == 2) {
      c = raw.creationFileTime;
      a = raw.accessFileTime;
    }
  } else {
    // Without file times, each nonzero second value is converted; a zero one stays 0 in the call
    // to fsSetTimes.
    if (raw.mtime && timeToFileTime(raw.mtime, &w, path)) rc = 9;
    if (raw.ctime && timeToFileTime(raw.ctime, &c, path)) rc = 9;
    if (raw.atime && timeToFileTime(raw.atime, &a, path)) rc = 9;
  }
  if (fsSetTimes(handle, c, a, w, &error) != 0) {
    printError("cannot set file time (rc=%u): %s %llx\n", error, path,
               (unsigned long long)raw.mtime);
    rc = 9;
  }
  fsCloseHandle(handle);
  // Zero means that read got no attributes. The times have already been written by now, so 9 does
  // not mean the target is unchanged.
  if (raw.attributes == 0) {
    printError("no attributes to set for %s\n", path);
    return 9;
  }
  if (fsSetAttributes(path, raw.attributes, &error) != 0) {
    printError("failed to set attributes (rc=%u): %s %s\n", error, path, attrLetters());
    return 9;
  }
  return rc;
}

int copyFileStat(const char *source, const char *target) {
  FileStat st;
  if (st.read(source, false, false) != 0) return 9;
  return st.writeTo(target);
}

const void *FileStat::rawData(int *size) const {
  *size = (int)sizeof(raw);
  return &raw;
}

// Accepts only a block of exactly the size of Raw. The text buffers are not touched.
int FileStat::setRawData(const void *data, int size) {
  if (size != (int)sizeof(raw)) {
    printError("internal 612112005\n");
    return 9;
  }
  memcpy(&raw, data, sizeof(raw));
  return 0;
}

// Puts a letter or a dash in four fixed places and adds a fifth dash when attributes are known: a
// readable, writable, hidden file gives "awh--".
const char *FileStat::attrLetters() {
  snprintf(attrText, sizeof(attrText), "----");
  if (raw.readable) attrText[0] = 'a';
  if (raw.writable) attrText[1] = 'w';
  if (raw.attributes & FS_ATTR_HIDDEN) attrText[2] = 'h';
  if (raw.attributes & FS_ATTR_SYSTEM) attrText[3] = 's';
  if (raw.attributes) snprintf(attrText + 4, sizeof(attrText) - 4, "-");
  return attrText;
}

// A time difference leaves a text with its seconds in diffText, which is preferred to the fixed
// wording.
const char *FileStat::diffName(int code) const {
  if (diffText[0]) return diffText;
  switch (code) {
    case 0: return "none";
    case 1: return "size";
    case 3: return "isreadable";
    case 4: return "iswriteable";
    case 5: return "attributes";
    case 7: return "time, wft";
    case 8: return "newer, wft";
    case 9: return "newer, uft";
    case 10: return "time, uft";
  }
  return "unknown";
}

// Adds delta only if local daylight saving time applies at t itself, not at the present moment. A
// time that localtime cannot convert comes back unchanged, and a null label suppresses the output.
int64_t adaptDst(int64_t t, int64_t delta, const char *label) {
  time_t tt = (time_t)t;
  struct tm *local = localtime(&tt);
  if (local && local->tm_isdst > 0) {
    if (label) printOut("%s time adapted, %02d.%02d., %d\n", label, local->tm_mday,
                        local->tm_mon + 1, (int)delta);
    return t + delta;
  }
  if (label && local)
    printOut("%s time not adapted, %02d.%02d., %d\n", label, local->tm_mday, local->tm_mon + 1,
             (int)delta);
  return t;
}

// which selects the file time to append: 0 write, 1 access, 2 creation; other values append none.
void FileStat::dumpTime(int64_t t, const char *label, int which) {
  time_t tt = (time_t)t;
  char loc[64] = "", utc[64] = "";
  // localtime and gmtime may share one static result, so each is formatted before the other is
  // called.
  if (struct tm *lt = localtime(&tt)) strftime(loc, sizeof(loc), "%Y-%m-%d %H:%M:%S loc", lt);
  if (struct tm *gt = gmtime(&tt)) strftime(utc, sizeof(utc), ", %H:%M:%S utc", gt);
  snprintf(timeText, sizeof(timeText), "%s", loc);
  // The "mh" number is the UTC hour of the day: t = 90000 leaves 3600 after whole days, which is
  // hour 1.
  int n = snprintf(lineText, sizeof(lineText), "%lld%s%2d mh, %s%s", (long long)t, label,
                   (int)((t % 86400) / 3600), loc, utc);
  uint64_t ft = which == 0 ? raw.writeFileTime : which == 1 ? raw.accessFileTime
                                                            : raw.creationFileTime;
  // snprintf returns the length it wanted, so n at or above the buffer size means a cut line with
  // no room to append.
  if (which >= 0 && which <= 2 && n > 0 && n < (int)sizeof(lineText)) {
    int64_t secs = fileTimeValueToUnix((int64_t)ft);
    snprintf(lineText + n, sizeof(lineText) - (size_t)n, ", %llu wft [%lld,%d]",
             (unsigned long long)ft, (long long)secs, (int)((secs % 86400) / 3600));
  }
  printOut("%s\n", lineText);
}

void FileStat::dumpTimes() {
  dumpTime(raw.mtime, " mtime, ", 0);
  dumpTime(raw.atime, " atime, ", 1);
  dumpTime(raw.ctime, " ctime, ", 2);
}

// Prints this file's values minus the other's. File times are in ticks: 36,000,000,000 become 3600
// seconds, or 1 hour.
void FileStat::dumpDiff(FileStat &other) {
  int64_t md = raw.mtime - other.raw.mtime;
  int64_t wd = (int64_t)raw.writeFileTime - (int64_t)other.raw.writeFileTime;
  printOut("diff: mtime %lld sec (= %lld hours), wft mtime %lld usec*10  (= %lld sec, or %lld hours)\n",
           (long long)md, (long long)(md / 3600), (long long)wd,
           (long long)(wd / TICKS_PER_SECOND), (long long)(wd / TICKS_PER_SECOND / 3600));
  int64_t cd = raw.ctime - other.raw.ctime;
  int64_t cw = (int64_t)raw.creationFileTime - (int64_t)other.raw.creationFileTime;
  printOut("      ctime %lld sec (= %lld hours), wft ctime %lld usec*10  (= %lld sec, or %lld hours)\n",
           (long long)cd, (long long)(cd / 3600), (long long)cw,
           (long long)(cw / TICKS_PER_SECOND), (long long)(cw / TICKS_PER_SECOND / 3600));
}
