/*
 * Implements growable arrays of texts and numbers, and a line pipe built on two of the text
 * tables. Additions check the index, make room through growSlots and then shift the tail in
 * insertAt, so a failed addition leaves the entries as they were. StringTable owns a heap copy of
 * each text and frees it on removal, replacement and reset. TextPipe keeps text and attribute
 * lines under the same index and reads them with readIndex.
 */
#include "base/tables.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "base/table_alloc.h"
#include "base/tool_settings.h"

namespace {

// Grows by the current capacity (10 slots at first). On failure the array stays as it was.
template <typename T>
int growSlots(T *&array, int32_t &capacity) {
  // Beyond this limit doubling would overflow int32_t. The capacities run 10, 20, 40 and so on.
  if (capacity > INT32_MAX / 2) return 9;
  int32_t newCapacity = capacity == 0 ? 10 : capacity * 2;
  size_t bytes = tableBytes(static_cast<size_t>(newCapacity), sizeof(T));
  // newCapacity is at least 10, so 0 can only mean that the size does not fit.
  if (bytes == 0) return 9;
  T *grown = static_cast<T *>(tableAlloc(bytes));
  if (!grown) return 9;
  if (capacity > 0) memcpy(grown, array, static_cast<size_t>(capacity) * sizeof(T));
  memset(grown + capacity, 0, static_cast<size_t>(newCapacity - capacity) * sizeof(T));
  // The old array goes only after its contents are copied. Pointers to slots end here, but the
  // texts that a StringTable's slots point to do not move.
  free(array);
  array = grown;
  capacity = newCapacity;
  return 0;
}

// Index -1 appends; anything else must lie in 0..count.
bool isInsertIndex(int32_t index, int32_t count) {
  if (index == -1 || (index >= 0 && index <= count)) return true;
  printError("illegal add index: %d\n", index);
  return false;
}

// Needs an index accepted by isInsertIndex and one free slot. With count 3 and index 1, two
// elements move up to 2 and 3, and count becomes 4.
template <typename T>
void insertAt(T *array, int32_t &count, int32_t index, T value) {
  if (index == -1) index = count;
  if (index < count) {
    memmove(array + index + 1, array + index, static_cast<size_t>(count - index) * sizeof(T));
  }
  array[index] = value;
  count++;
}

// A heap copy of text; *copy stays null for a null text. False when memory runs out.
bool copyText(const char *text, char **copy) {
  *copy = nullptr;
  // A null text is a valid entry, so it must not look like a failed allocation.
  if (!text) return true;
  size_t len = strlen(text);
  char *p = static_cast<char *>(tableAlloc(len + 1));
  if (!p) return false;
  memcpy(p, text, len + 1);
  *copy = p;
  return true;
}

// Gives "sab" for "ab" and type 's'. A null text yields the type character alone, so a null result
// means only that memory ran out. The two extra bytes hold the type and the terminator.
char *typedCopy(const char *text, char type) {
  if (!text) text = "";
  size_t len = strlen(text);
  char *p = static_cast<char *>(tableAlloc(len + 2));
  if (!p) return nullptr;
  p[0] = type;
  memcpy(p + 1, text, len + 1);
  return p;
}

}  // namespace

// ---- StringTable

StringTable::~StringTable() { reset(); }

// Leaves the table as newly constructed, so it can be filled again. Pointers from getEntry or
// stored end here.
void StringTable::reset() {
  for (int32_t i = 0; i < count; i++) free(entries[i]);
  free(entries);
  entries = nullptr;
  capacity = 0;
  count = 0;
}

// Warns only about a negative index; one past the end is just false, which lets callers probe for
// an entry quietly.
bool StringTable::isValidIndex(int32_t index) const {
  if (index < 0) printWarning("illegal index: %d\n", index);
  return index >= 0 && index < count;
}

int StringTable::ensureRoom() {
  if (count < capacity) return 0;
  return growSlots(entries, capacity);
}

// Takes over copy in either outcome: it is stored or freed, so callers must not free it after a 9.
int StringTable::storeCopy(int32_t index, char *copy) {
  if (!isInsertIndex(index, count) || ensureRoom() != 0) {
    free(copy);
    return 9;
  }
  insertAt(entries, count, index, copy);
  return 0;
}

int StringTable::addEntry(const char *text, int32_t index, char **stored) {
  char *copy;
  if (!copyText(text, &copy)) return 9;
  if (storeCopy(index, copy) != 0) return 9;
  // The caller gets the table's own copy, not one to free. It stays in place while the table
  // grows.
  if (stored) *stored = copy;
  return 0;
}

int StringTable::removeEntry(int32_t index) {
  if (index < 0 || index >= count) return 9;
  free(entries[index]);
  // With count 4 and index 1, the two pointers behind the gap move down.
  memmove(entries + index, entries + index + 1,
          static_cast<size_t>(count - index - 1) * sizeof(char *));
  count--;
  // The last slot still holds a pointer that now also sits one place lower, or the freed one;
  // clearing it leaves one owner.
  entries[count] = nullptr;
  return 0;
}

// Takes over copy; the caller must have checked the index.
int StringTable::replace(int32_t index, char *copy) {
  free(entries[index]);
  entries[index] = copy;
  return 0;
}

int StringTable::setEntry(int32_t index, const char *text) {
  if (index < 0 || index >= count) {
    printError("illegal set index: %d\n", index);
    return 9;
  }
  char *copy;
  // The copy is made before the old entry is freed, so the entry survives a lack of memory and
  // text may even be the entry itself.
  if (!copyText(text, &copy)) return 9;
  return replace(index, copy);
}

int StringTable::addTypedEntry(const char *text, char type) {
  char *copy = typedCopy(text, type);
  if (!copy) return 9;
  if (storeCopy(-1, copy) != 0) return 9;
  if (toolSettings.debug) {
    printOut("]  stringtable %p added %s, have %d\n", (const void *)this, copy, count);
  }
  return 0;
}

int StringTable::setTypedEntry(int32_t index, const char *text, char type) {
  if (index < 0 || index >= count) {
    printError("illegal set index: %d\n", index);
    return 9;
  }
  char *copy = typedCopy(text, type);
  if (!copy) return 9;
  replace(index, copy);
  if (toolSettings.debug) {
    printOut("]  stringtable %p set %s, have %d\n", (const void *)this, copy, count);
  }
  return 0;
}

// Null stands for an illegal index or for a stored null entry; only the former prints a message.
char *StringTable::getEntry(int32_t index, int tline) const {
  if (index < 0 || index >= count) {
    printError("illegal StringTable index: %d tline %d\n", index, tline);
    return nullptr;
  }
  return entries[index];
}

// Gives the first exact match, or -1. Null entries are passed over because strcmp cannot take
// them.
int32_t StringTable::find(const char *text) const {
  if (!text) return -1;
  for (int32_t i = 0; i < count; i++) {
    if (entries[i] && strcmp(entries[i], text) == 0) return i;
  }
  return -1;
}

void StringTable::dump(int indent) const {
  static const char blanks[] =
      "                                                                                                ";
  static_assert(sizeof(blanks) == 97, "96 blanks of indent at most");
  if (indent < 0) indent = 0;
  // The precision in %.*s selects that many characters of blanks, so the indent must not exceed
  // its length.
  if (indent > 96) indent = 96;
  printOut("] %.*sstringtable %p, %d entries:\n", indent, blanks, (const void *)this, count);
  for (int32_t i = 0; i < count; i++) {
    printOut("]   %.*s%s\n", indent, blanks, entries[i] ? entries[i] : "<null>");
  }
}

// ---- LongTable

LongTable::~LongTable() { reset(); }

void LongTable::reset() {
  free(values);
  values = nullptr;
  capacity = 0;
  count = 0;
}

int LongTable::addEntry(int32_t value, int32_t index) {
  if (!isInsertIndex(index, count)) return 9;
  if (count >= capacity && growSlots(values, capacity) != 0) return 9;
  insertAt(values, count, index, value);
  return 0;
}

int LongTable::updateEntry(int32_t value, int32_t index) {
  if (index < 0 || index >= count) {
    printError("wrong index for updateEntry: %d\n", index);
    return 9;
  }
  values[index] = value;
  return 0;
}

// The -1 can also be a stored value; check the index beforehand to tell them apart.
int32_t LongTable::getEntry(int32_t index, int tline) const {
  if (index < 0 || index >= count) {
    printError("illegal LongTable index: %d %d tline %d\n", index, count, tline);
    return -1;
  }
  return values[index];
}

// ---- NumTable

NumTable::~NumTable() { reset(); }

void NumTable::reset() {
  free(values);
  values = nullptr;
  capacity = 0;
  count = 0;
}

int NumTable::addEntry(int64_t value, int32_t index) {
  if (!isInsertIndex(index, count)) return 9;
  if (count >= capacity && growSlots(values, capacity) != 0) return 9;
  insertAt(values, count, index, value);
  return 0;
}

int NumTable::updateEntry(int64_t value, int32_t index) {
  if (index < 0 || index >= count) {
    printError("illegal index for updateEntry: %d\n", index);
    return 9;
  }
  values[index] = value;
  return 0;
}

int64_t NumTable::getEntry(int32_t index, int tline) const {
  if (index < 0 || index >= count) {
    printError("illegal NumTable index: %d %d tline %d\n", index, count, tline);
    return -1;
  }
  return values[index];
}

// ---- TextPipe

const char *TextPipe::nextLine(const char **attr) {
  if (attr) *attr = nullptr;
  if (atEnd()) return nullptr;
  const char *text = lines.getEntry(readIndex, __LINE__);
  // Attribute lines may run short of the text lines; a missing one reads as none.
  if (attr && readIndex < attrs.numberOfEntries()) {
    *attr = attrs.getEntry(readIndex, __LINE__);
  }
  readIndex++;
  return text;
}

int TextPipe::addLine(const char *text, const char *attributes) {
  if (attrs.addEntry(attributes ? attributes : "") != 0) return 9;
  if (lines.addEntry(text ? text : "") != 0) {
    // Takes back the attribute line just added, so that both tables keep the same length.
    attrs.removeEntry(attrs.numberOfEntries() - 1);
    return 9;
  }
  return 0;
}

// An index without an attribute line gives 9 before the text is touched.
int TextPipe::setLine(int32_t index, const char *text, const char *attributes) {
  if (attrs.setEntry(index, attributes ? attributes : "") != 0) return 9;
  return lines.setEntry(index, text ? text : "") != 0 ? 9 : 0;
}

const char *TextPipe::getLine(int32_t index, const char **attributes) const {
  const char *text = lines.getEntry(index, __LINE__);
  // isValidIndex keeps a missing attribute line from raising getEntry's error message.
  if (attributes) *attributes = text && attrs.isValidIndex(index) ? attrs.getEntry(index, __LINE__)
                                                                  : nullptr;
  return text;
}

// Leaves readIndex alone: after three lines were read, nextLine would go on at index 3 of the new
// contents.
void TextPipe::clear() {
  lines.reset();
  attrs.reset();
}

void TextPipe::reset() {
  clear();
  readIndex = 0;
}

int32_t TextPipe::dump(const char *title) const {
  printOut("[pipe %s contents (%d lines):]\n", title ? title : "", lineCount());
  for (int32_t i = 0; i < lineCount(); i++) printOut("[   \"%s\"]\n", lines.getEntry(i, __LINE__));
  return lineCount();
}

void TextPipe::destroy(int flags) {
  reset();
  // No member may be used after this.
  if (flags & 1) delete this;
}
