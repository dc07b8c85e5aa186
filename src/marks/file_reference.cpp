/*
 * Reads a file name and line number out of a line of text and picks the text block that the name
 * refers to. readFileReference cuts out the name and turns slashes into backslashes, the form
 * fileNameMatches compares with. chooseTargetFile runs that comparison over the blocks of a store
 * and settles between several hits by selection and distance.
 */
#include "marks/file_reference.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/text_match.h"
#include "text/text_block.h"
#include "text/text_store.h"

namespace {

bool isReferenceStart(uint8_t c) { return isAlnumAccent(c) || c == '_'; }

// The zero test is needed because strchr also finds the terminator of its string.
bool isReferenceChar(uint8_t c) {
  return isAlnumAccent(c) || (c != 0 && strchr("+-./\\_", c) != nullptr);
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length without trailing blanks and TABs.
size_t trimmedEnd(const char *text) {
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  return n;
}

bool sameNoCase(const char *a, const char *b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

int readFileReference(const char *line, int32_t column, FileReference *out) {
  *out = FileReference();
  int32_t length = static_cast<int32_t>(strlen(line));
  if (length < 5 || column < 0 || column >= length) return 1;
  int32_t start = column;
  while (start > 0 && isReferenceStart(static_cast<uint8_t>(line[start - 1]))) --start;
  int32_t end = start;
  while (end < length && isReferenceChar(static_cast<uint8_t>(line[end]))) ++end;
  int32_t n = end - start;
  if (n > 500) n = 500;
  for (int32_t i = 0; i < n; ++i) out->name[i] = line[start + i] == '/' ? '\\' : line[start + i];
  out->name[n] = 0;
  out->firstColumn = start;
  out->lastColumn = end > start ? end - 1 : start;
  // The line number is the first run of digits after the name, unless a letter leads into it
  // (abc12 is a name, not a line).
  int32_t digit = end;
  while (digit < length && !isdigit(static_cast<unsigned char>(line[digit]))) ++digit;
  // Testing digit for 0 first keeps the look at the byte before it inside the line.
  if (digit < length && (digit == 0 || !isAsciiLetter(line[digit - 1]))) {
    int32_t last = digit;
    while (last < length && isdigit(static_cast<unsigned char>(line[last]))) ++last;
    out->lastColumn = last - 1;
    // A number beyond the 32-bit range names no line; wrapped it would name another one.
    int64_t number = 0;
    for (int32_t i = digit; i < last; ++i) {
      number = number * 10 + (line[i] - '0');
      // Checked after each digit, so number itself cannot overflow: 2147483647 passes and
      // 2147483648 gives 2, with the name and columns already filled in.
      if (number > INT32_MAX) return 2;
    }
    out->lineNumber = static_cast<int32_t>(number);
  }
  return 0;
}

// A name with a dot must equal the block's name or be its tail, or the other way round. A name
// without one may be just a piece of it, looked for in the last path part unless the name has a
// backslash itself.
bool fileNameMatches(const char *blockName, const char *name) {
  if (!blockName || !name || !name[0]) return false;
  if (strchr(name, '.')) {
    size_t a = trimmedEnd(blockName), b = trimmedEnd(name);
    if (a == b) return sameNoCase(blockName, name, a);
    const char *longer = a > b ? blockName : name;
    const char *shorter = a > b ? name : blockName;
    size_t skip = (a > b ? a : b) - (a > b ? b : a);
    // The lengths differ here, so skip is at least 1. The tail has to start at a path boundary:
    // "main.cpp" fits "C:\src\main.cpp" but not "domain.cpp".
    char before = longer[skip - 1];
    if (before != '\\' && before != ':') return false;
    return sameNoCase(longer + skip, shorter, a > b ? b : a);
  }
  const char *part = blockName;
  if (!strchr(name, '\\')) {
    const char *slash = strrchr(blockName, '\\');
    if (slash) part = slash + 1;
  }
  return findTextNoCase(part, name);
}

// A selected block beats an unselected one, however near that is. Without isSelected all hits
// count as unselected, and the nearest is taken.
TextBlock *chooseTargetFile(TextStore *store, const char *name, int32_t sourceLine,
                            bool (*isSelected)(void *context, int32_t blockIndex), void *context,
                            int *outChoice) {
  if (outChoice) *outChoice = TARGET_NONE;
  if (!store || !name) return nullptr;
  int32_t sourceIndex = 0;
  bool sourceInside = false;
  if (sourceLine != 0) {
    sourceIndex = store->blockIndexForLine(sourceLine, nullptr);
    if (sourceIndex < 0) sourceIndex = 0;
    sourceInside = isSelected && isSelected(context, sourceIndex);
  }
  TextBlock *inside = nullptr, *outside = nullptr;
  int64_t insideDistance = -1, outsideDistance = -1;
  for (int32_t i = 0; i < store->blockCount(); ++i) {
    TextBlock *block = store->blockAt(i);
    if (!block || !block->fileName() || !block->fileName()[0]) continue;
    if (!fileNameMatches(block->fileName(), name)) continue;
    int64_t distance = i > sourceIndex ? i - sourceIndex : sourceIndex - i;
    if (isSelected && isSelected(context, i)) {
      // When the source lies outside the selection, or sourceLine is 0, distance says nothing
      // about selected blocks, so the first hit wins.
      if (!sourceInside) {
        if (outChoice) *outChoice = TARGET_FIRST_IN_PATH;
        return block;
      }
      // A tie keeps the earlier block: from source 5, hits at 3 and 7 are both 2 away and 3 stays.
      if (insideDistance < 0 || distance < insideDistance) {
        inside = block;
        insideDistance = distance;
      }
    } else if (outsideDistance < 0 || distance < outsideDistance) {
      outside = block;
      outsideDistance = distance;
    }
  }
  if (inside) {
    if (outChoice) *outChoice = TARGET_NEAREST_IN_PATH;
    return inside;
  }
  if (outside && outChoice) *outChoice = TARGET_NEAREST_ANYWHERE;
  return outside;
}
