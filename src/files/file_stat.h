#pragma once
#include <cstdint>

// -ignore3600: a difference of one hour counts as none for files older than keepStaleDays.
extern uint8_t ignore3600;
extern int32_t keepStaleDays;

// A file's complete status for comparing two files and copying times and attributes.
class FileStat {
 public:
  FileStat() { clear(); }
  void clear();
  // 0, 10 status not readable, 11 volume information not readable, 12 attributes not readable.
  int read(const char *path, bool withVolume, bool quiet);
  // The difference code: 0 none, 1 size, 3 readable, 4 writable, 5 attributes, 7 time (file
  // times), 8 newer (file times), 9 newer (status times), 10 time (status times).
  int differs(FileStat &other, bool newerOnly, int *olderMark);
  int writeTo(const char *path);
  int64_t size() const { return raw.size; }
  uint64_t writeTime() const { return raw.writeFileTime; }
  const void *rawData(int *size) const;
  int setRawData(const void *data, int size);
  const char *attrLetters();
  const char *diffName(int code) const;
  void dumpTimes();
  void dumpDiff(FileStat &other);
  void dumpTime(int64_t time, const char *label, int which);

  // The part rawData copies as one block.
  struct Raw {
    int32_t isDir;
    int32_t readable;
    int32_t writable;
    int32_t pad0;
    int64_t mtime;
    int64_t ctime;
    int64_t atime;
    uint64_t writeFileTime;
    uint64_t creationFileTime;
    uint64_t accessFileTime;
    uint8_t fileTimesKind;
    uint8_t pad1[7];
    int64_t size;
    int32_t ntfs;
    uint32_t attributes;
  } raw;
  static_assert(sizeof(Raw) == 88, "the raw block is 88 bytes");

  char rootPath[500];
  char fsName[200];
  char volumeName[200];
  char lineText[200];
  char timeText[200];
  char attrText[50];
  char diffText[100];
};

int copyFileStat(const char *source, const char *target);
bool isOneHourDiff(int64_t seconds);
int timeToFileTime(int64_t time, uint64_t *fileTime, const char *name);
int64_t adaptDst(int64_t time, int64_t delta, const char *label);
