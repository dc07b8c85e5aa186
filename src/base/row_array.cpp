/*
 * Stores a growing list of rows, each a StringTable, whose entries are texts marked with a leading
 * type letter: 's' for strings and 'i' for integers kept as hex digits. Row 0 is created by the
 * first operation that needs it, which is why most methods start with ensureFirstRow. Methods
 * without a row argument work on the current row, chosen by setRow or by adding a row. Writers put
 * the type letter in front and readers check it before using the rest, so a value comes back only
 * as the type it was stored with.
 */
#include "base/row_array.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/key_map.h"
#include "base/messages.h"
#include "base/table_alloc.h"
#include "base/tables.h"
#include "base/tool_settings.h"

namespace {

// The row is constructed in raw memory, so it must be released through deleteRow and not with
// delete.
StringTable *newRow() {
  void *p = tableAlloc(sizeof(StringTable));
  return p ? new (p) StringTable : nullptr;
}

// The destructor has to run before the memory is freed, so that the table can release what it
// holds.
void deleteRow(StringTable *row) {
  if (!row) return;
  row->~StringTable();
  free(row);
}

// Lower-case hex digits without prefix; a negative value keeps its 32 bits.
void longText(int32_t value, char *buf, size_t size) {
  snprintf(buf, size, "%x", static_cast<unsigned>(static_cast<uint32_t>(value)));
}

// Keeps the low 32 bits and reads them as signed, so "ffffffff" turns back into -1.
int32_t parseLongText(const char *text) {
  return static_cast<int32_t>(static_cast<uint32_t>(parseHex64(text)));
}

}  // namespace

RowArray::RowArray(const char *name) : name(name) {}

RowArray::~RowArray() { reset(); }

// Zero capacity is the mark of a fresh array, so the object can be used again and the next access
// creates a new row 0.
void RowArray::reset() {
  for (int32_t i = 0; i < count; i++) deleteRow(rows[i]);
  free(rows);
  rows = nullptr;
  capacity = 0;
  count = 0;
  current = 0;
}

// The members change only after both allocations succeed; a failure leaves the array fresh and a
// later call can try again.
int RowArray::ensureFirstRow() {
  if (capacity != 0) return 0;
  StringTable **slots = static_cast<StringTable **>(tableAlloc(sizeof(StringTable *)));
  if (!slots) return 9;
  StringTable *row = newRow();
  if (!row) {
    free(slots);
    return 9;
  }
  slots[0] = row;
  rows = slots;
  capacity = 1;
  count = 1;
  return 0;
}

int RowArray::addRow(int tline) {
  // Must be read before ensureFirstRow, which changes the capacity. If addString came first, row 0
  // already exists and addRow goes on to create row 1.
  bool hadSlots = capacity != 0;
  if (ensureFirstRow() != 0) return 9;
  // On a fresh array the row just created is the new row.
  if (!hadSlots) return 0;
  if (count == capacity) {
    // Keeps the doubling below within 32 bits. Capacities run 1, 2, 4, 8 and so on.
    if (capacity > INT32_MAX / 2) return 9;
    size_t bytes = tableBytes(static_cast<size_t>(capacity) * 2, sizeof(StringTable *));
    StringTable **grown = bytes ? static_cast<StringTable **>(tableAlloc(bytes)) : nullptr;
    if (!grown) return 9;
    // Only the pointers move; the StringTable objects stay where they are, so row pointers already
    // handed out remain valid.
    memcpy(grown, rows, static_cast<size_t>(capacity) * sizeof(StringTable *));
    free(rows);
    rows = grown;
    capacity *= 2;
  }
  // If this fails, the larger slot array stays but count and current are unchanged, so the array
  // is still consistent.
  StringTable *row = newRow();
  if (!row) return 9;
  rows[count] = row;
  current = count;
  count++;
  if (toolSettings.debug) printOut("array %s extended to %d rows [tln %d]\n", label(), count, tline);
  return 0;
}

// Row 0 can be chosen even on a fresh array, since it is created first. An illegal index leaves
// the current row as it was.
int RowArray::setRow(int32_t row, int tline) {
  if (ensureFirstRow() != 0) return 9;
  if (row < 0 || row >= count) {
    printError("%s: illegal row index: %d on setRow, tline %d\n", label(), row, tline);
    return 9;
  }
  current = row;
  if (toolSettings.debug) printOut("array %s setrow %d\n", label(), row);
  return 0;
}

// A row past the end is a plain false without a message, so this can serve as a loop condition;
// only a negative index is reported.
bool RowArray::hasRow(int32_t row) {
  if (ensureFirstRow() != 0) return false;
  if (row < 0) {
    printError("%s: illegal row index: %d on hasRow\n", label(), row);
    return false;
  }
  return row < count;
}

// Does not create row 0, so callers run ensureFirstRow beforehand. The row stays owned by the
// array.
StringTable *RowArray::rowAt(int32_t row) {
  if (row < 0 || row >= count) {
    printError("%s: illegal row %d\n", label(), row);
    return nullptr;
  }
  return rows[row];
}

int32_t RowArray::numberOfEntries() {
  if (ensureFirstRow() != 0) return 0;
  return rows[current]->numberOfEntries();
}

int32_t RowArray::numberOfEntriesAt(int32_t row) {
  if (ensureFirstRow() != 0) return 0;
  StringTable *t = rowAt(row);
  return t ? t->numberOfEntries() : 9;
}

// The first row is ensured here as well, before current is used as an index.
int RowArray::addString(const char *text) {
  if (ensureFirstRow() != 0) return 9;
  return addStringAt(current, text);
}

int RowArray::addStringAt(int32_t row, const char *text) {
  // A null text has no value to type; it is kept as a null entry.
  if (!text) return addNullAt(row);
  if (ensureFirstRow() != 0) return 9;
  StringTable *t = rowAt(row);
  if (!t || t->addTypedEntry(text, 's') != 0) return 9;
  if (toolSettings.debug) {
    printOut("] array %s: add to row %d entry %s. [%d rows total]\n", label(), row, text, count);
  }
  return 0;
}

// Such an entry carries no type letter, so neither type test accepts it.
int RowArray::addNullAt(int32_t row) {
  if (ensureFirstRow() != 0) return 9;
  StringTable *t = rowAt(row);
  if (!t || t->addEntry(nullptr) != 0) return 9;
  if (toolSettings.debug) {
    printOut("] array %s: add NULL to row %d. [%d rows total]\n", label(), row, count);
  }
  return 0;
}

int RowArray::setStringAt(int32_t row, int32_t column, const char *text) {
  if (ensureFirstRow() != 0) return 9;
  StringTable *t = rowAt(row);
  if (!t) return 9;
  // A null text replaces the entry with an untyped null, just as addStringAt appends one.
  int rc = text ? t->setTypedEntry(column, text, 's') : t->setEntry(column, nullptr);
  if (rc != 0) return 9;
  if (toolSettings.debug) {
    printOut("] array %s: set row %d:%d entry %s. [%d rows total]\n", label(), row, column,
             text ? text : "<null>", count);
  }
  return 0;
}

int RowArray::addLong(int32_t value, int tline) {
  if (ensureFirstRow() != 0) return 9;
  return addLongAt(current, value, tline);
}

// The number is stored as text: 26 is kept as "1a" under the letter 'i'.
int RowArray::addLongAt(int32_t row, int32_t value, int tline) {
  if (ensureFirstRow() != 0) return 9;
  StringTable *t = rowAt(row);
  if (!t) return 9;
  char hex[12];
  longText(value, hex, sizeof hex);
  if (t->addTypedEntry(hex, 'i') != 0) return 9;
  if (toolSettings.debug) {
    printOut("] array %s: add to row %d entry %d [tline %d]\n", label(), row, value, tline);
  }
  return 0;
}

int RowArray::setLongAt(int32_t row, int32_t column, int32_t value) {
  if (ensureFirstRow() != 0) return 9;
  StringTable *t = rowAt(row);
  if (!t) return 9;
  char hex[12];
  longText(value, hex, sizeof hex);
  return t->setTypedEntry(column, hex, 'i') != 0 ? 9 : 0;
}

// Gives the raw entry with its type letter still in front; callers must check the letter before
// using the text.
const char *RowArray::typedEntry(int32_t row, int32_t column, int tline) {
  if (ensureFirstRow() != 0) return nullptr;
  StringTable *t = rowAt(row);
  return t ? t->getEntry(column, tline) : nullptr;
}

const char *RowArray::getString(int32_t column) { return getStringAt(current, column); }

const char *RowArray::getStringAt(int32_t row, int32_t column) {
  const char *e = typedEntry(row, column, __LINE__);
  if (!e) return nullptr;
  if (e[0] != 's') {
    printError("%s: no string entry type at %u %u\n", label(), static_cast<unsigned>(row),
               static_cast<unsigned>(column));
    return nullptr;
  }
  // Skips the type letter. The result points into the entry itself and is not a copy.
  return e + 1;
}

int32_t RowArray::getLong(int32_t column) { return getLongAt(current, column, __LINE__); }

// A missing entry or one of another type gives 0, just like a stored 0; isLongAt tells the cases
// apart.
int32_t RowArray::getLongAt(int32_t row, int32_t column, int tline) {
  const char *e = typedEntry(row, column, tline);
  if (!e) return 0;
  if (e[0] != 'i') {
    printError("no long entry type at row %u col %u\n", static_cast<unsigned>(row),
               static_cast<unsigned>(column));
    return 0;
  }
  return parseLongText(e + 1);
}

// Checks the position only, not the type or whether the entry is null.
bool RowArray::hasEntry(int32_t column) {
  if (ensureFirstRow() != 0) return false;
  return rows[current]->isValidIndex(column);
}

// The index is checked before getEntry is called, so asking about a column past the end is a quiet
// false. An entry of another type is reported only on request.
bool RowArray::hasType(int32_t row, int32_t column, char type, bool reportOtherType) {
  if (ensureFirstRow() != 0) return false;
  StringTable *t = rowAt(row);
  if (!t || !t->isValidIndex(column)) return false;
  const char *e = t->getEntry(column, __LINE__);
  if (!e) {
    if (toolSettings.debug) {
      printOut("error: no entry at index %d, table %p, within array %p\n", column,
               static_cast<const void *>(t), static_cast<const void *>(this));
      t->dump(0);
    }
    return false;
  }
  if (e[0] == type) return true;
  if (reportOtherType) printError("no string type at %s:%d:%d\n", label(), row, column);
  return false;
}

// Unlike isStringAt, this reports an entry of another type as an error.
bool RowArray::isString(int32_t column) {
  if (ensureFirstRow() != 0) return false;
  return hasType(current, column, 's', true);
}

bool RowArray::isStringAt(int32_t row, int32_t column) { return hasType(row, column, 's', false); }

bool RowArray::isLongAt(int32_t row, int32_t column) { return hasType(row, column, 'i', false); }

// A fresh array gets its row 0 here too, so the dump lists at least one row.
void RowArray::dump() {
  if (ensureFirstRow() != 0) return;
  printOut("] array %s dump:\n", label());
  for (int32_t i = 0; i < count; i++) {
    printOut("]   row %p:\n", static_cast<const void *>(rows[i]));
    rows[i]->dump(5);
  }
}
