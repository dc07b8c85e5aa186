/*
 * Reads zip archives in two independent ways. scanZipLocalHeaders goes forward from the first
 * byte, passes what it reads through the digest and the byte total, and either fills the list or
 * checks entries against it. readZipDirectory searches backwards for the end record, jumps to the
 * central directory and only fills the list. Both turn entry names into backslash form first, so
 * that names from either way compare alike.
 */
#include "commands/zip_reader.h"

#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/tool_totals.h"
#include "base/tool_settings.h"
#include "commands/freeze_messages.h"
#include "files/archive_entry.h"
#include "files/file_list.h"

namespace {

const uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndRecord = 0x06054b50;
// The piece buffer also takes entry names, so it must stay at least kMaxName long.
const size_t kPiece = 100090;
const size_t kMaxName = 4096;

bool outdatedHintGiven = false, mismatchHintGiven = false;

std::string zipName(const char *bytes, size_t length) {
  std::string s(bytes, length);
  for (char &c : s)
    if (c == '/') c = '\\';
  return s;
}

// Reads count bytes into the buffer, the digest and the byte total; the bytes read.
size_t readInto(FILE *f, ZMTMD5 *md5, uint8_t *buffer, size_t count) {
  size_t got = fread(buffer, 1, count, f);
  if (md5) md5->update(buffer, got);
  toolBytesTotal += (int64_t)got;
  return got;
}

// Reads past count bytes, in pieces, into the digest; false when the file ends first.
bool skipInto(FILE *f, ZMTMD5 *md5, uint64_t count, uint8_t *piece) {
  // A count of 250000 is read as 100090, 100090 and 49820 bytes, so one fixed buffer serves
  // entries of any size.
  while (count > 0) {
    size_t want = count < kPiece ? (size_t)count : kPiece;
    size_t got = readInto(f, md5, piece, want);
    count -= got;
    if (got < want) return false;
  }
  return true;
}

}  // namespace

uint32_t readLe32(const uint8_t *bytes, int offset) {
  const uint8_t *p = bytes + offset;
  // The bytes 50 4b 03 04 give 0x04034b50. The casts come before the shifts because a top byte of
  // 0x80 or more would overflow a signed int.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint32_t readLe16(const uint8_t *bytes, int offset) {
  return (uint32_t)bytes[offset] | (uint32_t)bytes[offset + 1] << 8;
}

int getFilePos(FILE *file, int64_t *position, const char *name) {
#ifdef _WIN32
  int64_t at = _ftelli64(file);
#else
  int64_t at = ftello(file);
#endif
  if (at < 0) {
    printError("getpos failed on %s\n", name);
    return 9;
  }
  *position = at;
  return 0;
}

int setFilePos(FILE *file, int64_t position, const char *name) {
  if (fsSeek(file, position) != 0) {
    printError("setpos failed on %s\n", name);
    return 9;
  }
  return 0;
}

int scanZipLocalHeaders(const char *archive, ZMTMD5 *md5, FileList *list, int collect) {
  FILE *f = fsOpen(archive, "rb");
  if (!f) return 9;
  static uint8_t piece[kPiece];
  uint8_t header[30];
  int result = 0;
  for (;;) {
    size_t got = readInto(f, md5, header, 4);
    if (got == 0) break;
    if (got < 4) {
      result = 9;
      break;
    }
    uint32_t signature = readLe32(header, 0);
    if (signature == kCentralHeader) break;
    if (signature != kLocalHeader) {
      fclose(f);
      return 8;
    }
    if (readInto(f, md5, header + 4, 26) < 26) {
      result = 9;
      break;
    }
    uint32_t dosTime = readLe32(header, 10), packedSize = readLe32(header, 18);
    uint32_t size = readLe32(header, 22), nameLength = readLe16(header, 26);
    uint32_t extraLength = readLe16(header, 28);
    if (nameLength > kMaxName || readInto(f, md5, piece, nameLength) < nameLength) {
      result = 9;
      break;
    }
    // The name is copied out here because skipInto reuses the piece buffer.
    std::string name = zipName((const char *)piece, nameLength);
    if (collect) {
      list->addSorted(name.c_str(), "", dosTimeToTime(dosTime), size, 0);
    } else {
      int found = list->findAndClear(name.c_str(), size);
      if (found == 1) {
        printAndKeep("info   : outdated file \"%s\" in archive \"%s\"", name.c_str(), archive);
        if (!outdatedHintGiven) {
          outdatedHintGiven = true;
          printAndKeep("info   : if you want to cleanup your archive tree later, see "
                       "10-stale-list.txt");
        }
        addStaleArchive(archive);
      } else if (found == 2) {
        printAndKeep("error  : size mismatch of \"%s\" in archive \"%s\"", name.c_str(), archive);
        if (!mismatchHintGiven) {
          mismatchHintGiven = true;
          printAndKeep("error  : maybe the file is too large, empty, unaccessible, or not zip "
                       "compatible.");
        }
      }
    }
    // The sum is formed in 64 bits, as 65535 extra bytes plus a packed size near 4 GB would wrap
    // in 32.
    if (!skipInto(f, md5, (uint64_t)extraLength + packedSize, piece)) break;
  }
  // Stopping at the central header leaves the rest unread, so it is read here to bring it into the
  // digest and the byte total. A short piece marks the end.
  if (result == 0)
    while (readInto(f, md5, piece, kPiece) == kPiece) {
    }
  fclose(f);
  return result;
}

int readZipDirectory(const char *archive, FileList *list) {
  FILE *f = fsOpen(archive, "rb");
  if (!f) {
    printError("unable to open: %s\n", archive);
    return 9;
  }
  uint8_t bytes[46];
  uint32_t offset = 0;
  int64_t size = fsSizeBySeek(f);
  // An end record takes at least 22 bytes, so the search begins just behind its last possible
  // start and steps back: in a 1000-byte archive without a comment from 982 to 978.
  int64_t pos = size - 18;
  bool found = false;
  while (pos >= 0 && fsSeek(f, pos) == 0 && fread(bytes, 1, 4, f) == 4) {
    if (readLe32(bytes, 0) == kEndRecord) {
      found = true;
      break;
    }
    if (pos <= 32) break;
    pos--;
  }
  // Without an end record the offset stays 0, and the loop below looks for central headers from
  // the first byte on.
  if (found && fread(bytes + 4, 1, 18, f) == 18) offset = readLe32(bytes, 16);
  static char name[4097];
  int64_t at = offset;
  for (;;) {
    if (fsSeek(f, at) != 0) {
      printError(at == offset ? "fseek err #3\n" : "fseek err #5\n");
      break;
    }
    if (fread(bytes, 1, 4, f) != 4) break;
    if (readLe32(bytes, 0) != kCentralHeader) {
      at++;
      continue;
    }
    if (fread(bytes + 4, 1, 42, f) != 42) break;
    uint32_t nameLength = readLe16(bytes, 28);
    if (nameLength > 4086 || fread(name, 1, nameLength, f) != nameLength) break;
    std::string entry = zipName(name, nameLength);
    uint32_t packedSize = readLe32(bytes, 20);
    // zipName has already turned the closing slash that marks a folder into a backslash.
    bool folder = !entry.empty() && entry.back() == '\\';
    if (!folder || toolSettings.withDirs)
      list->addSorted(entry.c_str(), "", dosTimeToTime(readLe32(bytes, 12)), readLe32(bytes, 24), 0);
    // The next header lies behind the name, extra field and comment: lengths of 10, 24 and 0 step
    // 80 bytes on. Without packed data the position moves only 5 bytes, and the bytewise search
    // above finds the next signature.
    if (packedSize == 0)
      at += 5;
    else
      at += 46 + nameLength + readLe16(bytes, 30) + readLe16(bytes, 32);
  }
  fclose(f);
  return 0;
}
