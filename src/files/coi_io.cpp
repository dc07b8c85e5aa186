/*
 * Reads and writes the bytes of a Coi through one interface, whether they come from memory, a
 * local file, a zip entry, http or ftp. open picks the source, readRaw delivers its bytes, read
 * narrows UTF-16 on top of that, and readLine cuts lines out of a window that read refills.
 * Content held in memory goes first for reads, so loading a file whole or ahead turns later opens
 * and reads into memory accesses. detectBinary sets the UTF-16 kind that open and read depend on,
 * so it has to run before the text is read. An open is paired with a close, which for content in
 * memory merely rewinds.
 */
#include "files/coi_io.h"

#include <algorithm>
#include <cstring>

#include "base/chunked_io.h"
#include "base/clock.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "base/byte_scan.h"

int32_t detectionReadSize = 4096;
std::atomic<int64_t> localBytesRead{0};

bool isTextByte(unsigned char b) {
  return b == 8 || b == 9 || b == 10 || b == 12 || b == 13 || b >= 26;
}

static const char DB_HEADER[] = ":brelvin-view-database,";
static const char SNAP_HEADER[] = ":snapfile zmt,";
static const char CLUSTER_HEADER[] = ":cluster zmt,";

// "r+b" changes an existing file in place, while "wb" empties or creates it; open passes the exact
// string on for that reason.
static bool isWriteMode(const char *mode) { return !strcmp(mode, "r+b") || !strcmp(mode, "wb"); }

// Gives 0 on success and 9 or the source's own code on failure. The line window and the counters
// are reset before the mode is checked, so even a refused open discards lines that were read
// ahead.
int Coi::open(const char *mode) {
  resetTransferStats();
  int entryKind = isZipEntry();
  if (entryKind && loadNetContent() != 0) return 9;
  CoiOpenState *os = openState();
  os->freeLineWindow();
  os->writeMode = 0;
  os->bytesRead = 0;
  os->firstReadDone = 0;
  os->openTick = currentTick();
  if (!strcmp(mode, "rb")) {
  } else if (!strcmp(mode, "r")) {
    os->textMode = 1;
  } else if (isWriteMode(mode)) {
    if (isNet() || entryKind || isArchive(false)) {
      printError("write not supported: %s", name());
      return 9;
    }
    // read keeps one byte of each UTF-16 unit and write has no step that widens them again, so
    // such a file can only be read.
    if (utf16Kind_) {
      printError("write to utf-16 file not supported: %s", name());
      return 9;
    }
    os->writeMode = 1;
  } else {
    printError("unsupported mode \"%s\": %s", mode, name());
    return 9;
  }
  // Content in memory serves a read without any handle, so rewinding is enough. Before a write it
  // is dropped, because it would no longer match the file and write refuses to work while it
  // exists.
  if (os->content) {
    if (!os->writeMode) {
      os->contentPos = 0;
      return 0;
    }
    setContent(nullptr, 0, 0);
  }
  if (entryKind == 1) return openZipEntry(mode);
  if (entryKind == 2) {
    printError("zip dir entry, cannot open: %s", name());
    return 9;
  }
  if (startsWithHttp()) return openHttp("rb");
  if (startsWithFtp()) return openFtp(mode);
  if (os->file) {
    // Opened again without a close: start over on a fresh handle.
    fclose(os->file);
    os->file = nullptr;
  }
  // Mode "r" is opened as binary too: the C library's text mode on Windows would translate line
  // ends and stop at 0x1A, both of which the line reader handles itself.
  os->file = fsOpen(name(), os->writeMode ? mode : "rb");
  if (!os->file) return 9;
  os->isOpen = 1;
  return 0;
}

// Delivers bytes exactly as stored, without UTF-16 narrowing. The result can be shorter than
// length; 0 stands for the end as well as for a failure. The order of the branches matters, since
// content in memory must win over the source it was loaded from.
int64_t Coi::readRaw(char *buffer, int64_t length) {
  CoiOpenState *os = openState();
  int64_t n = 0;
  if (os->content) {
    uint64_t left = os->contentSize - os->contentPos;
    n = std::min<int64_t>(length, (int64_t)left);
    if (n > 0) memcpy(buffer, os->content.get() + os->contentPos, (size_t)n);
    else n = 0;
    os->contentPos += (uint64_t)n;
  } else if (int kind = isZipEntry()) {
    if (kind == 2) {
      printError("zip dir entry, cannot read: %s", name());
      return 0;
    }
    n = readZipEntry(buffer, length);
  } else if (startsWithHttp()) {
    n = readHttp(buffer, length);
  } else if (startsWithFtp()) {
    n = readFtp(buffer, length);
  } else {
    if (!os->file) {
      printError("read on non-open file: %s", name());
      return 0;
    }
    // Large requests are split: 25,000,000 bytes become reads of 10,000,000, 10,000,000 and
    // 5,000,000. A short fread is followed by another, and only one that yields nothing ends the
    // loop.
    while (n < length) {
      size_t want = (size_t)std::min<int64_t>(length - n, IO_CHUNK);
      size_t got = fread(buffer + n, 1, want, os->file);
      if (got == 0) break;
      n += (int64_t)got;
    }
    localBytesRead += n;
  }
  if (n > 0) os->bytesRead += (uint64_t)n;
  return n;
}

// For UTF-16 the result counts the narrowed bytes, about half of what was taken from the source.
// The bytes FF FE 41 00 42 00 come back as "AB" with the result 2.
int64_t Coi::read(char *buffer, int64_t length) {
  if (utf16Kind_) {
    // An even length keeps a two-byte unit from being split between two calls, which would swap
    // low and high bytes from there on.
    length &= ~(int64_t)1;
    if (length < 2) {
      printError("cannot read ucs-2, buffer too small: %s", name());
      return 0;
    }
  }
  int64_t n = readRaw(buffer, length);
  CoiOpenState *os = openState();
  bool first = !os->firstReadDone;
  os->firstReadDone = 1;
  if (!utf16Kind_) return n;
  unsigned char *b = (unsigned char *)buffer;
  bool little = utf16Kind_ == UTF16_LITTLE_ENDIAN;
  int64_t i = 0;
  if (n >= 2 && ((little && b[0] == 0xFF && b[1] == 0xFE) ||
                 (!little && b[0] == 0xFE && b[1] == 0xFF)))
    i = 2;
  int64_t kept = 0;
  // Narrowing in place works because the write index never passes the read index. Only the low
  // byte survives, so characters above 0xFF lose their upper half.
  for (; i + 1 < n; i += 2) b[kept++] = little ? b[i] : b[i + 1];
  if (first) toolSettingsCopy.wideDetectCounts[1]++;
  return kept;
}

namespace {

// The bytes that end a run the line reader copies as they are: LF, CR (dropped), and NUL and
// 0x1A (shown as '.').
const uint8_t kLineStops[4] = {'\n', '\r', 0, 0x1A};

// Gives the length of the run before the first stop byte, or n when there is none; takeLineBytes
// relies on the latter to know that it is done.
int32_t ordinaryRun(const unsigned char *s, int32_t n) {
  return static_cast<int32_t>(firstOfFour(reinterpret_cast<const char *>(s), n, kLineStops));
}

}  // namespace

// Works on whole runs instead of single bytes. For the input "ab\r\ncd" with enough room, "ab" is
// copied, the CR is skipped, the LF is stored and ends the line: 4 bytes are taken, out grows by
// 3, and "cd" stays for the next call.
int32_t takeLineBytes(const unsigned char *in, int32_t avail, char *buffer, int &out, int limit,
                      bool &ended) {
  int32_t used = 0;
  while (used < avail && out < limit) {
    int32_t span = std::min<int32_t>(avail - used, limit - out);
    int32_t run = ordinaryRun(in + used, span);
    memcpy(buffer + out, in + used, (size_t)run);
    out += run;
    used += run;
    if (run == span) break;
    // The run was shorter than span, so there is at least one more input byte and room for one
    // output byte.
    unsigned char c = in[used++];
    if (c == '\r') continue;
    if (c == '\n') {
      buffer[out++] = '\n';
      ended = true;
      break;
    }
    // A NUL is shown like other binary bytes; the line goes on, so nothing behind it is lost.
    buffer[out++] = '.';
  }
  return used;
}

// Returns the length of the line including its LF, and 0 at the end of the input. A line longer
// than the limit comes in pieces: with size 100, a line of 200 letters and an LF is returned as
// 90, 90 and 21 bytes, and only the last piece ends in LF. The size must exceed
// LINE_OUTPUT_MARGIN, or nothing is taken and the result looks like the end.
int Coi::readLine(char *buffer, int size) {
  CoiOpenState *os = openState();
  // Content in memory is read in place, without the window (a text of one-byte units only).
  bool inPlace = os->content && !utf16Kind_ && os->lineAvail == 0;
  if (!inPlace && !os->lineWindow) {
    os->lineWindow.reset((char *)malloc(LINE_WINDOW_BUFFER));
    if (!os->lineWindow) return 0;
    os->lineAvail = 0;
    os->linePos = 0;
    os->lineEofState = 0;
  }
  if (os->lineAvail < 0 || os->lineAvail > LINE_WINDOW) {
    printError("int. #62 %d %d\n", (int)os->lineAvail, (int)os->linePos);
    return 0;
  }
  if (os->linePos < 0 || os->linePos > LINE_WINDOW) {
    printError("int. #63 %d %d\n", (int)os->lineAvail, (int)os->linePos);
    return 0;
  }
  // The state is 0 while input may follow, 1 when the source is exhausted but the window may still
  // hold bytes, and 2 once the end has been reported. Reading on after that is a caller's error.
  if (os->lineEofState > 1) {
    printError("int. #65\n");
    return 0;
  }
  int limit = size - LINE_OUTPUT_MARGIN;
  int out = 0;
  if (inPlace) {
    uint64_t left = os->contentSize - os->contentPos;
    if (left == 0) {
      os->lineEofState = 2;
      if (size > 0) buffer[0] = 0;
      return 0;
    }
    bool ended = false;
    // takeLineBytes counts in 32 bits, so larger content is offered in parts.
    int32_t avail = (int32_t)std::min<uint64_t>(left, INT32_MAX);
    int32_t used = takeLineBytes((const unsigned char *)os->content.get() + os->contentPos, avail,
                                 buffer, out, limit, ended);
    os->contentPos += (uint64_t)used;
    // This path goes around readRaw, which otherwise keeps this count.
    os->bytesRead += (uint64_t)used;
    os->lineBytes += (uint64_t)used;
    if (size > 0) buffer[out < size ? out : size - 1] = 0;
    return out;
  }
  char *window = os->lineWindow.get();
  // A line ends at its LF, at the caller's limit or at the end of the input, never only because
  // the window ran dry: CRs, which are not stored, may fill a whole window.
  for (;;) {
    // Refilling early keeps most lines within one window. With 10,000 bytes left, they move to the
    // front and up to 10,530 new ones are read behind them.
    if (os->lineEofState == 0 && os->lineAvail < LINE_REFILL_BELOW) {
      if (os->linePos + os->lineAvail < 0) {
        printError("int. #60\n");
        return 0;
      }
      if (os->linePos + os->lineAvail > LINE_WINDOW) {
        printError("int. #61\n");
        return 0;
      }
      if (os->lineAvail > LINE_MAX_REST) {
        printError("int. #62\n");
        return 0;
      }
      memmove(window, window + os->linePos, (size_t)os->lineAvail);
      os->linePos = 0;
      int64_t got = read(window + os->lineAvail, LINE_WINDOW - os->lineAvail);
      // A short read is not the end; only one that yields nothing is. Bytes still in the window
      // are handed out before the end is reported.
      if (got <= 0) os->lineEofState = 1;
      else os->lineAvail += (int32_t)got;
    }
    if (os->lineAvail == 0) {
      // The last line may lack its LF. It is returned now, and the next call reports the end.
      if (out > 0) break;
      os->lineEofState = 2;
      if (size > 0) buffer[0] = 0;
      return 0;
    }
    if (os->linePos + os->lineAvail > LINE_WINDOW) {
      printError("int. #63");
      return 0;
    }
    bool ended = false;
    int32_t used = takeLineBytes((const unsigned char *)window + os->linePos, os->lineAvail,
                                 buffer, out, limit, ended);
    os->linePos += used;
    os->lineAvail -= used;
    // Counts the bytes taken from the input, dropped CRs included, so it can exceed the text
    // returned.
    os->lineBytes += (uint64_t)used;
    if (ended || out >= limit) break;
  }
  if (size > 0) buffer[out < size ? out : size - 1] = 0;
  return out;
}

uint64_t Coi::lineBytesTaken() const { return openState_ ? openState_->lineBytes : 0; }

int64_t Coi::bodyMissing() const { return openState_ ? openState_->bodyMissing : 0; }

// Judges the kind from the first bytes of the file and stores it, so later calls answer without
// reading. When the file cannot be opened, false is returned but nothing is stored. As a side
// effect it may set the UTF-16 kind and the snapfile mark.
bool Coi::detectBinary() {
  if (known_ & COI_KNOWN_BINARY) return binary_ != 0;
  if (open("rb") != 0) return false;
  CoiOpenState *os = openState();
  // The line window serves as scratch space; close releases it, so no detection bytes reach
  // readLine.
  if (!os->lineWindow) os->lineWindow.reset((char *)malloc(LINE_WINDOW_BUFFER));
  if (!os->lineWindow) {
    close();
    return false;
  }
  unsigned char *b = (unsigned char *)os->lineWindow.get();
  int64_t want = std::min<int64_t>(DETECT_READ_MAX, detectionReadSize);
  // readRaw is used because the byte order mark and the NUL bytes must be seen as they are.
  int64_t n = readRaw((char *)b, want);
  if (n < LINE_WINDOW_BUFFER) b[n] = 0;
  bool binary = false;
  if (n > 0) {
    bool little = n >= 2 && b[0] == 0xFF && b[1] == 0xFE;
    bool big = n >= 2 && b[0] == 0xFE && b[1] == 0xFF;
    if (little || big) {
      int64_t units = std::min<int64_t>((n - 2) / 2, UTF16_PROBE_UNITS);
      bool text = true;
      for (int64_t i = 0; i < units && text; i++) {
        unsigned char first = b[2 + 2 * i], second = b[3 + 2 * i];
        unsigned char low = little ? first : second, high = little ? second : first;
        // Plain letters in UTF-16 have a readable low byte and a zero high byte: 41 00 after FF FE
        // passes, while 41 42 does not. One failing unit among the first ten is enough to reject
        // the file as UTF-16.
        text = isTextByte(low) && !isTextByte(high);
      }
      if (text) {
        toolSettingsCopy.wideDetectCounts[0]++;
        // Without this setting the kind stays unset, and the zero high bytes then make the file
        // count as binary below.
        if (toolSettings.wideText) utf16Kind_ = little ? UTF16_LITTLE_ENDIAN : UTF16_BIG_ENDIAN;
        if (toolSettings.verbose > 0)
          printOut("utf16%s%s: %s\n", little ? "le" : "", big ? "be" : "", name());
      }
    }
    size_t nameLen = strlen(name());
    size_t dbLen = sizeof(DB_HEADER) - 1;
    // A view database begins with readable text, so its name and header decide before the search
    // for NUL bytes. The length test keeps the suffix pointer inside the name.
    if (nameLen >= 5 && !strcmp(name() + nameLen - 5, ".bvdb") && n > (int64_t)dbLen &&
        !memcmp(b, DB_HEADER, dbLen))
      binary = true;
    else if (!utf16Kind_)
      binary = memchr(b, 0, (size_t)n) != nullptr;
    if ((n > (int64_t)sizeof(SNAP_HEADER) - 1 && !memcmp(b, SNAP_HEADER, sizeof(SNAP_HEADER) - 1)) ||
        (n > (int64_t)sizeof(CLUSTER_HEADER) - 1 &&
         !memcmp(b, CLUSTER_HEADER, sizeof(CLUSTER_HEADER) - 1)))
      snapfile_ = 1;
  }
  close();
  setBinary(binary);
  return binary;
}

// Positions count from the start of the file only. Network files and zip entries are first loaded
// whole, because the position can then simply be set in memory.
int Coi::seek(int64_t position, int origin) {
  if (origin != SEEK_SET) {
    printError("internal: seek: supports only SEEK_SET");
    return 9;
  }
  if ((isNet() || isZipEntry()) && !hasContent()) {
    char *b;
    int64_t s;
    if (loadWholeFile(&b, &s) != 0) {
      printError("seek failed: %s", name());
      return 9;
    }
  }
  CoiOpenState *os = openState();
  if (os->content) {
    // A position equal to the size is allowed; the next read then gives 0.
    if (position < 0 || (uint64_t)position > os->contentSize) {
      printError("cannot seek to position %lld", (long long)position);
      return 9;
    }
    os->contentPos = (uint64_t)position;
    return 0;
  }
  if (startsWithHttp()) {
    printError("cannot seek on http file");
    return 9;
  }
  if (startsWithFtp()) {
    printError("cannot seek on ftp file");
    return 9;
  }
  if (isZipEntry()) {
    printError("cannot seek on zip entry");
    return 9;
  }
  if (!os->file) {
    printError("seek on non-open file: %s", name());
    return 9;
  }
  // The line window holds bytes from before the seek.
  os->freeLineWindow();
  return fsSeek(os->file, position);
}

// Returns the number of bytes written. Failure shows only as a count below length, so the caller
// has to compare the two.
int64_t Coi::write(const char *buffer, int64_t length) {
  CoiOpenState *os = openState();
  if (os->content) {
    printError("write: conflict with cached data");
    return 0;
  }
  if (startsWithHttp()) {
    printError("cannot write on http file");
    return 0;
  }
  if (startsWithFtp()) {
    printError("cannot write on ftp file");
    return 0;
  }
  if (isZipEntry()) {
    printError("cannot write on zip entry");
    return 0;
  }
  if (!os->file) {
    printError("write on non-open file: %s", name());
    return 0;
  }
  int64_t done = 0;
  while (done < length) {
    size_t chunk = (size_t)std::min<int64_t>(length - done, IO_CHUNK);
    size_t put = fwrite(buffer + done, 1, chunk, os->file);
    done += (int64_t)put;
    if (put != chunk) break;
  }
  return done;
}

// The content test comes first because an open served from memory left no handle to close.
int Coi::close() {
  resetTransferStats();
  CoiOpenState *os = openState();
  os->freeLineWindow();
  if (os->content) {
    os->contentPos = 0;
    return 0;
  }
  if (startsWithHttp()) return closeHttp();
  if (startsWithFtp()) return closeFtp();
  if (int kind = isZipEntry()) {
    if (kind == 1) return closeZipEntry();
    printError("zip dir entry, cannot close: %s", name());
    return 9;
  }
  os->isOpen = 0;
  if (!os->file) {
    printError("close on non-open file: %s", name());
    return 9;
  }
  fclose(os->file);
  os->file = nullptr;
  return 0;
}

bool Coi::isOpen() const { return openState_ && openState_->isOpen; }

int64_t Coi::openElapsedMs() const {
  if (!openState_ || !openState_->openTick) return 0;
  return currentTick() - openState_->openTick;
}

const char *Coi::errorDetail() const { return openState_ ? openState_->errorDetail : ""; }

// Takes ownership of the buffer and frees the previous one. The buffer must come from malloc,
// since detachContent hands it to code that calls realloc and free on it. A null buffer clears
// size and time whatever was passed for them.
void Coi::setContent(char *buffer, int64_t size, int64_t time) {
  CoiOpenState *os = openState();
  int64_t oldSize = (int64_t)os->contentSize;
  os->content.reset(buffer);
  os->contentSize = buffer ? (uint64_t)size : 0;
  os->contentPos = 0;
  os->contentTime = buffer ? time : 0;
  // The cache is told the old and the new size, which is why the old one is saved before it is
  // overwritten.
  coiCache.sizeChanged(this, oldSize, (int64_t)os->contentSize);
}

void Coi::releaseContent() {
  setContent(nullptr, 0, 0);
  openState()->freeLineWindow();
}

bool Coi::hasContent() const { return openState_ && openState_->content; }

uint64_t Coi::contentSize() const { return openState_ ? openState_->contentSize : 0; }

// Hands the buffer over without freeing it; from here on the caller must free it. Null when there
// is no content.
char *Coi::detachContent() {
  if (!hasContent()) return nullptr;
  CoiOpenState *os = openState();
  const int64_t oldSize = (int64_t)os->contentSize;
  char *buffer = os->content.release();
  os->contentSize = 0;
  os->contentPos = 0;
  os->contentTime = 0;
  coiCache.sizeChanged(this, oldSize, 0);
  os->freeLineWindow();
  return buffer;
}

// Makes sure the content is in memory and lends it out: the Coi remains the owner, and the pointer
// holds only until the content is replaced, released or detached. A local file is read through a
// handle of its own, so a read in progress keeps its position.
int Coi::loadWholeFile(char **buffer, int64_t *size) {
  if (!hasContent()) {
    if (isNet() || isZipEntry()) {
      char *b = nullptr;
      int64_t s = 0;
      if (readWhole(NET_CONTENT_LIMIT, &b, &s) != 0) return 9;
      setContent(b, s, 0);
    } else {
      int64_t s = getSize();
      if (s < 0) {
        printError("unable to read: %s", name());
        return 9;
      }
      // Guards the addition below, which could wrap where size_t has 32 bits.
      if ((uint64_t)s > (uint64_t)SIZE_MAX - 104) {
        printError("out of memory: %s\n", name());
        return 9;
      }
      char *b = (char *)malloc((size_t)s + 104);
      if (!b) {
        printError("out of memory: %s\n", name());
        return 9;
      }
      FILE *f = fsOpen(name(), "rb");
      if (!f) {
        free(b);
        printError("cannot read.1: %s\n", name());
        return 9;
      }
      int64_t got = (int64_t)freadChunked(b, 1, (size_t)s, f);
      fclose(f);
      localBytesRead += got;
      // A file that became shorter than its reported size fails as a whole, so no partial content
      // is ever stored.
      if (got < s) {
        free(b);
        printError("cannot read: %s (%d %d)\n", name(), (int)got, (int)s);
        return 9;
      }
      memset(b + s, 0, 100);
      setContent(b, s, getTime());
    }
  }
  *buffer = openState_->content.get();
  *size = (int64_t)openState_->contentSize;
  return 0;
}

// Reads to the end without knowing the size beforehand. On success the caller owns the buffer; on
// failure it gets null. The limit applies to network sources only.
int Coi::readWhole(int64_t limit, char **buffer, int64_t *size) {
  *buffer = nullptr;
  *size = 0;
  if (open("rb") != 0) return 9;
  int64_t capacity = WHOLE_READ_START;
  char *b = (char *)malloc((size_t)capacity + 100);
  if (!b) {
    close();
    printError("out of memory: %s\n", name());
    return 9;
  }
  int64_t used = 0;
  for (;;) {
    // The buffer doubles when less than a quarter is free: at 7,600 of 10,000 bytes used, 2,400
    // are left, below 2,500, so it grows to 20,000. The 100 bytes outside capacity leave room for
    // the terminator.
    if (capacity - used < capacity / 4) {
      char *bigger = (char *)realloc(b, (size_t)(capacity * 2) + 100);
      if (!bigger) {
        free(b);
        close();
        printError("out of memory: %s\n", name());
        return 9;
      }
      b = bigger;
      capacity *= 2;
    }
    int64_t n = read(b + used, capacity - used);
    if (n <= 0) break;
    used += n;
    // A network body may come without a size, so only the running total can hold it.
    if (isNet() && used > limit) {
      free(b);
      close();
      printError("too large, cannot load: %s", name());
      return 9;
    }
  }
  // A download that fails its final check (an ftp checksum) must not leave its bytes behind.
  if (close() != 0 && isNet()) {
    free(b);
    return 9;
  }
  if (capacity - used > 1000) {
    // Shrinking is optional; if realloc fails, the old block stays valid and is used.
    if (char *smaller = (char *)realloc(b, (size_t)used + 10)) b = smaller;
  }
  b[used] = 0;
  *buffer = b;
  *size = used;
  return 0;
}

// The result is cleared first, so after a failure it holds no buffer to free. With 200,000 bytes
// expected, the buffer becomes 262,144 and the capacity 262,044: the first read takes 65,536
// bytes, the second asks for 196,508 and gets 134,464, and that shortfall marks the end.
int readWholeLocalFile(const char *name, int64_t expected, int64_t limit, PreloadedFile *out) {
  *out = PreloadedFile();
  if (expected < 0 || expected > limit) return 1;
  intptr_t handle = fsOpenRead(name);
  if (handle == -1) return 1;
  // Room beyond the listed size shows a file that grew since it was listed. The buffer sizes are
  // powers of two, so that the heap can give one file's buffer to the next.
  int64_t buffer = PRELOAD_HEAD;
  while (buffer < expected + 1 + PRELOAD_PAD) buffer *= 2;
  int64_t capacity = buffer - PRELOAD_PAD;
  int64_t head = std::min<int64_t>(capacity, PRELOAD_HEAD);
  char *b = (char *)malloc((size_t)(capacity + PRELOAD_PAD));
  // A failed allocation skips the loop and leaves through the common exit, which still closes the
  // handle.
  bool ok = b != nullptr, whole = true;
  int64_t used = 0, want = head;
  while (ok) {
    int64_t got = fsRead(handle, b + used, want);
    if (got < 0) {
      ok = false;
      break;
    }
    used += got;
    localBytesRead += got;
    if (got < want) break;
    // True only after the first read, and only when the file may be longer than that part.
    if (used == head && head < capacity) {
      int64_t probe = std::min<int64_t>(used, std::min<int64_t>(DETECT_READ_MAX, detectionReadSize));
      if (memchr(b, 0, (size_t)probe)) {
        whole = false;
        break;
      }
    }
    if (used == capacity) {
      if (capacity > limit) {
        ok = false;
        break;
      }
      // Growth ends at limit + 1: a file that fills even that many bytes is over the limit and is
      // refused.
      int64_t bigger = std::min<int64_t>(capacity * 2, limit + 1);
      char *grown = (char *)realloc(b, (size_t)(bigger + PRELOAD_PAD));
      if (!grown) {
        ok = false;
        break;
      }
      b = grown;
      capacity = bigger;
    }
    want = capacity - used;
  }
  fsCloseRead(handle);
  if (!ok) {
    free(b);
    return 1;
  }
  memset(b + used, 0, (size_t)PRELOAD_PAD);
  out->buffer = b;
  out->used = used;
  out->whole = whole;
  return 0;
}

namespace {

// Reads from the open file into b (capacity bytes, PRELOAD_PAD more behind them) from *used on,
// until *used reaches until or the file ends; grows b as it fills. False when memory runs out.
bool readNetBytes(Coi *coi, char *&b, int64_t &capacity, int64_t *used, int64_t until) {
  // The end of the file and a read failure both leave the loop with true; the caller tells them
  // apart by the byte count and the result of close. After false, b is still the old block and
  // must be freed.
  while (*used < until) {
    if (capacity - *used < capacity / 4) {
      char *bigger = (char *)realloc(b, (size_t)(capacity * 2 + PRELOAD_PAD));
      if (!bigger) return false;
      b = bigger;
      capacity *= 2;
    }
    int64_t n = coi->readRaw(b + *used, std::min<int64_t>(capacity - *used, until - *used));
    if (n <= 0) break;
    *used += n;
  }
  return true;
}

}  // namespace

// Gives 0 when the whole body is now in memory, and 1 when the normal reader has to do the work.
// It prints no message of its own.
int Coi::preloadNetContent(int64_t limit, bool keepBinary) {
  if (!isNet() || hasContent() || isZipEntry() || isArchive(false)) return 1;
  // A binary file that will be skipped is not fetched at all when its kind is known already.
  if ((known_ & COI_KNOWN_BINARY) && binary_ && !keepBinary) return 1;
  int64_t declared = getSize();
  if (declared > limit) return 1;
  if (open("rb") != 0) {
    // Nothing came: as for the detection, the file counts as text, and the reader says why.
    setBinary(false);
    return 1;
  }
  int64_t capacity = WHOLE_READ_START, used = 0;
  char *b = (char *)malloc((size_t)(capacity + PRELOAD_PAD));
  // First the part that the binary detection reads: a binary file that will be skipped ends
  // the transfer there.
  int64_t head = std::min<int64_t>(DETECT_READ_MAX, detectionReadSize);
  bool ok = b && readNetBytes(this, b, capacity, &used, head);
  if (ok && !(known_ & COI_KNOWN_BINARY)) {
    memset(b + used, 0, (size_t)PRELOAD_PAD);
    // The bytes are lent to the Coi so that detectBinary finds them in memory. Its open and close
    // then return before they reach the http or ftp calls, and the running transfer goes on
    // afterwards.
    setContent(b, used, 0);
    detectBinary();
    b = detachContent();
  }
  bool whole = false;
  if (ok && !(binary_ && !keepBinary)) {
    // Asking for one byte more than allowed reveals a body that is too large, without fetching the
    // rest of it.
    ok = readNetBytes(this, b, capacity, &used, limit + 1);
    whole = ok && used <= limit;
  }
  // Closed on every path, including a binary file that was cut off early.
  bool checked = close() == 0;
  if (!ok || !b) {
    free(b);
    return 1;
  }
  // A body that came shorter than its declared size or failed its final check is left to the
  // reader, which fetches it once more and says what it got.
  if (!whole || !checked || (declared > 0 && used < declared)) {
    // A declared size of 0 or less says nothing about the length and is not compared.
    free(b);
    return 1;
  }
  memset(b + used, 0, (size_t)PRELOAD_PAD);
  setContent(b, used, 0);
  return 0;
}

// The local counterpart, which leaves other sources alone and gives 1 when nothing was stored.
int Coi::preloadContent(int64_t limit) {
  if (hasContent() || isNet() || isZipEntry() || isArchive(false)) return 1;
  PreloadedFile file;
  if (readWholeLocalFile(name(), getSize(), limit, &file) != 0) return 1;
  // Stored as content, the first part alone would pass for the entire file.
  if (!file.whole) {
    free(file.buffer);
    return 1;
  }
  setContent(file.buffer, file.used, getTime());
  return 0;
}
