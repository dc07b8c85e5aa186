#pragma once
#include <cstdint>

class StringTable;

// A named list of rows, each a StringTable of typed entries ('s' text, 'i' 32-bit number in
// lower-case hex), with one current row. Row 0 comes into being with the first operation.
// Changing operations return 0 or 9; the name appears only in messages.
class RowArray {
 public:
  explicit RowArray(const char *name);
  ~RowArray();
  RowArray(const RowArray &) = delete;
  RowArray &operator=(const RowArray &) = delete;

  void reset();
  int ensureFirstRow();
  int addRow(int tline);
  int setRow(int32_t row, int tline);
  bool hasRow(int32_t row);

  int32_t numberOfEntries();
  // 9 after an error message for a row that does not exist; check hasRow first.
  int32_t numberOfEntriesAt(int32_t row);

  int addString(const char *text);
  int addStringAt(int32_t row, const char *text);
  int addNullAt(int32_t row);
  int setStringAt(int32_t row, int32_t column, const char *text);
  int addLong(int32_t value, int tline);
  int addLongAt(int32_t row, int32_t value, int tline);
  int setLongAt(int32_t row, int32_t column, int32_t value);

  // The text after the type character; null when missing or not an 's' entry.
  const char *getString(int32_t column);
  const char *getStringAt(int32_t row, int32_t column);
  // 0 when missing or not an 'i' entry.
  int32_t getLong(int32_t column);
  int32_t getLongAt(int32_t row, int32_t column, int tline);

  bool hasEntry(int32_t column);
  bool isString(int32_t column);
  bool isStringAt(int32_t row, int32_t column);
  bool isLongAt(int32_t row, int32_t column);

  void dump();

 private:
  StringTable *rowAt(int32_t row);
  const char *label() const { return name ? name : ""; }
  const char *typedEntry(int32_t row, int32_t column, int tline);
  bool hasType(int32_t row, int32_t column, char type, bool reportOtherType);

  int32_t capacity = 0;
  int32_t count = 0;
  StringTable **rows = nullptr;
  int32_t current = 0;
  const char *name;
};
