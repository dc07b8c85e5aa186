#pragma once
#include <cstdint>

// Growable tables of the file-tool layer. Getters take the caller's source line (tline), which
// appears only in their error messages.

// Owned copies of texts (or null entries) in insertion order.
class StringTable {
 public:
  StringTable() = default;
  ~StringTable();
  StringTable(const StringTable &) = delete;
  StringTable &operator=(const StringTable &) = delete;

  void reset();
  int32_t numberOfEntries() const { return count; }
  bool isValidIndex(int32_t index) const;

  // Stores a copy of text (null stays null) at index, -1 appending; 0, or 9 when memory runs out
  // (the table is then unchanged). stored receives the copy.
  int addEntry(const char *text, int32_t index = -1, char **stored = nullptr);
  int removeEntry(int32_t index);
  int setEntry(int32_t index, const char *text);
  // A typed entry is the type character followed by the text.
  int addTypedEntry(const char *text, char type);
  int setTypedEntry(int32_t index, const char *text, char type);

  char *getEntry(int32_t index, int tline) const;
  int32_t find(const char *text) const;
  void dump(int indent) const;

 private:
  int ensureRoom();
  int storeCopy(int32_t index, char *copy);
  int replace(int32_t index, char *copy);

  int32_t capacity = 0;
  int32_t count = 0;
  char **entries = nullptr;
};

// 32-bit numbers.
class LongTable {
 public:
  LongTable() = default;
  ~LongTable();
  LongTable(const LongTable &) = delete;
  LongTable &operator=(const LongTable &) = delete;

  void reset();
  int32_t numberOfEntries() const { return count; }
  int addEntry(int32_t value, int32_t index = -1);
  int updateEntry(int32_t value, int32_t index);
  // -1 after an error message when index is out of range.
  int32_t getEntry(int32_t index, int tline) const;

 private:
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t *values = nullptr;
};

// 64-bit numbers.
class NumTable {
 public:
  NumTable() = default;
  ~NumTable();
  NumTable(const NumTable &) = delete;
  NumTable &operator=(const NumTable &) = delete;

  void reset();
  int32_t numberOfEntries() const { return count; }
  int addEntry(int64_t value, int32_t index = -1);
  int updateEntry(int64_t value, int32_t index);
  int64_t getEntry(int32_t index, int tline) const;

 private:
  int32_t capacity = 0;
  int32_t count = 0;
  int64_t *values = nullptr;
};

// Text lines with a parallel line of attributes each (one colour letter per character, blank for
// the default; an attribute line may be shorter than its text), read from the front. Writers add
// to both tables in step.
class TextPipe {
 public:
  TextPipe() = default;
  TextPipe(const TextPipe &) = delete;
  TextPipe &operator=(const TextPipe &) = delete;

  int32_t lineCount() const { return lines.numberOfEntries(); }
  bool atEnd() const { return readIndex >= lineCount(); }
  // The next text line, with its attribute line in attr; null at the end.
  const char *nextLine(const char **attr = nullptr);
  // Appends copies of both (null attributes: none); 0, or 9 when memory runs out, and then
  // neither is added.
  int addLine(const char *text, const char *attributes);
  // Replaces both at the index; 9 when either cannot be replaced.
  int setLine(int32_t index, const char *text, const char *attributes);
  // The text at the index and, when asked, its attribute line; null out of range.
  const char *getLine(int32_t index, const char **attributes = nullptr) const;
  void clear();
  // clear, and reading starts again at the first line.
  void reset();
  // Prints every line under a title (debug aid); gives the line count.
  int32_t dump(const char *title) const;
  // Empties both tables; with bit 0 of flags also deletes this pipe, which must then have come
  // from new.
  void destroy(int flags);

  StringTable lines;
  StringTable attrs;
  int32_t readIndex = 0;
};
