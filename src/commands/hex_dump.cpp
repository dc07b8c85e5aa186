/*
 * Turns bytes into dump rows, either from one file or memory block or from two blocks side by
 * side. hexdumpFile pulls row-sized pieces through Source and lets dumpRow format them by
 * dumpMode, while compareDump lays out its rows itself. Rows with fixed columns are built in the
 * global sharedLine and sharedAttrs, so each Row has to be emitted before the next one is
 * constructed. Output goes to the command chain when it collects text, otherwise to the console.
 */
#include "commands/hex_dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/chunked_io.h"
#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/text_filter.h"

uint8_t wideDump = 0;
int32_t dumpMode = 0;
int64_t dumpStart = 0;
int64_t dumpLength = 0;
uint8_t dumpMarkLineEnds = 0;
int32_t dumpCommaFlags = 0;
int32_t dumpBytesPerRow = 0;
uint8_t compareOneSide = 0;

namespace {

const char kHex[] = "0123456789ABCDEF";

// Plain ASCII only: bytes from 127 up show as a dot, whatever the code page.
bool printable(uint8_t c) { return c >= 32 && c < 127; }

// A row of text with attributes, as the dump commands build it in the shared line.
class Row {
 public:
  // Overwrites the shared line at once. The width plus a closing zero must fit both shared
  // buffers; the widest row here is 118.
  explicit Row(int width) : width_(width) {
    memset(sharedLine, ' ', (size_t)width);
    sharedLine[width] = 0;
    memset(sharedAttrs, ' ', (size_t)width);
    sharedAttrs[width] = 0;
  }
  void put(int column, char c, char attr = ' ') {
    // Columns outside the row are dropped, so callers need no check of their own, and text too
    // long for the row is cut at its right edge.
    if (column < 0 || column >= width_) return;
    sharedLine[column] = c;
    sharedAttrs[column] = attr;
  }
  void hex(int column, uint8_t byte, char attr = ' ') {
    put(column, kHex[byte >> 4], attr);
    put(column + 1, kHex[byte & 15], attr);
  }
  void text(int column, const char *s) {
    for (int i = 0; s[i]; i++) put(column + i, s[i]);
  }
  // Ends the row at the column.
  void cut(int column) {
    if (column < 0 || column > width_) return;
    sharedLine[column] = 0;
    sharedAttrs[column] = 0;
  }

 private:
  int width_;
};

void emitRow() {
  if (commandChain.collectText) commandChain.addText(sharedLine, sharedAttrs, 0);
  else printAttributed(sharedLine, sharedAttrs, 1);
}

void emitText(const std::string &text) {
  std::string row = text.size() > 4096 ? text.substr(0, 4096) : text;
  // Printed through "%s", because dumped text may hold percent signs. The row brings its own line
  // end.
  if (commandChain.collectText) commandChain.addText(row.c_str(), "", 1);
  else printOut("%s", row.c_str());
}

// Mode 0: ">" hex groups "<" text offset, at fixed columns.
void hexTextRow(const uint8_t *bytes, int n, int64_t offset) {
  // Sixteen bytes take 32 digits and 3 gaps from column 2, so '<' lands on 37, the text on 39 to
  // 54 and the offset on 56. A wide row has '<' on 73 and its text on 75 to 106.
  const int textColumn = wideDump ? 75 : 39, offsetColumn = wideDump ? 108 : 56;
  Row row(offsetColumn + 8);
  row.put(1, '>', 'i');
  int column = 2;
  for (int i = 0; i < n; i++) {
    if (i && i % 4 == 0) column++;
    bool lineEnd = dumpMarkLineEnds && (bytes[i] == '\r' || bytes[i] == '\n');
    row.hex(column, bytes[i], lineEnd ? 'e' : ' ');
    column += 2;
    char attr = lineEnd ? 'e' : printable(bytes[i]) ? 'i' : ' ';
    row.put(textColumn + i, printable(bytes[i]) ? (char)bytes[i] : '.', attr);
  }
  // The bracket follows the last digit, so a short row closes early: 5 bytes put it on column 13,
  // while text and offset keep their columns.
  row.put(column, '<', 'i');
  char digits[44];
  row.text(offsetColumn, numToHexText64(offset, 8, digits));
  emitRow();
}

std::string listRow(const uint8_t *bytes, int n, bool lastRow) {
  std::string row;
  char item[16];
  for (int i = 0; i < n; i++) {
    if (dumpMode == 2) snprintf(item, sizeof item, "0x%02X,", bytes[i]);
    else snprintf(item, sizeof item, "%u,", bytes[i]);
    row += item;
  }
  // The bytes 10 and 255 give "0x0A,0xFF," in mode 2 and "10,255," in mode 3. Bit 1 drops the
  // final comma of each row, bit 0 just that of the last row.
  if (!row.empty() && ((dumpCommaFlags & 2) || (lastRow && (dumpCommaFlags & 1)))) row.pop_back();
  return row + "\n";
}

std::string textRow(const uint8_t *bytes, int n) {
  std::string row;
  for (int i = 0; i < n; i++) {
    uint8_t c = bytes[i];
    // A zero byte gives up the rest of this row: at index 4 of 16 the note says 12 bytes. The next
    // row starts afresh.
    if (c == 0) {
      char note[60];
      snprintf(note, sizeof note, " [binary, skipping %u bytes]\n", (unsigned)(n - i));
      return row + note;
    }
    // Other control characters are left out. No line end is added, so the breaks are those of the
    // data itself.
    if (c >= 32 || c == '\t' || c == '\n' || c == '\r') row += (char)c;
  }
  return row;
}

void dumpRow(const uint8_t *bytes, int n, int64_t offset, bool lastRow) {
  switch (dumpMode) {
    case 0: hexTextRow(bytes, n, offset); break;
    case 1: {
      std::string row;
      for (int i = 0; i < n; i++) {
        row += kHex[bytes[i] >> 4];
        row += kHex[bytes[i] & 15];
      }
      emitText(row + "\n");
      break;
    }
    case 2:
    case 3: emitText(listRow(bytes, n, lastRow)); break;
    case 4: emitText(textRow(bytes, n)); break;
    default: break;
  }
}

// The next block of up to size bytes: from the file or the memory block; 0 at the end.
struct Source {
  FILE *file = nullptr;
  const uint8_t *block = nullptr;
  int64_t blockLength = 0;
  int64_t position = 0;
  int64_t end = -1;  // -1: none

  int read(uint8_t *buffer, int size) {
    // The request is cut to what lies before end: at position 40 with end 48, a row of 16 asks for
    // 8 bytes.
    int64_t want = size;
    if (end >= 0) want = end - position < want ? end - position : want;
    if (want <= 0) return 0;
    int64_t got = 0;
    if (file) {
      got = (int64_t)freadChunked(buffer, 1, (size_t)want, file);
    } else if (position < blockLength) {
      got = blockLength - position < want ? blockLength - position : want;
      memcpy(buffer, block + position, (size_t)got);
    }
    position += got;
    return (int)got;
  }
};

}  // namespace

// A given block takes precedence, and the name then serves only for the header and the messages.
int hexdumpFile(const char *name, const uint8_t *block, int64_t length) {
  Source source;
  if (!block) {
    source.file = fsOpen(name, "rb");
    if (!source.file) {
      printWarning("%s : cannot read - skipping\n", name);
      return 1;
    }
  } else {
    source.block = block;
    source.blockLength = length;
  }
  if (!toolSettings.noFile) {
    if (commandChain.collectText) {
      std::string header = std::string(":file ") + name;
      commandChain.addText(header.c_str(), std::string(header.size(), 'f').c_str(), 0);
    } else {
      setTextColor(colorCodes.file);
      printOut("%s :\n", name);
      setTextColor(-1);
    }
  }
  if (dumpStart != 0) {
    // For a block, a start equal to its length is accepted and gives no rows. A start beyond it or
    // below 0 is refused.
    if (source.file ? myfseek(source.file, dumpStart) != 0
                    : (dumpStart < 0 || dumpStart > source.blockLength)) {
      if (source.file) fclose(source.file);
      printWarning("%s : cannot seek - skipping\n", name);
      return 1;
    }
    // Reading and the printed offsets both continue from here, so rows show their place in the
    // whole file.
    source.position = dumpStart;
  }
  int rowSize = wideDump ? 32 : 16;
  // Mode 0 keeps its default row size because its columns are fixed.
  if (dumpMode >= 1 && dumpMode <= 4 && dumpBytesPerRow > 0) rowSize = dumpBytesPerRow;
  // The end is an absolute offset: start 16 and length 32 give 48. Without a length it stays -1
  // and the data runs to its end.
  if (dumpLength > 0) source.end = dumpStart + dumpLength;
  if (toolSettings.verbose) {
    char a[44], b[44], c[44];
    printOut("dump from %s ", numToDecText64(dumpStart, 1, a));
    printOut("to %s ", numToDecText64(source.end < 0 ? 0 : source.end, 1, b));
    printOut("a total of %s bytes\n", numToDecText64(dumpLength, 1, c));
  }
  // One block ahead, so that the last row is known as such.
  std::string current((size_t)rowSize, '\0'), next((size_t)rowSize, '\0');
  int64_t offset = source.position;
  // With 40 bytes in rows of 16 the reads give 16, 16, 8 and 0. The row of 8 is dumped after the
  // read of 0, and so with lastRow set. Swapping the strings saves copying the block.
  int n = source.read((uint8_t *)&current[0], rowSize);
  while (n > 0) {
    int m = source.read((uint8_t *)&next[0], rowSize);
    dumpRow((const uint8_t *)current.data(), n, offset, m == 0);
    offset += n;
    current.swap(next);
    n = m;
  }
  if (source.file) fclose(source.file);
  return 0;
}

int compareDump(const uint8_t *a, const uint8_t *b, int64_t length, int64_t displayOffset) {
  const int perRow = wideDump ? 16 : 8;
  // Eight bytes take 16 digits and one gap, columns 1 to 17, so '<' is on 18. The texts stand at
  // 20 and 29, next to each other, and the second hex part runs from 39 to 55.
  const int hexA = 1, closeA = wideDump ? 36 : 18, textA = wideDump ? 38 : 20;
  const int textB = wideDump ? 55 : 29, openB = wideDump ? 72 : 38, hexB = openB + 1;
  const int closeB = wideDump ? 108 : 56, offsetColumn = wideDump ? 110 : 58;
  for (int64_t start = 0; start < length; start += perRow) {
    int n = length - start < perRow ? (int)(length - start) : perRow;
    // With one side shown, the offset moves up to where the second text would start.
    const int rowOffsetColumn = compareOneSide ? textB : offsetColumn;
    Row row(rowOffsetColumn + 8);
    row.put(0, '>', 'i');
    row.put(closeA, '<', 'i');
    if (!compareOneSide) {
      row.put(openB, '>', 'i');
      row.put(closeB, '<', 'i');
    }
    for (int i = 0; i < n; i++) {
      // The second block is read even when only the first is shown, since it decides the marks.
      // Both must hold length bytes.
      uint8_t x = a[start + i], y = b[start + i];
      char attr = x != y ? 'e' : ' ';
      // One extra column after every four bytes: byte 5 starts at 2 * 5 + 1 = 11.
      int hexColumn = 2 * i + i / 4;
      row.hex(hexA + hexColumn, x, attr);
      row.put(textA + i, printable(x) ? (char)x : '.', x != y ? 'e' : printable(x) ? 'i' : ' ');
      if (compareOneSide) continue;
      row.hex(hexB + hexColumn, y, attr);
      row.put(textB + i, printable(y) ? (char)y : '.', x != y ? 'e' : printable(y) ? 'i' : ' ');
    }
    char digits[44];
    row.text(rowOffsetColumn, numToHexText64(displayOffset + start, 8, digits));
    emitRow();
  }
  return 0;
}
