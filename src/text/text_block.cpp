/*
 * Keeps a text in a single buffer and splits it into lines by writing a NUL over each LF and
 * storing pointers to the line starts. Text arrives piece by piece, through openForAdding, addText
 * or addParts and then close, or whole, through loadFileText or makeClosedBlock. Both ways end in
 * buildLineIndex, which also reads time, size, name and syntax family from the file header lines.
 * While adding is open there is no index, and the line getters return placeholders. A block and
 * its attached edit buffer point at each other, so both pointers are set and cleared together.
 */
#include "text/text_block.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/number_text.h"
#include "base/byte_scan.h"
#include "base/text_match.h"
#include "files/file_status.h"
#include "text/file_type.h"
#include "text/char_classes.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"


int32_t EditorBuffer::liveBuffers = 0;
int64_t textBufferLimit = 0;

EditorBuffer::EditorBuffer() { liveBuffers++; }
EditorBuffer::~EditorBuffer() { liveBuffers--; }

// After a return of 0 the object has deleted itself, so the caller must not touch it again.
int32_t EditorBuffer::unlock() {
  lockCount--;
  if (lockCount < 0) {
    logError(2, "wrong lock count %d on data", lockCount);
    return -1;
  }
  if (lockCount > 0) return lockCount;
  for (Chunk &chunk : chunks) {
    free(chunk.data);
    chunk.data = nullptr;
  }
  free(extraBuffer);
  extraBuffer = nullptr;
  delete this;
  return 0;
}

namespace {

const char kNullLine[] = "[null2]";
const char kNullClassLine[] = "[null9]";
constexpr int64_t kLoadLineMax = 4086;
// Room kept behind the text, so that a block whose buffer could not grow still takes the line
// that says its file was cut, and its closing line.
constexpr int64_t kGrowReserve = 256;

bool isBlankText(const char *text, int64_t length) {
  for (int64_t i = 0; i < length; i++)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
  return true;
}

// std::less orders pointers into different buffers too, where a plain < gives no dependable
// answer.
bool addressBelow(const char *a, const char *b) { return std::less<const char *>()(a, b); }

// The OR of the class bits of the bytes, four at a time.
uint32_t classesOf(const unsigned char *p, int64_t n, const uint32_t *bits) {
  // Four separate results keep the lookups of one round independent of each other; the last one to
  // three bytes go into the first.
  uint32_t a = 0, b = 0, c = 0, d = 0;
  int64_t i = 0;
  for (; n - i >= 4; i += 4) {
    a |= bits[p[i]];
    b |= bits[p[i + 1]];
    c |= bits[p[i + 2]];
    d |= bits[p[i + 3]];
  }
  for (; i < n; i++) a |= bits[p[i]];
  return a | b | c | d;
}

// Reads the number behind the key and, when asked, blanks the key and its value; false when the
// line has no such key.
bool takeHeaderNumber(char *line, const char *key, bool blankIt, int64_t *value) {
  char *at = strstr(line, key);
  if (!at) return false;
  char *number = at + strlen(key);
  *value = parseNum64(number);
  char *end = number;
  while (*end && *end != ' ' && *end != '\t') end++;
  // Blanks replace the key and its value one for one, so the line keeps its length and the line
  // starts behind it stay valid.
  if (blankIt) memset(at, ' ', static_cast<size_t>(end - at));
  return true;
}

// A content line that would pass for a header gets a quote in front, as the snapshot writer does.
bool needsQuote(const char *line, int64_t length) {
  static const char *const heads[] = {":file:", ":snapfile zmt,", ":cluster zmt,"};
  for (const char *head : heads) {
    int64_t n = static_cast<int64_t>(strlen(head));
    if (length >= n && memcmp(line, head, static_cast<size_t>(n)) == 0) return true;
  }
  return false;
}

}  // namespace

TextBlock::TextBlock(TextStore *owner) : store(owner) {}

TextBlock::~TextBlock() {
  // Both pointers are cleared before the unlock, which may delete the buffer. If others still hold
  // it, it lives on without pointing at a block that is gone.
  if (editorBuffer) {
    editorBuffer->block = nullptr;
    EditorBuffer *buffer = editorBuffer;
    editorBuffer = nullptr;
    buffer->unlock();
  }
  reset(0);
}

void TextBlock::freeText() {
  // A buffer the block does not own is only forgotten; its owner frees it.
  if (ownsText) free(text);
  text = nullptr;
  ownsText = 0;
  length = 0;
  capacity = 0;
  sizedFromFile = 0;
  growFailed = 0;
}

// Text, index and unwrapped copy go at any level, and adding is closed, so openForAdding must come
// before new lines. The attached edit buffer, the store and the global line numbers are left as
// they are.
void TextBlock::reset(int level) {
  lines.reset();
  lineFlags.reset();
  lineCount = 0;
  lineCapacity = 0;
  freeText();
  free(shadowText);
  shadowText = nullptr;
  shadowLength = 0;
  shadowCapacity = 0;
  languageIndex = -1;
  checkTick = 0;
  addingOpen = 0;
  colourText = 0;
  isHelpText = 0;
  clipText = 0;
  external = 0;
  spareFlags[0] = spareFlags[1] = 0;
  if (level < 1) {
    name.reset();
    wrapWidth = -1;
    streamWrap = 0;
  }
  if (level < 2) {
    mtime = 0;
    size = 0;
    lastSeenSize = 0;
  }
}

int TextBlock::openForAdding() {
  if (addingOpen) {
    logError(0, "text block opened twice for adding");
    return 9;
  }
  if (text) {
    // Undoes the split of buildLineIndex, which had put a NUL over each LF. The next close can
    // then find the line ends again.
    for (int64_t i = 0; i < length; i++)
      if (text[i] == '\0') text[i] = '\n';
    text[length] = '\0';
  }
  // The index points into a buffer that adding may move.
  lines.reset();
  lineFlags.reset();
  lineCapacity = 0;
  addingOpen = 1;
  return 0;
}

int TextBlock::grow(int64_t newCapacity) {
  // The new size must leave at least six bytes behind the text, so a call can shrink the buffer
  // but never cut the text.
  if (newCapacity < length + 6) {
    logError(2, "int. #2912281");
    return 9;
  }
  if (textBufferLimit > 0 && newCapacity > textBufferLimit)
    return reportOutOfMemory(31021, newCapacity) + 9;
  // An own buffer is resized in place where the heap can, else moved by the heap.
  bool own = ownsText && text;
  char *buffer = static_cast<char *>(own ? realloc(text, static_cast<size_t>(newCapacity))
                                         : malloc(static_cast<size_t>(newCapacity)));
  // realloc leaves the old buffer untouched when it fails, so text and capacity still describe it
  // and the block stays usable.
  if (!buffer) return reportOutOfMemory(31021, newCapacity) + 9;
  // A buffer of another owner is copied, not resized or freed; from here on the block has its own.
  if (!own && length > 0) memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = '\0';
  text = buffer;
  capacity = newCapacity;
  ownsText = 1;
  return 0;
}

void TextBlock::reserveForHeader(const char *headerLine) {
  const char *at = strstr(headerLine, " size=");
  if (!at || text || length > 0) return;
  int64_t size = 0;
  // Digits are taken only while the value is below 2^40, which keeps the sum far from overflowing
  // whatever the header says.
  for (const char *p = at + 6; *p >= '0' && *p <= '9' && size < (int64_t{1} << 40); p++)
    size = size * 10 + (*p - '0');
  // A blank before each LF, the header and the name line; beyond it the block grows by a
  // quarter at a time.
  int64_t want = size + size / 16 + 600;
  // For size=16000 the request is 16000 + 1000 + 600 = 17600 bytes. A refusal here is no error:
  // the block then grows as lines arrive.
  if (size <= 0 || want > static_cast<int64_t>(SIZE_MAX / 2)) return;
  if (textBufferLimit > 0 && want > textBufferLimit) return;
  char *buffer = static_cast<char *>(malloc(static_cast<size_t>(want)));
  if (!buffer) return;
  buffer[0] = '\0';
  text = buffer;
  ownsText = 1;
  capacity = want;
  sizedFromFile = 1;
}

int TextBlock::addText(const char *add, int lineMode, int64_t len) {
  if (!add) add = "";
  // The length is measured only while the block is open; otherwise addParts refuses the call
  // before it looks at the length.
  if (len < 0 && addingOpen) len = static_cast<int64_t>(strlen(add));
  return addParts(add, len, nullptr, 0, lineMode);
}

int TextBlock::addParts(const char *head, int64_t headLength, const char *tail, int64_t tailLength,
                        int lineMode) {
  if (!addingOpen) {
    logError(0, "add on non-open textblock");
    return 9;
  }
  int64_t len = headLength + tailLength;
  // Once growing has failed, nothing is allocated any more. A text is taken only if it fits with
  // its blank, LF and NUL.
  if (growFailed) {
    // Only what fits: the cut line and the closing line, which the room behind the text holds.
    if (length + len + 3 > capacity) return 9;
  } else if (capacity == 0 || length + len > capacity - kGrowReserve) {
    // The increment is close to the whole new size, not an amount on top of the old one. The first
    // 20 bytes ask for 20 + 10 + 4096 = 4126; with a capacity of 8192, 100 more bytes ask for 100
    // + 10 + 16384 = 16494.
    int64_t increment = capacity == 0            ? 4096
                        : sizedFromFile          ? capacity * 5 / 4
                        : capacity >= 300000000 ? capacity * 15 / 10
                                                : capacity * 20 / 10;
    // The text of this call is not added. Growth starts while up to kGrowReserve bytes are still
    // free, so short closing lines can follow.
    if (grow(len + 10 + increment)) {
      growFailed = 1;
      return 9;
    }
  }
  // Room for the text, a blank, an LF and the terminator.
  if (length + len + 3 > capacity) {
    logError(2, "internal #79272301");
    return 9;
  }
  if (headLength > 0) memcpy(text + length, head, static_cast<size_t>(headLength));
  if (tailLength > 0) memcpy(text + length + headLength, tail, static_cast<size_t>(tailLength));
  // The line as added, read where it now stands.
  const char *add = text + length;
  length += len;
  bool endedWithLf = len > 0 && add[len - 1] == '\n';
  bool lineEndDone = false;
  // Line mode turns "ab" and "ab\n" both into "ab \n": a final LF is overwritten by the blank and
  // written anew behind it. "ab \n" stays as it is, and "ab " gets just the LF below. An empty
  // text in an empty block becomes a lone LF without a blank.
  if (lineMode) {
    int64_t end = len;
    while (end > 0 && add[end - 1] == '\n') end--;
    bool blankBeforeEnd = end > 0 && add[end - 1] == ' ';
    if (!blankBeforeEnd && length > 0) {
      if (endedWithLf)
        text[length - 1] = ' ';
      else
        text[length++] = ' ';
      text[length++] = '\n';
      lineEndDone = true;
    }
  }
  if (!lineEndDone && !endedWithLf) text[length++] = '\n';
  text[length] = '\0';
  lineCount++;
  return 0;
}

// Cuts the buffer to the text plus ten bytes, builds the index and, if the header gave no time and
// size, asks the file system for them.
int TextBlock::close() {
  if (!addingOpen) {
    logError(0, "close on closed text block");
    return 9;
  }
  addingOpen = 0;
  // After a failed allocation, a shrinking copy is a risk not worth the memory.
  if (!outOfMemoryFlag && text && capacity != length + 10) grow(length + 10);
  uint8_t stamped = 0;
  // The index must come after the last grow, because it stores pointers into the buffer and a
  // resize may move it. If the shrinking failed, the larger buffer is still valid and is indexed
  // as it is.
  if (buildLineIndex(&stamped)) return 9;
  if (!stamped && !clipText) {
    if (traceMode && name && strstr(name.get(), "\\\\")) {
      size_t n = strlen(name.get());
      logMessage("[note] readfs: %s", n > 40 ? name.get() + n - 40 : name.get());
    }
    stampFromFile();
  }
  return 0;
}

// Takes the format from the store, so a block made without a store has to use the overload with an
// explicit format.
int TextBlock::buildLineIndex(uint8_t *stamped) {
  LineFormat format;
  format.prefix = store->prefixText();
  format.prefixLength = store->prefixLength();
  format.sameLine = store->sameLinePrefix != 0;
  format.colourText = store->colourText != 0;
  return buildLineIndex(format, stamped, false);
}

// Works in two passes: the first splits the text at its LFs, the second reads the header lines and
// completes the flags. It writes into the text, so a second run finds lines only after
// openForAdding has put the LFs back. The text needs a NUL at text[length].
int TextBlock::buildLineIndex(const LineFormat &format, uint8_t *stamped, bool quiet) {
  if (stamped) *stamped = 0;
  int64_t lfCount = countByte(text, length, '\n');
  lines.reset();
  lineFlags.reset();
  lineCount = 0;
  lineCapacity = 0;
  // Keeps the slot count below, the LFs plus ten, within an int32_t.
  if (lfCount > INT32_MAX - 11) {
    if (!quiet) logError(2, "internal #79292309");
    return 9;
  }
  int32_t slots = static_cast<int32_t>(lfCount) + 10;
  // The trailing parentheses zero both arrays. Without a prefix the flags are not filled in later,
  // and readers then see 0.
  lines.reset(new (std::nothrow) char *[slots]());
  lineFlags.reset(new (std::nothrow) uint32_t[slots]());
  if (!lines || !lineFlags) {
    lines.reset();
    lineFlags.reset();
    if (quiet) return 9;
    return reportOutOfMemory(31022, static_cast<int64_t>(slots) * (sizeof(char *) + 4)) + 9;
  }
  lineCapacity = slots;
  colourText = format.colourText ? 1 : 0;

  // In colour text every text line is followed by its attribute line, which stays unindexed.
  int32_t firstTextPart = colourText && length > 0 && isInterleavedAttributesHeader(text) ? 1 : 0;
  int32_t count = 0;
  int32_t part = 0;
  bool textLineWaiting = false;
  // Counts each line of the text in part but stores only text lines. In colour text with an
  // attributes header at the front, parts 1, 3 and 5 are stored and 0, 2 and 4 passed over;
  // without that header it is the other way round.
  auto record = [&](char *start) {
    if (!colourText) {
      lines[count++] = start;
    } else if (part >= firstTextPart && (part - firstTextPart) % 2 == 0) {
      lines[count++] = start;
      textLineWaiting = true;
    } else {
      textLineWaiting = false;
    }
    part++;
  };
  int64_t start = 0;
  int32_t prefixLength = format.prefixLength;
  // The class signatures come with the split where a file has them (a store with a prefix);
  // colour text keeps them for the text lines only, in the pass below.
  const uint32_t *classBits = prefixLength > 0 && !colourText ? codePageClasses.classBits : nullptr;
  if (classBits) {
    const unsigned char *p = reinterpret_cast<unsigned char *>(text);
    static const uint8_t kEnds[4] = {'\n', 0, '\n', 0};
    for (int64_t i = 0; i < length;) {
      int64_t j = i + firstOfFour(text + i, length - i, kEnds);
      uint32_t sig = classesOf(p + i, j - i, classBits);
      // The signature of a line ends at a NUL in it, as the line itself does for its readers.
      while (j < length && p[j] != '\n') j++;
      // The rest has no LF; it is handled after the loop, where its signature is worked out anew.
      if (j == length) break;
      text[j] = '\0';
      // The flag must be stored before record runs, since record moves count on to the next line.
      lineFlags[count] = sig;
      record(text + start);
      start = i = j + 1;
    }
  } else {
    for (int64_t i = 0; i < length; i++) {
      if (text[i] != '\n') continue;
      text[i] = '\0';
      record(text + start);
      start = i + 1;
    }
  }
  bool badEnding = false;
  // A last line without an LF is still a line and ends at the NUL behind the text. In colour text
  // it is left out and reported as a wrong ending.
  if (start < length) {
    if (colourText) {
      badEnding = true;
    } else {
      if (classBits) lineFlags[count] = charClassSignature(text + start);
      record(text + start);
    }
  }
  // A text line without its attribute line would let the painter read behind the buffer.
  if (colourText && textLineWaiting) {
    count--;
    badEnding = true;
  }
  if (badEnding && !quiet) logMessage("[info] wrong color text ending");
  lineCount = count;

  // Without a prefix no line can be a file header, so the block keeps the name, time and size it
  // had.
  if (prefixLength <= 0) return 0;
  const char *prefix = format.prefix;
  bool sameLine = format.sameLine;
  bool timeFound = false;
  bool sizeFound = false;
  uint8_t family = 0;
  for (int32_t j = 0; j < count; j++) {
    char *line = lines[j];
    // Comparing the first character spares most lines the call of strncmp.
    bool header = line[0] == prefix[0] && strncmp(line, prefix, static_cast<size_t>(prefixLength)) == 0;
    if (header) {
      int64_t value = 0;
      // The numbers are read in any case but blanked only in a buffer the block owns.
      if (takeHeaderNumber(line, "mtime=", ownsText != 0, &value)) {
        mtime = value;
        // A time of 0 is stored but does not count as found, so close then takes the time from the
        // file itself.
        if (value > 0) timeFound = true;
      }
      // A negative size is no size: it comes only from a damaged header.
      if (takeHeaderNumber(line, "size=", ownsText != 0, &value) && value >= 0) {
        size = value;
        lastSeenSize = value;
        sizeFound = true;
      }
      // The type is judged from the name and the first content line, so a header too near the end
      // of the text sets neither name nor family.
      if (j + 2 < count) {
        const char *fileName = sameLine ? line + prefixLength : lines[j + 1];
        const char *firstContent = sameLine ? lines[j + 1] : lines[j + 2];
        // When the name stands on the header line, the blanks that replaced time and size now
        // trail it; they are cut off here.
        size_t n = strlen(fileName);
        while (n > 0 && fileName[n - 1] == ' ') n--;
        std::unique_ptr<char[]> trimmed(new (std::nothrow) char[n + 1]);
        if (!trimmed) return quiet ? 9 : reportOutOfMemory(31023, static_cast<int64_t>(n + 1)) + 9;
        memcpy(trimmed.get(), fileName, n);
        trimmed[n] = '\0';
        // The family stays in force until a later header sets another, so the lines of a section
        // share it. Lines ahead of the first header get 0.
        family = detectFileType(trimmed.get(), firstContent);
        // Only a block without a name takes one from its header; a name set before is kept. The
        // move comes last because the type check above still reads the trimmed copy.
        if (!name) name = std::move(trimmed);
      }
    }
    // A header line may have lost its time and size to blanks.
    if (!classBits || header) lineFlags[j] = charClassSignature(line);
    lineFlags[j] |= family;
  }
  if (stamped) *stamped = timeFound && sizeFound ? 1 : 0;
  return 0;
}

// The block must be open for adding, as the lines go in through addText. With two or more lines
// nothing is done; otherwise a text of nothing but white space is dropped first, so that the
// prefix comes first.
int TextBlock::headerLine() {
  if (lineCount >= 2) return 0;
  if (!text || isBlankText(text, length)) {
    length = 0;
    lineCount = 0;
    if (text) text[0] = '\0';
  }
  int rc = addText(store->prefixText(), 1);
  if (rc == 0) rc = addText(name ? name.get() : "// tmp", 1);
  if (rc == 0) rc = addText(" ", 1);
  return rc;
}

// When it returns 1, the time and sizes the block had are unchanged.
int TextBlock::stampFromFile() {
  if (!name) return 1;
  uint8_t isDir = 0, readable = 0, writable = 0;
  int64_t fileTime = 0, fileSize = 0;
  if (getFileStat(name.get(), &isDir, &readable, &writable, &fileTime, &fileSize) != 0) return 1;
  mtime = fileTime;
  size = fileSize;
  lastSeenSize = fileSize;
  return 0;
}

// The text is taken over even on failure, so the caller must not free it after any return.
// fileName must not be the block's own name, because reset(0) frees that before it is copied.
int TextBlock::loadFileText(const char *fileName, char *wholeText, int64_t textLength,
                            int64_t textCapacity) {
  if (!wholeText || strncmp(wholeText, ":file:", 6) != 0) {
    logError(0, "wrong text format while loading");
    free(wholeText);
    return 9;
  }
  // Counts the LFs without a CR in front, each of which needs one more byte for its blank.
  // "a\nb\r\n" has one and ends as "a \nb \n": the first blank is inserted, the second replaces
  // the CR.
  int64_t bareLfs = 0;
  for (int64_t i = 1; i < textLength; i++)
    if (wholeText[i] == '\n' && wholeText[i - 1] != '\r') bareLfs++;
  char *buffer = wholeText;
  int64_t bufferLength = textLength;
  // A copy makes room for the blanks, or for the terminator the caller left no room for.
  if (bareLfs > 0 || textCapacity <= textLength) {
    int64_t wanted = bareLfs + (textCapacity > textLength ? textCapacity : textLength + 1) + 10;
    // On 32 bits the size can pass what an allocation can be asked for.
    buffer = static_cast<uint64_t>(wanted) <= SIZE_MAX
                 ? static_cast<char *>(malloc(static_cast<size_t>(wanted)))
                 : nullptr;
    if (!buffer) {
      logError(0, "out of mem while loading (%lld)", static_cast<long long>(wanted));
      free(wholeText);
      return 9;
    }
    int64_t at = 0;
    for (int64_t i = 0; i < textLength; i++) {
      if (wholeText[i] == '\n' && i > 0 && wholeText[i - 1] != '\r') buffer[at++] = ' ';
      buffer[at++] = wholeText[i];
    }
    free(wholeText);
    bufferLength = at;
    textCapacity = wanted;
  }
  buffer[bufferLength] = '\0';

  // The reset has to come before the name and the text are set, since level 0 drops both.
  reset(0);
  if (setFileName(fileName)) {
    free(buffer);
    return 9;
  }
  text = buffer;
  ownsText = 1;
  length = bufferLength;
  capacity = textCapacity;
  // A CR before an LF becomes the blank that ends a stored line; a CR elsewhere becomes a blank as
  // well.
  for (int64_t i = 0; i < length; i++)
    if (text[i] == '\r') text[i] = ' ';
  return buildLineIndex(nullptr);
}

// Reads the file, then builds a text of header line, name line, content and an empty line, and
// hands it to loadFileText, which owns it from then on.
int TextBlock::loadFile(const char *fileName) {
  uint8_t isDir = 0, readable = 0, writable = 0;
  int64_t fileTime = 0, fileSize = 0;
  if (getFileStat(fileName, &isDir, &readable, &writable, &fileTime, &fileSize) != 0 || isDir) {
    logError(0, "cannot read: %s", fileName);
    return 9;
  }
  if (fileSize < 0 || static_cast<uint64_t>(fileSize) > SIZE_MAX / 3)
    return reportOutOfMemory(31027, fileSize) + 9;
  FILE *file = fopen(fileName, "rb");
  if (!file) {
    logError(0, "cannot read: %s", fileName);
    return 9;
  }
  std::unique_ptr<char[]> content(new (std::nothrow) char[static_cast<size_t>(fileSize) + 1]);
  if (!content) {
    fclose(file);
    return reportOutOfMemory(31024, fileSize + 1) + 9;
  }
  int64_t got = 0;
  while (got < fileSize) {
    size_t n = fread(content.get() + got, 1, static_cast<size_t>(fileSize - got), file);
    // A file that ends early is no error: the header below announces the bytes really read, not
    // the size from the status.
    if (n == 0) break;
    got += static_cast<int64_t>(n);
  }
  fclose(file);

  char header[250];
  char attributes[100];
  int attributesLength = snprintf(attributes, sizeof attributes, " mtime=%lld size=%lld",
                                  static_cast<long long>(fileTime),
                                  static_cast<long long>(got));
  // Fills the header line to 78 characters, 6 of them for ":file:". Attributes of 27 characters
  // get 45 blanks: 6 + 45 + 27 = 78. Longer attributes get no padding.
  int padding = 78 - 6 - attributesLength;
  if (padding < 0) padding = 0;
  int headerLength =
      snprintf(header, sizeof header, ":file:%*s%s", padding, "", attributes);

  // Every line leaves here ending in CR LF, which loadFileText turns into the store's
  // blank-and-LF form without another copy.
  int64_t nameLength = static_cast<int64_t>(strlen(fileName));
  // An upper bound for what the copying below adds, so that it can write without checking for
  // room. Three bytes are charged at a line start, whether or not a quote is needed, and two for
  // each cut of a long line.
  int64_t extra = 0;
  int64_t column = 0;
  for (int64_t i = 0; i < got; i++) {
    if (column == 0) extra += 3;  // quote, CR LF
    if (content[i] == '\n') {
      column = 0;
    } else if (++column == kLoadLineMax) {
      column = 0;
      extra += 2;
    }
  }
  int64_t wanted = headerLength + 2 + nameLength + 2 + got + extra + 4 + 10;
  // Short lines make this up to four times the file size, which passes SIZE_MAX on 32 bits.
  if (static_cast<uint64_t>(wanted) > SIZE_MAX) return reportOutOfMemory(31025, wanted) + 9;
  char *whole = static_cast<char *>(malloc(static_cast<size_t>(wanted)));
  if (!whole) return reportOutOfMemory(31025, wanted) + 9;
  int64_t at = 0;
  memcpy(whole, header, static_cast<size_t>(headerLength));
  at += headerLength;
  whole[at++] = '\r';
  whole[at++] = '\n';
  memcpy(whole + at, fileName, static_cast<size_t>(nameLength));
  at += nameLength;
  whole[at++] = '\r';
  whole[at++] = '\n';
  int64_t i = 0;
  while (i < got) {
    int64_t lineEnd = i;
    while (lineEnd < got && content[lineEnd] != '\n') lineEnd++;
    int64_t textEnd = lineEnd;
    // Drops the CR of a CR LF ending, as a CR LF is written behind each line anyway.
    if (textEnd > i && content[textEnd - 1] == '\r') textEnd--;
    // A content line ":file: x" is stored as "':file: x", so the index does not take it for the
    // start of another file.
    if (needsQuote(content.get() + i, textEnd - i)) whole[at++] = '\'';
    int64_t pieceLength = 0;
    for (int64_t k = i; k < textEnd; k++) {
      char c = content[k];
      // A NUL would end the line early for its readers, so it is replaced by a dot, as is 0x1A.
      whole[at++] = c == '\0' || c == 0x1A ? '.' : c;
      // Cuts only when more text follows: a line of 4086 characters stays whole, one of 4087
      // becomes lines of 4086 and 1.
      if (++pieceLength == kLoadLineMax && k + 1 < textEnd) {
        whole[at++] = '\r';
        whole[at++] = '\n';
        pieceLength = 0;
      }
    }
    whole[at++] = '\r';
    whole[at++] = '\n';
    i = lineEnd + 1;
  }
  whole[at++] = '\r';
  whole[at++] = '\n';
  whole[at] = '\0';
  return loadFileText(fileName, whole, at, wanted);
}

// An existing text must still have its LFs, as openForAdding leaves it, because the index splits
// at LFs alone. An empty block gets the note as its only line.
int TextBlock::refresh() {
  if (!text || length == 0) {
    static const char kFailed[] = "[failed to reload]";
    freeText();
    if (grow(sizeof kFailed + 10)) return 9;
    memcpy(text, kFailed, sizeof kFailed);
    // The array size counts the NUL, the text length does not: 19 bytes are copied and the length
    // is 18.
    length = sizeof kFailed - 1;
  }
  addingOpen = 0;
  stampFromFile();
  return buildLineIndex(nullptr);
}

int TextBlock::setFileName(const char *fileName) {
  if (!fileName) {
    name.reset();
    return 0;
  }
  size_t n = strlen(fileName);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[n + 1]);
  // The old name is replaced only after the copy exists, so it survives a lack of memory, and the
  // block's own name may be passed in.
  if (!copy) return reportOutOfMemory(31026, static_cast<int64_t>(n + 1)) + 9;
  memcpy(copy.get(), fileName, n + 1);
  name = std::move(copy);
  return 0;
}

// The pointer leads into the block's buffer and is good only until the text is reopened, reset or
// moved.
const char *TextBlock::line(int32_t index) const {
  if (addingOpen || !lines || index < 0 || index >= lineCount) return kNullLine;
  return lines[index];
}

const char *TextBlock::lineWithClasses(int32_t index, uint32_t *flags) const {
  if (addingOpen || !lines || index < 0 || index >= lineCount) {
    if (flags) *flags = 0;
    return kNullClassLine;
  }
  if (flags) *flags = lineFlags[index];
  return lines[index];
}

const uint32_t *TextBlock::lineFlagsRead(int32_t index) const {
  if (addingOpen || !lineFlags || index < 0 || index >= lineCount) return &spareFlags[0];
  return &lineFlags[index];
}

uint32_t *TextBlock::lineFlagsWrite(int32_t index) {
  // Writes out of range go to a different spare word than reads, so a stray write does not show up
  // in a later read out of range.
  if (addingOpen || !lineFlags || index < 0 || index >= lineCount) return &spareFlags[1];
  return &lineFlags[index];
}

// Only the exact start of a line matches; an address within a line gives -1 although it lies in
// the buffer. The search goes through the lines one by one.
int32_t TextBlock::lineOfAddress(const char *address) const {
  if (!text || !lines || addressBelow(address, text) || !addressBelow(address, text + length))
    return -1;
  for (int32_t j = 0; j < lineCount; j++)
    if (lines[j] == address) return firstLine + j;
  if (traceMode) logMessage("optim.2 tmis");
  return -1;
}

bool TextBlock::carriesPrefix(int32_t index) const {
  int32_t n = store->prefixLength();
  if (n <= 0 || addingOpen || !lines || index < 0 || index >= lineCount) return false;
  return strncmp(lines[index], store->prefixText(), static_cast<size_t>(n)) == 0;
}

// The header is the block's first line or, failing that, the second. With firstLine 40 the result
// is 40 or 41. The second line is taken even without a prefix; that is only logged, and only if a
// name is given.
int32_t TextBlock::headerLineNumber(const char *nameForMessages) const {
  if (!store->prefixMode) return 0;
  if (carriesPrefix(0)) return firstLine;
  if (nameForMessages && !carriesPrefix(1))
    logMessage("[blue] no prefix on %s", nameForMessages);
  return firstLine + 1;
}

int32_t TextBlock::nameLineNumber(const char *nameForMessages) const {
  if (!store->prefixMode) return 0;
  int32_t header = 0;
  if (!carriesPrefix(0)) {
    header = 1;
    if (nameForMessages && !carriesPrefix(1))
      logMessage("[blue] no prefix on %s ll=%ld", nameForMessages, static_cast<long>(firstLine));
  }
  // With firstLine 40 and the header on the first line the name is on 41, or on 42 with one line
  // ahead of the header. If the name shares the header line, or no line follows it, the header's
  // own number is returned.
  if (store->sameLinePrefix || header + 1 >= lineCount) return firstLine + header;
  return firstLine + header + 1;
}

int TextBlock::editorState() const {
  if (!editorBuffer) return 0;
  return editorBuffer->unsavedChanges ? 2 : 1;
}

// Takes a reference of its own, which detachEditor or the destructor gives back. The block should
// have no buffer attached yet, as the old pointer is overwritten without an unlock.
int TextBlock::attachEditor(EditorBuffer *buffer) {
  buffer->lock();
  buffer->block = this;
  editorBuffer = buffer;
  return 0;
}

// Both pointers must agree before anything is changed; after a return of 9 block and buffer are as
// they were.
int TextBlock::detachEditor(EditorBuffer *buffer) {
  if (buffer->block != this) {
    logError(2, "int. #215301148 %p/%p", static_cast<void *>(buffer->block),
             static_cast<void *>(this));
    return 9;
  }
  if (editorBuffer != buffer) {
    logError(2, "int. #215301149 %p/%p", static_cast<void *>(editorBuffer),
             static_cast<void *>(buffer));
    return 9;
  }
  // Other holders are logged but do not stop the detaching; the buffer then lives on until their
  // last unlock.
  if (buffer->lockCount != 1) logError(2, "int. #215301150 %d", buffer->lockCount);
  buffer->block = nullptr;
  editorBuffer = nullptr;
  buffer->unlock();
  return 0;
}

TextBlock *makeClosedBlock(char *text, int64_t length, int64_t capacity, const char *prefix,
                           uint8_t *stamped) {
  *stamped = 0;
  // The block has no store yet. Until the caller sets one, methods that ask the store for its
  // prefix must not be called.
  std::unique_ptr<TextBlock> block(new (std::nothrow) TextBlock(nullptr));
  if (!block || !text || capacity < length + 1) {
    free(text);
    return nullptr;
  }
  // As close leaves a block: the buffer holds the text and ten bytes more.
  if (capacity != length + 10) {
    // The buffer is resized before the index is built, since the index points into it. A failed
    // realloc leaves the old buffer, which is freed here because the block does not own it yet.
    char *cut = static_cast<char *>(realloc(text, static_cast<size_t>(length + 10)));
    if (!cut) {
      free(text);
      return nullptr;
    }
    text = cut;
    capacity = length + 10;
  }
  text[length] = '\0';
  block->text = text;
  block->ownsText = 1;
  block->length = length;
  block->capacity = capacity;
  block->sizedFromFile = 1;
  LineFormat format;
  format.prefix = prefix;
  format.prefixLength = static_cast<int32_t>(strlen(prefix));
  // On failure the unique_ptr deletes the block, and its destructor frees the text it now owns.
  if (block->buildLineIndex(format, stamped, true)) return nullptr;
  return block.release();
}
