#include "files/tar_reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/file_system.h"
#include "base/messages.h"
#include "files/archive_stream.h"
#include "files/gzip_reader.h"

namespace {

TarLogFn logReceiver = nullptr;

constexpr int kBlock = 512;
constexpr int kNameMax = 522;
// An extended header larger than this is skipped unread: no sane one comes near it.
constexpr int64_t kPaxMax = 1 << 20;
// An entry's buffer starts at most this large and grows as its data arrives, so a header that
// declares more than the archive holds costs no more than the data that is really there.
constexpr int64_t kFirstBuffer = 1 << 16;
// Bytes kept free behind an entry's data in its buffer: room for the terminating zeros of the
// callers that take the buffer over.
constexpr int64_t kBufferSlack = 1000;

bool endsWith(const char *name, const char *suffix) {
  size_t n = strlen(name), s = strlen(suffix);
  return n >= s && memcmp(name + n - s, suffix, s) == 0;
}

enum Compression { NONE, GZIP, BZIP2 };
// Where the data blocks of the current entry go.
enum Sink { SKIP, ENTRY, PAX };

struct TarState {
  ZipStream stream;
  ZipFile *file = nullptr;
  GzipReader gz;
  Compression compression = NONE;
  const char *archive = "";
  int mode = TAR_LIST;
  TarEntryCallback first = nullptr;
  TarEntryCallback content = nullptr;
  void *user = nullptr;
  const char *wanted = nullptr;

  char name[kNameMax] = {};
  char longName[kNameMax] = {};
  bool longPending = false;  // a GNU long name waits for its header
  bool inData = false;
  int64_t expect = 0;
  int64_t entrySize = 0;
  int64_t entryTime = 0;
  Sink sink = SKIP;
  char *buffer = nullptr;
  int64_t capacity = 0;   // the bytes the entry will hold
  int64_t allocated = 0;  // the bytes its buffer holds now, without the slack
  int64_t fill = 0;
  bool stop = false;
  int result = 0;

  // A pax extended header applies to the header that follows it.
  std::string paxData;
  bool paxHasPath = false;
  std::string paxPath;
  bool paxHasSize = false;
  int64_t paxSize = 0;

  ~TarState() { dropBuffer(); }
  // 1 expecting a header, 0 reading an entry's data, 2 a long name has been read
  int phase() const { return inData ? 0 : longPending ? 2 : 1; }
  void dropBuffer() {
    free(buffer);
    buffer = nullptr;
    capacity = allocated = fill = 0;
  }
};

// Reads one piece of up to `length` bytes; -1 after a read error, reported with the step number.
int readPiece(TarState &s, char *into, int length, int step) {
  if (s.compression == GZIP) {
    int n = s.gz.read(into, static_cast<unsigned>(length));
    if (n < 0) tarLog(9, "%s: %s", s.gz.errorText(), s.archive);
    return n;
  }
  size_t n = zipFread(&s.stream, into, 1, static_cast<size_t>(length), s.file);
  if (n < static_cast<size_t>(length) && s.file->fp && ferror(s.file->fp)) {
    tarLog(9, "tar read failed (%d): %s", step, s.archive);
    return -1;
  }
  return static_cast<int>(n);
}

int64_t tarStatFile(const char *path) {
  FsStatRecord st;
  return fsStat(path, &st) == 0 ? st.mtime : 0;
}

void copyField(char *to, size_t toSize, const char *field, size_t fieldLen) {
  size_t n = strnlen(field, fieldLen);
  if (n >= toSize) n = toSize - 1;
  memcpy(to, field, n);
  to[n] = '\0';
}

// The entry's name from its own header: the name field, behind the ustar prefix when one is set.
void headerName(const char *block, char *out, size_t outSize) {
  char name[101], prefix[156];
  copyField(name, sizeof(name), block, 100);
  copyField(prefix, sizeof(prefix), block + 345, 155);
  // GNU archives carry "ustar  " here and use the prefix area for other fields.
  if (memcmp(block + 257, "ustar\0", 6) == 0 && prefix[0])
    snprintf(out, outSize, "%s/%s", prefix, name);
  else
    snprintf(out, outSize, "%s", name);
}

// Records of an extended header: "<length> <key>=<value>\n", the length counting the whole
// record. Only path and size matter here.
bool parsePax(TarState &s) {
  const std::string &d = s.paxData;
  size_t at = 0;
  while (at < d.size()) {
    if (d[at] == '\0') break;  // zero padding behind the records
    size_t p = at;
    uint64_t len = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9' && len < d.size()) len = len * 10 + (d[p++] - '0');
    if (p == at || p >= d.size() || d[p] != ' ' || len <= p - at || at + len > d.size() ||
        d[at + len - 1] != '\n')
      return false;
    size_t keyStart = p + 1, end = at + len - 1;
    size_t eq = d.find('=', keyStart);
    if (eq == std::string::npos || eq >= end) return false;
    std::string key = d.substr(keyStart, eq - keyStart);
    std::string value = d.substr(eq + 1, end - eq - 1);
    if (key == "path") {
      if (value.size() >= static_cast<size_t>(kNameMax)) return false;
      s.paxHasPath = true;
      s.paxPath = value;
    } else if (key == "size") {
      char *stop = nullptr;
      long long v = strtoll(value.c_str(), &stop, 10);
      if (value.empty() || *stop || v < 0) return false;
      s.paxHasSize = true;
      s.paxSize = v;
    }
    at += len;
  }
  return true;
}

// The bytes that plain input can still deliver; -1 when unknown (compressed input).
int64_t bytesLeft(TarState &s) {
  if (s.compression != NONE) return -1;
  if (s.stream.input) return static_cast<int64_t>(s.stream.inputSize - s.stream.position);
  FsStatRecord st;
  if (!s.file || !s.file->fp || fsStat(s.archive, &st) != 0) return -1;
  int64_t left = st.size - static_cast<int64_t>(s.file->position);
  return left < 0 ? 0 : left;
}

// A file entry's header in extract mode: decide whether its bytes are wanted and make room.
// An entry that the input cannot hold in full makes the archive broken.
void beginFileEntry(TarState &s, bool &broken) {
  s.dropBuffer();
  bool take;
  if (s.first) {
    int r = s.first(s.user, s.name, TAR_CALL_FLAGS, s.entrySize, s.entryTime, nullptr,
                    TAR_KIND_FILE);
    if (r > 1) {
      s.stop = true;
      s.result = 1;
      return;
    }
    take = r == 0;
  } else {
    take = s.wanted && strcmp(s.name, s.wanted) == 0;
  }
  if (!take) return;
  if (s.entrySize > tarMemLimit) {
    tarLog(8, "object too large, skipping: %s within %s", s.name, s.archive);
    return;
  }
  int64_t left = bytesLeft(s);
  if (left >= 0 && s.entrySize > left) {
    tarLog(9, "entry larger than the rest of the archive (%lld): %s within %s",
           (long long)s.entrySize, s.name, s.archive);
    broken = true;
    return;
  }
  int64_t first = s.entrySize < kFirstBuffer ? s.entrySize : kFirstBuffer;
  s.buffer = static_cast<char *>(malloc(static_cast<size_t>(first + kBufferSlack)));
  if (!s.buffer) {
    tarLog(9, "out of memory (%lld): %s within %s", (long long)s.entrySize, s.name, s.archive);
    return;
  }
  s.capacity = s.entrySize;
  s.allocated = first;
  s.fill = 0;
  s.sink = ENTRY;
}

// Makes room for `more` bytes of the entry's data; false (the buffer dropped) when it cannot.
bool growBuffer(TarState &s, int64_t more) {
  if (s.capacity - s.fill < more) {
    tarLog(9, "buffer error while loading: %s within %s", s.name, s.archive);
    s.dropBuffer();
    return false;
  }
  if (s.fill + more <= s.allocated) return true;
  int64_t grown = s.allocated * 2;
  if (grown < s.fill + more) grown = s.fill + more;
  if (grown > s.capacity) grown = s.capacity;
  char *bigger = static_cast<char *>(realloc(s.buffer, static_cast<size_t>(grown + kBufferSlack)));
  if (!bigger) {
    tarLog(9, "out of memory (%lld): %s within %s", (long long)s.capacity, s.name, s.archive);
    s.dropBuffer();
    return false;
  }
  s.buffer = bigger;
  s.allocated = grown;
  return true;
}

// The entry's data is complete: hand over a filled buffer, apply an extended header.
void finishData(TarState &s, bool &broken) {
  s.inData = false;
  if (s.sink == PAX && !parsePax(s)) broken = true;
  s.paxData.clear();
  s.sink = SKIP;
  if (!s.buffer) return;
  if (s.fill != s.capacity) {
    tarLog(9, "buffer error after loading: %s within %s", s.name, s.archive);
    s.dropBuffer();
    return;
  }
  if (s.wanted && !s.content && !s.first) {
    s.stop = true;  // the buffer is the result
  } else if (s.content) {
    char *handed = s.buffer;
    s.buffer = nullptr;
    s.capacity = s.fill = 0;
    s.content(s.user, s.name, TAR_CALL_FLAGS, s.entrySize, s.entryTime, handed, 0);
  } else {
    tarLog(9, "int. error #121228: %s", s.name);
    s.dropBuffer();
  }
}

// Two separators in a row, '/' and '\\' alike: entry paths use '\\' once they are names.
bool hasSeparatorPair(const char *name) {
  for (const char *p = name; p[0] && p[1]; p++)
    if ((p[0] == '/' || p[0] == '\\') && (p[1] == '/' || p[1] == '\\')) return true;
  return false;
}

// Calls the list callback; a result above 1 ends the listing.
void listEntry(TarState &s, int64_t size, int64_t mtime, uint32_t kind) {
  if (s.first && s.first(s.user, s.name, TAR_CALL_FLAGS, size, mtime, nullptr, kind) > 1)
    s.stop = true;
}

void readHeader(TarState &s, const char *block, bool &broken) {
  int64_t mode = 0, mtime = 0;
  if (!parseOctal(block + 100, 8, &mode) || !parseOctal(block + 136, 12, &mtime)) {
    broken = true;
    return;
  }
  char type = block[156];
  int64_t size = 0;
  bool sizeOk = parseOctal(block + 124, 12, &size);
  if (sizeOk && size < 0) {
    broken = true;  // only base-256 can say it, and no entry has it
    return;
  }
  // These only describe the entry behind them.
  bool describing = type == 'L' || type == 'K' || type == 'x' || type == 'g';
  if (!describing) {
    if (s.paxHasPath) {
      snprintf(s.name, sizeof(s.name), "%s", s.paxPath.c_str());
    } else if (s.longPending) {
      char field[101];
      copyField(field, sizeof(field), block, 100);
      if (strncmp(field, s.longName, 99) != 0) {
        tarLog(9, "bad long name found within %s", s.archive);
        s.result = 9;
        return;
      }
      snprintf(s.name, sizeof(s.name), "%s", s.longName);
    } else {
      headerName(block, s.name, sizeof(s.name));
    }
    s.longPending = false;
    if (s.paxHasSize) {
      size = s.paxSize;
      sizeOk = true;
    }
    s.paxHasPath = s.paxHasSize = false;
    s.paxPath.clear();
  }
  s.entrySize = size;
  s.entryTime = mtime;

  if (!describing && hasSeparatorPair(s.name)) {
    // Entry names meet their archive's name at a backslash pair: such a name could never be
    // opened, and could pass for an entry of a nested archive.
    tarLog(8, "entry name with a double separator, skipping: %s within %s", s.name, s.archive);
    if (type == '5') return;
    if (!sizeOk) {
      broken = true;
      return;
    }
    s.inData = true;
    s.expect = size;
    return;
  }
  if (type == '5') {
    // A folder has no data blocks, whatever its size field says.
    if (s.mode == TAR_LIST) {
      listEntry(s, 0, mtime, TAR_KIND_FOLDER);
    } else if (s.content &&
               s.content(s.user, s.name, TAR_CALL_FLAGS, 0, mtime, nullptr, TAR_KIND_FOLDER)) {
      s.stop = true;
      s.result = 1;
    }
    return;
  }
  if (!sizeOk) {
    broken = true;
    return;
  }
  if (type == 'L') {
    if (size > kBlock - 1) {
      broken = true;
      return;
    }
    char longName[kBlock + 1];
    int m = readPiece(s, longName, kBlock, 3);
    if (m < 0) {
      s.result = 9;
      return;
    }
    longName[kBlock] = '\0';
    if (m < kBlock) {
      tarLog(9, "unexpected end of file (%d): %s\n", s.phase(), s.archive);
      broken = true;
    } else if (longName[kBlock - 1] == '\0' && size >= static_cast<int64_t>(strlen(longName))) {
      snprintf(s.longName, sizeof(s.longName), "%s", longName);
      s.longPending = true;
    } else {
      broken = true;
    }
    return;
  }
  if (type == '0' || type == '\0') {
    if (s.mode == TAR_LIST)
      listEntry(s, size, mtime, TAR_KIND_FILE);
    else
      beginFileEntry(s, broken);
    if (s.stop) return;
  } else if (!describing && s.mode == TAR_LIST) {
    listEntry(s, size, mtime, 0);
    if (s.stop) return;
  } else if (!describing && !s.first && !s.content && s.wanted && strcmp(s.name, s.wanted) == 0) {
    // A link or device asked for by name is there, without bytes: an empty result, not a miss.
    s.dropBuffer();
    s.buffer = static_cast<char *>(malloc(1000));
    if (!s.buffer) {
      tarLog(9, "out of memory (%lld): %s within %s", 0LL, s.name, s.archive);
      s.result = 9;
      return;
    }
  }
  // Every entry's data follows in blocks and is skipped when nobody takes it, so the next
  // header is found where it is.
  s.inData = true;
  s.expect = size;
  if (type == 'x' && size <= kPaxMax) {
    s.sink = PAX;
    s.paxData.clear();
  }
}

void readTar(TarState &s) {
  char block[kBlock + 1];
  block[kBlock] = '\0';
  while (!s.stop) {
    bool broken = false;
    int n = readPiece(s, block, kBlock, 2);
    if (n < 0) {
      s.result = 9;
      return;
    }
    if (n < kBlock) {
      tarLog(9, "unexpected end of file (%d): %s\n", s.phase(), s.archive);
      s.expect = 0;
      broken = true;
    }
    if (s.inData) {
      int64_t take = s.expect < kBlock ? s.expect : kBlock;
      if (s.sink == ENTRY && s.buffer && growBuffer(s, take)) {
        memcpy(s.buffer + s.fill, block, static_cast<size_t>(take));
        s.fill += take;
      } else if (s.sink == PAX) {
        s.paxData.append(block, static_cast<size_t>(take));
      }
      s.expect -= take;
    } else {
      if (n == 0 || block[0] == '\0') return;  // the end of the archive
      if (!broken) readHeader(s, block, broken);
      if (s.stop || s.result == 9) return;
    }
    if (s.inData && s.expect == 0) finishData(s, broken);
    if (broken) {
      tarLog(9, "error: broken archive: %s", s.archive);
      s.result = 1;
      return;
    }
  }
}

// The entry of a single compressed file: the archive's last name component without its
// extension, ".dat" when no other '.' is left.
void singleEntryName(const char *archive, char *out, size_t outSize) {
  const char *leaf = archive;
  for (const char *p = archive; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':') leaf = p + 1;
  char name[503];
  snprintf(name, sizeof(name), "%s", leaf);
  if (char *dot = strrchr(name, '.')) *dot = '\0';
  if (strchr(name, '.'))
    snprintf(out, outSize, "%s", name);
  else
    snprintf(out, outSize, "%s.dat", name);
}

void readSingle(TarState &s) {
  int64_t time = s.stream.input ? s.stream.inputTime : tarStatFile(s.archive);
  singleEntryName(s.archive, s.name, sizeof(s.name));
  char piece[kBlock];
  if (s.mode == TAR_LIST) {
    int64_t size = 0;
    if (s.compression == GZIP) {
      for (;;) {
        int n = readPiece(s, piece, kBlock, 1);
        if (n < 0) {
          s.result = 9;
          return;
        }
        if (n == 0) break;
        size += n;
      }
    }
    listEntry(s, size, time, TAR_KIND_FILE);
    return;
  }
  if (s.first) {
    int r = s.first(s.user, s.name, TAR_CALL_FLAGS, 0, time, nullptr, TAR_KIND_FILE);
    if (r > 1) {
      s.result = 1;
      return;
    }
    if (r == 1) return;
  }
  s.capacity = 50000;
  s.fill = 0;
  s.buffer = static_cast<char *>(malloc(static_cast<size_t>(s.capacity) + 100));
  if (!s.buffer) {
    tarLog(9, "out of memory (%lld): %s within %s", (long long)s.capacity, s.name, s.archive);
    s.result = 9;
    return;
  }
  for (;;) {
    if (s.capacity - s.fill < kBlock + 100) {
      int64_t grown = s.capacity * 2;
      // Grow up to the limit, not past it, so that content of exactly the limit still fits.
      if (grown > tarMemLimit + kBlock + 100) grown = tarMemLimit + kBlock + 100;
      char *bigger = grown > s.capacity
                         ? static_cast<char *>(realloc(s.buffer, static_cast<size_t>(grown) + 100))
                         : nullptr;
      if (!bigger) {
        tarLog(8, "content too large, stopping read: %s within %s", s.name, s.archive);
        s.dropBuffer();
        s.result = 9;
        return;
      }
      s.buffer = bigger;
      s.capacity = grown;
    }
    int n = readPiece(s, s.buffer + s.fill, kBlock, 1);
    if (n < 0) {
      s.dropBuffer();
      s.result = 9;
      return;
    }
    if (n == 0) break;
    s.fill += n;
    if (s.fill > tarMemLimit) {
      tarLog(8, "content too large, stopping read: %s within %s", s.name, s.archive);
      s.dropBuffer();
      s.result = 9;
      return;
    }
  }
  char *exact = static_cast<char *>(malloc(static_cast<size_t>(s.fill) + 100));
  if (!exact) {
    tarLog(9, "out of memory (%lld): %s within %s", (long long)s.fill, s.name, s.archive);
    s.dropBuffer();
    s.result = 9;
    return;
  }
  memcpy(exact, s.buffer, static_cast<size_t>(s.fill));
  memset(exact + s.fill, 0, 100);
  int64_t size = s.fill;
  s.dropBuffer();
  s.entrySize = size;
  s.entryTime = time;
  if (s.content) {
    s.content(s.user, s.name, TAR_CALL_FLAGS, size, time, exact, 0);
  } else {
    s.buffer = exact;
    s.capacity = s.fill = size;
  }
}

int tarReadMain(TarState &s) {
  s.name[0] = '\0';
  bool tar = false, gzip = false, bzip2 = false;
  tarKinds(s.archive, &tar, &gzip, &bzip2);
  s.compression = bzip2 ? BZIP2 : gzip ? GZIP : NONE;
  if (s.compression == BZIP2) return 9;  // recognised, not decoded
  if (s.compression == GZIP) {
    if (!s.gz.open(&s.stream, s.archive)) return 9;
  } else {
    s.file = zipFopen(&s.stream, s.archive, "rb");
    if (!s.file) return 9;
  }
  if (tar)
    readTar(s);
  else
    readSingle(s);
  if (s.compression == GZIP) {
    bool clean = s.gz.errorText()[0] == '\0';
    if (s.gz.close() != 0) {
      // A fault found only behind the tar data (a bad check, a missing trailer) is a read failure.
      if (clean && s.gz.errorText()[0]) tarLog(9, "%s: %s", s.gz.errorText(), s.archive);
      tarLog(9, "gzclose failed: %s", s.archive);
      s.result = 9;
    }
  } else {
    zipFclose(&s.stream, s.file);
    s.file = nullptr;
  }
  return s.result;
}

}  // namespace

void tarKinds(const char *name, bool *tar, bool *gzip, bool *bzip2) {
  static const char *const tars[] = {".tar", ".tgz", ".tar.gz", ".tar.bz2", ".tbz2"};
  static const char *const gzips[] = {".gz", ".tgz"};
  static const char *const bzips[] = {".bz2", ".tbz2"};
  *tar = *gzip = *bzip2 = false;
  if (!name) return;
  for (const char *s : tars) *tar = *tar || endsWith(name, s);
  for (const char *s : gzips) *gzip = *gzip || endsWith(name, s);
  for (const char *s : bzips) *bzip2 = *bzip2 || endsWith(name, s);
}

bool parseOctal(const char *field, int length, int64_t *value) {
  *value = 0;
  const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
  if (length > 0 && (f[0] & 0x80)) {
    // base-256: big-endian two's complement behind the marker bit
    bool negative = (f[0] & 0x40) != 0;
    uint64_t v = negative ? ~uint64_t(0) : 0;
    unsigned char first = static_cast<unsigned char>(negative ? f[0] | 0x80 : f[0] & 0x7F);
    for (int i = 0; i < length; i++) {
      unsigned char b = i == 0 ? first : f[i];
      if (negative ? (v >> 56) != 0xFF : (v >> 56) != 0) return false;  // past 64 bits
      v = (v << 8) | b;
    }
    int64_t result = static_cast<int64_t>(v);
    if (negative != (result < 0)) return false;
    *value = result;
    return true;
  }
  uint64_t v = 0;
  for (int i = 0; i < length; i++) {
    char c = field[i];
    if (c == ' ') continue;
    if (c == '\0') break;
    if (c < '0' || c > '7') return false;
    if (v >> 60) return false;  // a 64-bit value cannot hold more
    v = v * 8 + static_cast<uint64_t>(c - '0');
  }
  *value = static_cast<int64_t>(v);
  return true;
}

int tarRead(const char *archiveName, int mode, TarEntryCallback listOrSelect,
            TarEntryCallback content, void *user, const char *inputBlock, uint64_t inputSize,
            int64_t inputTime, const char *wantedName, char **outBuffer, int64_t *outSize,
            int64_t *outTime) {
  if (outBuffer) *outBuffer = nullptr;
  if (outSize) *outSize = 0;
  if (outTime) *outTime = 0;
  TarState *s = new (std::nothrow) TarState;
  if (!s) {
    tarLog(9, "out of memory");
    return 9;
  }
  s->archive = archiveName ? archiveName : "";
  s->mode = mode;
  s->first = listOrSelect;
  s->content = content;
  s->user = user;
  s->wanted = wantedName;
  s->stream.input = inputBlock;
  s->stream.inputSize = inputBlock ? inputSize : 0;
  s->stream.inputTime = inputTime;
  int rc = tarReadMain(*s);
  if (rc == 0 && wantedName && s->buffer && outBuffer) {
    *outBuffer = s->buffer;
    if (outSize) *outSize = s->fill;
    if (outTime) *outTime = s->entryTime;
    s->buffer = nullptr;
  }
  delete s;
  return rc;
}

void setTarLogCallback(TarLogFn receiver) { logReceiver = receiver; }

void installLogRouter() { setTarLogCallback(routeLogMessage); }

void tarLog(int level, const char *format, ...) {
  thread_local char text[1001];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  if (logReceiver) {
    logReceiver(level, text);
    return;
  }
  const char *tag = level <= 5 ? "zdeb" : level == 7 ? "zinf" : level == 8 ? "zwrn" : level == 9 ? "zerr" : nullptr;
  if (!tag) return;
  size_t len = strlen(text);
  if (len > 0 && text[len - 1] == '\n') text[len - 1] = '\0';
  printOut("%s: %s\n", tag, text);
}
