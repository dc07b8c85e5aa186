#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/file_system.h"

class ArchiveSubReader;
class CoiTable;
class FtpClient;
class HttpClient;
class StringMap;

struct FreeDeleter {
  void operator()(void *p) const { free(p); }
};
// A malloc'd text or buffer with one owner.
using OwnedText = std::unique_ptr<char, FreeDeleter>;

// Trace flag of option -coi.
extern uint8_t coiTrace;

// Which values of a Coi are valid.
enum : uint32_t {
  COI_KNOWN_SIZE = 0x01,
  COI_KNOWN_TIMES = 0x02,
  COI_KNOWN_READABLE = 0x04,
  COI_KNOWN_WRITABLE = 0x08,
  COI_KNOWN_DIR = 0x10,
  COI_KNOWN_HIDDEN = 0x20,
  COI_KNOWN_LISTED_WRITABLE = 0x40,
  COI_KNOWN_BINARY = 0x80,
  COI_KNOWN_ARCHIVE = 0x200,
};

// utf16Kind values.
enum : uint8_t { UTF16_LITTLE_ENDIAN = 0xFE, UTF16_BIG_ENDIAN = 0xEF };

// Everything that only exists while a Coi is read, listed or loaded; made on first use.
class CoiOpenState {
 public:
  CoiOpenState() = default;
  ~CoiOpenState();
  CoiOpenState(const CoiOpenState &) = delete;
  CoiOpenState &operator=(const CoiOpenState &) = delete;

  // An http client for the address from the connection cache; 0, or 9 after a message.
  int acquireHttp(const char *url);
  int acquireFtp(const char *url);
  // Gives the clients back to the connection cache (kept with the network clients).
  void releaseClients();
  // Closes every connection the cache keeps (kept with the network clients).
  static void closeCachedConnections();
  // The archive reader of this Coi, made on first use.
  ArchiveSubReader *subReader();

  void freeLineWindow();

  uint8_t dirOpen = 0;
  OwnedText subPath;
  uint8_t isOpen = 0;
  uint8_t writeMode = 0;
  uint8_t textMode = 0;
  uint64_t bytesRead = 0;
  char errorDetail[46] = {0};
  uint8_t listed = 0;
  uint8_t firstReadDone = 0;
  int64_t openTick = 0;
  OwnedText lineWindow;
  int32_t lineAvail = 0;
  int32_t linePos = 0;
  int32_t lineEofState = 0;
  uint64_t lineBytes = 0;
  OwnedText content;
  uint64_t contentSize = 0;
  uint64_t contentPos = 0;
  int64_t contentTime = 0;
  OwnedText findPattern;
  uint8_t findStarted = 0;
  intptr_t findHandle = -1;
  FILE *file = nullptr;
  ArchiveSubReader *subReaderPtr = nullptr;
  CoiTable *entryList = nullptr;
  int32_t entryIndex = 0;
  uint64_t extractedCount = 0;
  uint64_t extractedBytes = 0;
  FtpClient *ftpClient = nullptr;
  HttpClient *httpClient = nullptr;
  StringMap *headerMap = nullptr;
  OwnedText priorName;
  // The local listing, read whole at the first entry and handed out sorted by name.
  std::vector<FsFindRecord> localEntries;
  size_t localIndex = 0;
  uint8_t listFailed = 0;
  int64_t bodyMissing = 0;  // of the last http body

  // The entry list, made on first use.
  CoiTable *entries();
};

// The one file object: a local file or folder, an archive entry, an archive opened like a
// folder, or an http or ftp address. Reference counted: whoever decrements to 0 deletes it.
class Coi {
 public:
  explicit Coi(const char *name, const char *root = nullptr);
  ~Coi();
  Coi(const Coi &) = delete;
  Coi &operator=(const Coi &) = delete;

  Coi *copy() const;
  int32_t incRef(const char *tag);
  int32_t decRef();
  int32_t refCount() const { return refCount_; }
  CoiOpenState *openState();
  bool hasOpenState() const { return openState_ != nullptr; }
  bool isCached() const { return inCache_ != 0; }
  void setCached(bool flag) { inCache_ = flag ? 1 : 0; }
  int64_t memoryFootprint() const;

  // Names.
  const char *name() const { return name_ ? name_.get() : ""; }
  int setName(const char *name, const char *root);
  const char *priorName() const;
  const char *root(bool raw = false) const;
  const char *rootrelname() const;
  const char *leafName() const;
  const char *refName(bool raw = false) const;
  int setRefName(const char *text);
  const char *listText() const { return listText_.get(); }
  int setListText(const char *text);

  // Status and attributes, read on demand.
  int stat();
  uint8_t status() const { return status_; }
  uint32_t known() const { return known_; }
  bool hasStatInfo();
  bool hasTimeInfo();
  int64_t getSize();
  void setSize(int64_t size);
  int64_t getTime();
  void setTimes(int64_t mtime, int64_t ctime);
  bool isDir();
  bool computeDirFlag();
  bool isLocalDir();
  void setDir(bool flag);
  bool isListedDir() const { return listedDir_ != 0; }
  // Listed as a link (or junction) to a folder.
  bool isLinkedDir() const { return linkedDir_ != 0; }
  // The last listing of this folder could not be read, as opposed to an empty folder.
  bool listingFailed() const;
  bool isHidden();
  bool isNoFollow() const { return noFollow_ != 0; }
  bool isNoFollowDir();
  void setNoFollow(bool flag) { noFollow_ = flag ? 1 : 0; }
  bool isWritable();
  bool exists(bool foldersToo);
  void setBinary(bool flag);
  bool binaryFlag() const { return binary_ != 0; }
  void setFromFindData(const FsFindRecord &record);

  // Kinds by name.
  bool startsWithHttp() const;
  bool startsWithFtp() const;
  bool isNet() const;
  bool isNetOrArchive(bool withArchives);
  bool ftpIsFolder() const;
  bool httpIsFolder() const;
  const char *archiveSubName() const;
  int isZipEntry() const;
  bool isArchive(bool force = false);
  bool archiveFlag() const;
  void setArchive(bool flag);

  // Archive entries (kept with the archive reader).
  Coi *parentArchive();
  int openZipDir();
  int loadzipsub(const char *subName, int64_t limit, char **buffer, int64_t *size,
                 int64_t *time);
  int walkZip();
  int openZipEntry(const char *mode);
  int64_t readZipEntry(char *buffer, int64_t length);
  int closeZipEntry();

  // Network side (kept with the network clients).
  // The head of an http address, read for stat: 0, or 9 (the status then failed too when the
  // request was refused).
  int statHttp();
  bool isOnHttp() const;
  bool isOnFtp() const;
  bool isFolderOnHttp() const;
  bool isFolderOnFtp() const;
  int openFtpDir();
  int openHttpDir();
  Coi *findElement(const char *entryName);
  int prefetchWeb(bool force);
  int closeFtp();
  int closeHttp();
  void ftpCloseDir();
  void httpCloseDir();
  Coi *ftpNextEntry();
  Coi *httpNextEntry();
  const char *httpHeader(const char *field);
  int loadNetContent();
  int openFtp(const char *mode);
  int openHttp(const char *mode);
  int openVirtualDir();
  int64_t readFtp(char *buffer, int64_t length);
  int64_t readHttp(char *buffer, int64_t length);

  // Reading and writing.
  int open(const char *mode);
  int64_t read(char *buffer, int64_t length);
  int64_t readRaw(char *buffer, int64_t length);
  int readLine(char *buffer, int size);
  // The input bytes the line reader took since the open (line ends and CRs too).
  uint64_t lineBytesTaken() const;
  // Of an http body shorter than its announced length: the bytes that never came; else 0.
  int64_t bodyMissing() const;
  bool detectBinary();
  int seek(int64_t position, int origin = SEEK_SET);
  int64_t write(const char *buffer, int64_t length);
  int close();
  bool isOpen() const;
  int64_t openElapsedMs() const;
  const char *errorDetail() const;
  uint8_t utf16Kind() const { return utf16Kind_; }
  bool isSnapfile() const { return snapfile_ != 0; }
  void setContent(char *buffer, int64_t size, int64_t time);
  // Hands the attached content over to the caller (null when none), as releaseContent leaves
  // the Coi.
  char *detachContent();
  uint64_t contentSize() const;
  void releaseContent();
  bool hasContent() const;
  int loadWholeFile(char **buffer, int64_t *size);
  int readWhole(int64_t limit, char **buffer, int64_t *size);
  // Reads a local file whole into the content with one open, so that the binary detection and
  // the line reader after it make no further system call; the size comes from the listing where
  // the listing gave it. 0 when loaded. Otherwise nothing changed and nothing was said: the file
  // is no local file, cannot be opened or read, is larger than the limit, or is larger than its
  // first read and holds a NUL byte in the part that the binary detection reads.
  int preloadContent(int64_t limit);
  // The same for an http or ftp file (no archive), so that its body crosses the network once:
  // the binary detection and the reader then work from memory. 0 when loaded. Otherwise 1 and
  // the binary detection is settled, from the part of the body it reads: a binary file is
  // fetched no further unless keepBinary says it will be read; a body above the limit, shorter
  // than its declared size or failing its final check is left to the reader, which fetches it
  // once more and reports it; a file that cannot be opened counts as text, as for the
  // detection, and the open said why.
  int preloadNetContent(int64_t limit, bool keepBinary);

  // Local folder traversal.
  bool isDirOpen() const;
  int openLocalDir();
  Coi *nextLocalEntry();
  void closeLocalDir();

 private:
  bool selfTestDir() const;

  OwnedText name_;
  OwnedText root_;
  OwnedText refName_;
  OwnedText listText_;
  uint8_t status_ = 0;
  uint32_t known_ = 0;
  int64_t size_ = 0;
  int64_t mtime_ = 0;
  int64_t ctime_ = 0;
  uint8_t readable_ = 0;
  uint8_t writable_ = 0;
  uint8_t isDir_ = 0;
  uint8_t listedDir_ = 0;
  uint8_t linkedDir_ = 0;
  uint8_t hidden_ = 0;
  uint8_t noFollow_ = 0;
  uint8_t binary_ = 0;
  uint8_t archive_ = 0;
  uint8_t utf16Kind_ = 0;
  uint8_t snapfile_ = 0;
  int32_t refCount_ = 0;
  CoiOpenState *openState_ = nullptr;
  uint8_t inCache_ = 0;
};

// The known archive extensions: 13 built in, more from ZMT_ZIP_EXT, at most 44.
class ArchiveExtensionList {
 public:
  enum { MAX_ENTRIES = 44 };
  ArchiveExtensionList();
  // Reads the added extensions from a value of ZMT_ZIP_EXT (the constructor passes the
  // environment's).
  void load(const char *envValue);
  int count() const { return count_; }
  const char *entry(int i) const { return i >= 0 && i < count_ ? entries_[i] : nullptr; }

 private:
  const char *entries_[MAX_ENTRIES + 1];
  int count_ = 0;
  char envCopy_[190];
};

extern ArchiveExtensionList archiveExtensions;

// The length of the known archive extension that ends the text (ignoring case), else 0.
int archiveExtensionAtEnd(const char *text, size_t length);
bool isArchiveName(const char *name);
bool isArchiveMask(const char *mask);
