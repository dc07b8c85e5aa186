#include "files/snapshot_loader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/app_log.h"
#include "base/byte_scan.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/binary_text.h"
#include "files/coi.h"
#include "files/coi_io.h"
#include "files/file_set.h"
#include "files/read_ahead.h"
#include "files/walk_checks.h"

SnapLineSinkFn snapLineSink = nullptr;
LoadProgressHookFn loadProgressHook = nullptr;
FileLoadFn fileLoadHook = nullptr;
SkipFileFn skipFileHook = nullptr;
ArchiveMarkFn archiveMarkHook = nullptr;
ArchiveDropFn archiveDropHook = nullptr;
PreparedBlockFn preparedBlockHook = nullptr;
PreparedFreeFn preparedFreeHook = nullptr;
PreparedSinkFn preparedSink = nullptr;
SnapLineSinkFn preparedSinkLines = nullptr;
std::atomic<uint8_t> singleFileLoadFlag{0};
std::atomic<uint8_t> snapLoadFlag{0};
const char *linePrefix = ":file:";
std::atomic<int64_t> loadedBytes{0};
std::atomic<int32_t> preparedFiles{0};
FILE *snapOutputFile = nullptr;
VanishedFiles &walkVanished = *new VanishedFiles;

namespace {

constexpr int kMaxSnapTargets = 990;
constexpr int kRawBlock = 99100;
constexpr int kPrefixMax = 50;
constexpr int kAttrMax = 40;
constexpr int kHeaderBuffer = 250;

StringTable snapTargets;

FILE *outputStream() { return snapOutputFile ? snapOutputFile : stdout; }

const char *currentPrefix() { return linePrefix ? linePrefix : ":file:"; }

int32_t loadedMegabytes() { return (int32_t)(loadedBytes / 1000000); }

// The progress of a load: the viewer's hook when set, else the console progress line.
int showProgress(Coi *coi, const char *action, const char *name) {
  if (loadProgressHook)
    return loadProgressHook(coi, scanCounter.fileCount(), toolSettings.snapLineCount,
                            loadedMegabytes(), scanCounter.skipCount(),
                            scanCounter.skippedExtensions());
  progressLine.setInfo("%u files, %u lines, %u mb", (unsigned)scanCounter.fileCount(),
                       (unsigned)toolSettings.snapLineCount, (unsigned)loadedMegabytes());
  progressLine.setStatus(action, name, nullptr, 2);
  return 0;
}

// A local file deleted since its folder was listed: said as an unreadable one is, and counted.
int snapVanished(Coi *coi) {
  printWarning("cannot read.24: %s%s\n", coi->name(), " (deleted since its folder was listed)");
  loadOmissions.vanished++;
  return scanCounter.redrawDue() ? showProgress(coi, "skip", coi->name()) : 0;
}

// The line that ends a file loaded in part: how much of it the text holds, and why.
int snapCutLine(int32_t lines, int64_t bytes, int64_t total, const char *reason) {
  char line[200];
  snprintf(line, sizeof line, "%s%lld lines and %lld of %lld bytes: %s]", kCutLineStart,
           (long long)lines, (long long)bytes, (long long)total, reason);
  return snapOut(line, 0, 1);
}

// The next piece of the line reader. A line of exactly the piece length leaves only its LF to
// the next read; that LF is dropped, as the line has ended with the piece already sent.
int readSnapPiece(Coi *coi, char *piece, bool &cut) {
  for (;;) {
    int n = coi->readLine(piece, kSnapReadLimit);
    if (n <= 0) return n;
    if (cut && n == 1 && piece[0] == '\n') {
      cut = false;
      continue;
    }
    cut = n >= kSnapMaxPiece && piece[n - 1] != '\n';
    return n;
  }
}

bool endsWithLf(const char *text, int length) { return length > 0 && text[length - 1] == '\n'; }

// The name line of a file. A name may hold control bytes (an archive entry's name comes from
// the archive): a line break in it would split the line, and the part behind it could read as
// lines or headers of their own, so each such byte goes out as '?', which no file name holds.
// A name as its line shows it, at most max bytes: a control byte would break it into lines.
size_t copyNameLine(char *to, const char *name, size_t max) {
  size_t n = 0;
  for (; name[n] && n < max; n++) to[n] = (unsigned char)name[n] < 32 ? '?' : name[n];
  return n;
}

int snapNameLine(const char *name) {
  static thread_local char line[kSnapLineBuffer];
  line[copyNameLine(line, name, sizeof line - 1)] = 0;
  return snapOut(line, 0, 1);
}

bool needsQuote(const char *text, const char *prefix) {
  // Every header begins with ':' or with the prefix: most lines are out at their first byte.
  if (text[0] != ':' && text[0] != prefix[0]) return false;
  return isSnapfileHeader(text) || (prefix[0] && beginsWith(text, prefix));
}

// A piece longer than the wrap width, cut into parts of at most that width; a part that does
// not reach the end ends behind its last blank, TAB or comma.
int snapWrapped(const char *piece, int length, int width) {
  bool hasLf = endsWithLf(piece, length);
  int content = hasLf ? length - 1 : length;
  int rc = 0;
  int pos = 0;
  while (pos < content) {
    int partLen;
    if (content - pos <= width) {
      partLen = length - pos;
    } else {
      partLen = width;
      // The part's first position counts too: a blank there ends a part of its own (dropped
      // as white space), so the next part starts with the word.
      for (int k = width - 1; k >= 0; k--) {
        char c = piece[pos + k];
        if (c == ' ' || c == '\t' || c == ',') {
          partLen = k + 1;
          break;
        }
      }
    }
    bool last = pos + partLen >= content;
    int partContent = last && hasLf ? partLen - 1 : partLen;
    if (!(partContent < 5 && isAllBlank(piece + pos, partContent))) {
      // The last part keeps the line's own end; one without an LF gets a line end, so that the
      // next line cannot run into it.
      int addEnd = last ? (hasLf ? 0 : 1) : 1;
      rc |= snapOut(piece + pos, partLen, addEnd);
    }
    pos += partLen;
  }
  return rc;
}

// Raw snapshot mode: the text goes to the output file in large blocks.
int snapRaw(Coi *coi, bool binary, const char *header) {
  const char *name = coi->name();
  if (binary) {
    if (scanCounter.countSkipped(name)) progressLine.setStatus("skip", name, nullptr, 0);
    return 0;
  }
  if (coi->open("rb") != 0) {
    printWarning("cannot read.22: %s%s\n", name, coi->errorDetail());
    return 0;
  }
  int rc = snapOut(header, 0, 1);
  rc |= snapNameLine(name);
  char *block = (char *)malloc(kRawBlock);
  if (!block) {
    coi->close();
    printError("out of memory: %s\n", name);
    return 9;
  }
  FILE *out = outputStream();
  for (;;) {
    int64_t got = coi->read(block, kRawBlock);
    if (got <= 0) break;
    for (int64_t i = 0; i < got; i++) {
      if (block[i] == '\n') toolSettings.snapLineCount++;
      if (toolSettings.rawSnapMode == 1 && (block[i] == 0 || block[i] == 0x1A)) block[i] = '.';
    }
    size_t put = fwrite(block, 1, (size_t)got, out);
    if (put != (size_t)got) {
      printError("failed to fully write %d bytes, possibly disk full\n", (int)got);
      free(block);
      coi->close();
      return 9;
    }
    loadedBytes += got;
    progressLine.setInfo("%u files, %u mb", (unsigned)scanCounter.fileCount(),
                         (unsigned)loadedMegabytes());
    progressLine.setStatus("snap", name, nullptr, 2);
  }
  free(block);
  coi->close();
  scanCounter.countFile();
  return rc;
}

// A binary file (or any file under rewrap) as its extracted words.
// Whether a binary file of the name is read (as its words) rather than skipped.
bool binaryIsRead(const char *name) {
  return toolSettings.allBinaries || singleFileLoadFlag || matchFileMasks(name) == 2;
}

int snapBinary(Coi *coi, bool binary, const char *header, bool *loaded) {
  const char *name = coi->name();
  bool load = !binary || binaryIsRead(name);
  if (load && skipFileHook && skipFileHook(name)) load = false;
  *loaded = load;
  if (!load) {
    if (binary && isArchiveName(name) && !(toolSettings.arc && toolSettings.archiveSupport))
      loadOmissions.archives++;
    int rc = 0;
    if (scanCounter.countSkipped(name)) rc = showProgress(coi, "skip", name);
    return rc;
  }
  if (coi->open("rb") != 0) {
    printWarning("cannot read.23: %s%s\n", name, coi->errorDetail());
    *loaded = false;
    return 0;
  }
  int rc = snapOut(header, 0, 1);
  if (!rc) rc = snapNameLine(name);
  if (rc) {
    coi->close();
    return rc;
  }
  BinaryTextExtractor extractor(coi);
  rc = extractor.extract(EXTRACT_SNAP);
  extractor.clear();
  coi->close();
  if (rc) return rc;
  return snapOut("", 0, 1);
}

// A text file through the line reader; empty stays set when it could not be read or had no
// line. An empty file gives nothing at all in a walk (its closing line would land in the file
// before it), and its header with a note when it was named alone. A file whose lines the sink
// stopped taking, or whose body ended before its announced size, ends with its cut line.
int snapText(Coi *coi, const char *header, const char *prefix, bool *empty) {
  static thread_local char buffer[kSnapLineBuffer];
  const char *name = coi->name();
  *empty = true;
  if (coi->open("rb") != 0) {
    if (!coi->isNet() && !coi->isZipEntry() && walkVanished.confirmGone(name))
      return snapVanished(coi);
    printWarning("cannot read.24: %s%s\n", name, coi->errorDetail());
    return 0;
  }
  // The piece is read one byte in, so that a quote can go in front without moving it.
  char *piece = buffer + 1;
  buffer[0] = '\'';
  piece[0] = 0;
  int rc = 0;
  int32_t lineNumber = 0, keptLines = 0;
  int64_t keptBytes = 0;
  bool cut = false, refused = false;
  const int wrap = toolSettings.wrapColumns;
  for (;;) {
    int n = readSnapPiece(coi, piece, cut);
    if (n <= 0) break;
    toolSettings.snapLineCount++;
    lineNumber++;
    if (cut)
      printWarning("max line length %d reached, splitting. file %s, line %d\n", kSnapReadLimit,
                   name, (int)lineNumber);
    const char *text = piece;
    int length = n;
    if (needsQuote(piece, prefix)) {
      text = buffer;
      length = n + 1;
    }
    if (*empty) {
      *empty = false;
      rc |= snapOut(header, 0, 1);
      rc |= snapNameLine(name);
      if (rc) break;
    }
    int lineRc;
    if (wrap > 0 && (endsWithLf(text, length) ? length - 1 : length) > wrap)
      lineRc = snapWrapped(text, length, wrap);
    else
      lineRc = snapOut(text, length, endsWithLf(text, length) ? 0 : 1);
    rc |= lineRc;
    // A stop by the user is no cut: the load ends there as asked.
    refused = lineRc != 0 && lineRc < toolSettings.stopThreshold && !userBreak;
    if (rc) break;
    keptLines = lineNumber;
    keptBytes = (int64_t)coi->lineBytesTaken();
    loadedBytes += n;
    if (scanCounter.redrawDue()) rc |= showProgress(coi, "snap", name);
    if (rc) break;
  }
  coi->close();
  if (*empty) {
    if (!singleFileLoadFlag) return rc;
    rc |= snapOut(header, 0, 1);
    rc |= snapNameLine(name);
    printNote("empty file: %s\n", name);
  }
  if (refused) {
    snapCutLine(keptLines, keptBytes, coi->getSize(),
                outOfMemoryFlag ? "out of memory" : "the text could not be stored");
    printError("%s cut after %lld lines: not all of it could be loaded\n", name,
               (long long)keptLines);
  } else if (rc == 0 && coi->bodyMissing() > 0) {
    const int64_t announced = coi->getSize();
    const int64_t missing = coi->bodyMissing();
    rc |= snapCutLine(lineNumber, announced - missing, announced, "the server sent no more");
    printError("%s cut: the server sent %lld of %lld bytes\n", name,
               (long long)(announced - missing), (long long)announced);
  }
  rc |= snapOut("", 0, 1);
  return rc;
}

// A text file that a helper made into the target's block: handed on whole, with the counts,
// warnings and progress its lines would have given. -1 when the sink does not take it.
int snapPrepared(Coi *coi, PreparedText *prepared) {
  const char *name = coi->name();
  int rc = preparedSink(prepared);
  if (rc < 0) return -1;
  if (rc) {
    // Stopped at its header line, as the first line would have been: only that line counted.
    toolSettings.snapLineCount++;
    if (!prepared->cutLines.empty() && prepared->cutLines[0] == 1)
      printWarning("max line length %d reached, splitting. file %s, line %d\n", kSnapReadLimit,
                   name, 1);
    return rc | snapOut("", 0, 1);
  }
  preparedFiles++;
  toolSettings.snapLineCount += prepared->lines;
  for (int32_t line : prepared->cutLines)
    printWarning("max line length %d reached, splitting. file %s, line %d\n", kSnapReadLimit,
                 name, (int)line);
  loadedBytes += prepared->bytes;
  if (scanCounter.redrawDue()) rc |= showProgress(coi, "snap", name);
  return rc;
}

// Whether the loader would have made the same header and name line as the helper, for a file
// that it reads by lines unwrapped.
bool preparedFits(Coi *coi, const PreparedText *prepared, const char *header, const char *prefix) {
  return prepared && preparedSink && snapLineSink == preparedSinkLines &&
         toolSettings.wrapColumns <= 0 && !coi->utf16Kind() &&
         strcmp(prepared->header, header) == 0 && prepared->name == coi->name() &&
         prepared->prefix == prefix;
}

}  // namespace

PreparedText::~PreparedText() {
  if (block && preparedFreeHook) preparedFreeHook(block);
}

std::unique_ptr<PreparedText> prepareText(const char *name, int64_t time, int64_t size,
                                          const char *content, int64_t length) {
  if (!preparedBlockHook || !preparedSink || snapLineSink != preparedSinkLines || length <= 0 ||
      length > INT32_MAX)
    return nullptr;
  if (fileLoadHook || toolSettings.wrapColumns > 0 || toolSettings.rawSnapMode == 1 ||
      toolSettings.rawSnapMode == 2 || toolSettings.rewrap)
    return nullptr;
  // What the binary detection would not pass as plain text is left to the loader.
  const unsigned char *u = reinterpret_cast<const unsigned char *>(content);
  const int64_t probe = std::min<int64_t>(length, std::min<int64_t>(DETECT_READ_MAX, detectionReadSize));
  if (memchr(content, 0, static_cast<size_t>(probe))) return nullptr;
  if (length >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)))
    return nullptr;
  const size_t nameSize = strlen(name);
  if (content[0] == ':' || (nameSize >= 5 && strcmp(name + nameSize - 5, ".bvdb") == 0))
    return nullptr;
  const char *prefix = currentPrefix();
  // A name that reads as a header would open a block of its own.
  if (!prefix[0] || beginsWith(name, prefix)) return nullptr;

  std::unique_ptr<PreparedText> out(new (std::nothrow) PreparedText);
  if (!out) return nullptr;
  out->name = name;
  out->prefix = prefix;
  formatSnapHeader(prefix, time, size, 0, nullptr, out->header, sizeof out->header);
  const int64_t headerLength = static_cast<int64_t>(strlen(out->header));
  const int64_t nameLength = std::min<int64_t>(static_cast<int64_t>(strlen(name)), 4096);
  // Each piece gains at most a quote, a blank and an LF.
  const int64_t pieces = countByte(content, length, '\n') + length / kSnapMaxPiece + 2;
  const int64_t capacity = headerLength + nameLength + length + 3 * pieces + 32;
  char *text = static_cast<char *>(malloc(static_cast<size_t>(capacity)));
  if (!text) return nullptr;
  int64_t at = 0;
  memcpy(text, out->header, static_cast<size_t>(headerLength));
  at = headerLength;
  text[at++] = ' ';
  text[at++] = '\n';
  at += static_cast<int64_t>(copyNameLine(text + at, name, static_cast<size_t>(nameLength)));
  text[at++] = ' ';
  text[at++] = '\n';
  // The pieces as the line reader gives them from memory, each written in place.
  int64_t pos = 0;
  bool cut = false;
  while (pos < length) {
    char *piece = text + at;
    int n = 0;
    bool ended = false;
    pos += takeLineBytes(u + pos, static_cast<int32_t>(length - pos), piece, n, kSnapMaxPiece,
                         ended);
    if (n == 0) break;
    if (cut && n == 1 && piece[0] == '\n') {
      cut = false;
      continue;
    }
    cut = n >= kSnapMaxPiece && piece[n - 1] != '\n';
    out->lines++;
    out->bytes += n;
    if (cut) out->cutLines.push_back(out->lines);
    if (piece[0] == ':' || piece[0] == prefix[0]) {
      char head[80];
      const int k = std::min(n, static_cast<int>(sizeof head) - 1);
      memcpy(head, piece, static_cast<size_t>(k));
      head[k] = 0;
      if (needsQuote(head, prefix)) {
        memmove(piece + 1, piece, static_cast<size_t>(n));
        piece[0] = '\'';
        n++;
      }
    }
    const int kept = piece[n - 1] == '\n' ? n - 1 : n;
    at += kept;
    text[at++] = ' ';
    text[at++] = '\n';
  }
  if (out->lines == 0) {
    free(text);
    return nullptr;
  }
  text[at++] = ' ';
  text[at++] = '\n';
  text[at] = 0;
  out->block = preparedBlockHook(text, at, capacity, prefix, &out->stamped);
  if (!out->block) return nullptr;
  return out;
}

ContentReleaseGuard::~ContentReleaseGuard() { release(); }

void ContentReleaseGuard::release() {
  if (!coi_ || !coi_->hasContent()) return;
  if (lent_)
    readAhead.giveBack(coi_);
  else
    coi_->releaseContent();
  lent_ = false;
}

bool isAllBlank(const char *text, int length) {
  for (int i = 0; i < length && text[i]; i++) {
    char c = text[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

bool fileHasNulByte(const char *name) {
  FILE *f = fsOpen(name, "rb");
  if (!f) return false;
  static thread_local char probe[20520];
  size_t got = fread(probe, 1, sizeof probe, f);
  fclose(f);
  return memchr(probe, 0, got) != nullptr;
}

void setSnapAttrMask(int32_t mask) { toolSettings.snapAttrMask = mask; }

void buildSnapHeader(Coi *coi, const char *prefix, char *buffer, int size) {
  const int32_t mask = toolSettings.snapAttrMask;
  // Only what the mask shows is asked of the Coi.
  const int64_t time = mask & 1 ? coi->getTime() : 0;
  const int64_t fileSize = mask & 2 ? coi->getSize() : 0;
  const char *webrc = mask != 0 && coi->isNet() ? coi->httpHeader("webrc") : nullptr;
  formatSnapHeader(prefix, time, fileSize, coi->utf16Kind(), webrc, buffer, size);
}

void formatSnapHeader(const char *prefix, int64_t time, int64_t fileSize, int utf16Kind,
                      const char *webrc, char *buffer, int size) {
  int32_t mask = toolSettings.snapAttrMask;
  if (mask == 0) {
    snprintf(buffer, (size_t)size, "%.50s", prefix);
    return;
  }
  char attrs[4][kAttrMax + 1] = {{0}, {0}, {0}, {0}};
  if (mask & 1) snprintf(attrs[0], sizeof attrs[0], " mtime=%lld", (long long)time);
  if (mask & 2) snprintf(attrs[1], sizeof attrs[1], " size=%lld", (long long)fileSize);
  if ((mask & 4) && utf16Kind)
    snprintf(attrs[2], sizeof attrs[2], " code=utf16%s",
             utf16Kind == UTF16_LITTLE_ENDIAN ? "le" : "be");
  if (webrc && atoi(webrc) >= 400)
    snprintf(attrs[3], sizeof attrs[3], " content=%s_error_page", webrc);
  int prefixLen = (int)strlen(prefix);
  if (prefixLen > kPrefixMax) prefixLen = kPrefixMax;
  int total = 0;
  for (auto &a : attrs) total += (int)strlen(a);
  int pad = kHeaderColumn - prefixLen - total;
  if (pad < 0) pad = 0;
  static const char blanks[] =
      "                                                                              ";
  snprintf(buffer, (size_t)size, "%.50s%.*s%.40s%.40s%.40s%.40s", prefix, pad, blanks, attrs[0],
           attrs[1], attrs[2], attrs[3]);
}

bool snapLineNeedsQuote(const char *text) { return needsQuote(text, currentPrefix()); }

int snapOut(const char *text, int length, int addLineEnd) {
  if (snapLineSink) return snapLineSink(text, length, addLineEnd);
  FILE *out = outputStream();
  const char *lineEnd = addLineEnd ? toolSettings.lineEnd : "";
  if (length <= 0) fprintf(out, "%s%s", text, lineEnd);
  else fprintf(out, "%.*s%s", length, text, lineEnd);
  return 0;
}

int snapFile(Coi *coi) {
  if (!coi) {
    printError("int. #2124001\n");
    return 9;
  }
  ContentReleaseGuard guard(coi);
  OutOfMemoryContext loading(coi->name());
  // One open per file: the binary detection and the readers below then work from memory. In a
  // folder walk the bytes were mostly read ahead already; a file deleted since its folder was
  // listed is known as such without an open.
  bool head = false, gone = false;
  std::unique_ptr<PreparedText> prepared;
  bool local = !coi->hasContent() && !coi->isNet() && !coi->isZipEntry() && !coi->isArchive(false);
  if (local && readAhead.take(coi, &head, &gone, &prepared))
    guard.lent(true);
  else if (local && (gone || walkVanished.knownGone(coi->name())))
    return snapVanished(coi);
  else if (coi->isNet())
    coi->preloadNetContent(kPreloadLimit, binaryIsRead(coi->name()));
  else
    coi->preloadContent(kPreloadLimit);
  const char *prefix = currentPrefix();
  bool binary = coi->detectBinary();
  // Of a larger file that may be binary only its head came ahead, for the detection: the
  // readers below read the file itself, as they would have.
  if (head) guard.release();
  if (coi->isSnapfile()) {
    if (snapLoadFlag) return copySnapfile(coi);
    printNote("skipping snap file: %s\n", coi->name());
    return 0;
  }
  char header[kHeaderBuffer];
  buildSnapHeader(coi, prefix, header, sizeof header);
  if (toolSettings.rawSnapMode == 1 || toolSettings.rawSnapMode == 2)
    return snapRaw(coi, binary, header);

  int rc = 0;
  bool counted = true;
  if (binary || toolSettings.rewrap) {
    bool loaded = false;
    rc = snapBinary(coi, binary, header, &loaded);
    if (!loaded || rc) return rc;
  } else if (fileLoadHook) {
    int64_t lines = 0, bytes = 0;
    rc = fileLoadHook(coi->name(), &lines, &bytes);
    toolSettings.snapLineCount += (int32_t)lines;
    loadedBytes += bytes;
    counted = lines > 0;
  } else {
    if (skipFileHook && skipFileHook(coi->name())) return 1;
    rc = preparedFits(coi, prepared.get(), header, prefix) ? snapPrepared(coi, prepared.get()) : -1;
    if (rc < 0) {
      bool empty = false;
      rc = snapText(coi, header, prefix, &empty);
      counted = !empty;
    }
  }
  if (counted && rc < toolSettings.stopThreshold && scanCounter.countFile())
    rc |= showProgress(coi, "snap", coi->name());
  return rc;
}

int copySnapfile(Coi *coi) {
  static thread_local char buffer[kSnapLineBuffer];
  const char *name = coi->name();
  const char *prefix = currentPrefix();
  if (coi->open("rb") != 0) {
    printWarning("cannot read.25: %s%s\n", name, coi->errorDetail());
    return 0;
  }
  char *piece = buffer + 1;
  buffer[0] = '\'';
  bool inSections = false;
  int rc = 0;
  bool cut = false;
  for (;;) {
    int n = readSnapPiece(coi, piece, cut);
    if (n <= 0) break;
    bool fileHeader = prefix[0] && beginsWith(piece, prefix);
    // The document header and its header area belong to the copied text, not to ours.
    if (!inSections && !fileHeader) continue;
    inSections = true;
    toolSettings.snapLineCount++;
    const char *text = piece;
    int length = n;
    if (isSnapfileHeader(piece)) {
      text = buffer;
      length = n + 1;
    }
    if (fileHeader && scanCounter.countFile()) rc |= showProgress(coi, "snap", name);
    rc |= snapOut(text, 0, endsWithLf(text, length) ? 0 : 1);
    loadedBytes += length;
    if (rc) break;
  }
  coi->close();
  return rc;
}

int addSnapfileTarget(const char *name) {
  name = skipDotBackslash(name);
  if (snapTargets.numberOfEntries() >= kMaxSnapTargets) {
    printError("too many snapfile targets\n");
    return 9;
  }
  fprintf(outputStream(), ":# %s\n", name);
  if (snapTargets.addEntry(name) != 0) {
    printError("out of memory: snapfile targets\n");
    return 9;
  }
  return 0;
}

void clearSnapfileTargets() { snapTargets.reset(); }

int32_t snapfileTargetCount() { return snapTargets.numberOfEntries(); }
