#pragma once
#include <cstdint>

// Sorted maps from text keys, searched by binary search over two parallel arrays.

// A KeyMap number key: the byte 0x01 and 16 upper-case hex digits, so text order is number
// order and number keys sort before printable text keys. buffer holds at least 18 bytes.
char *makeNumKey(int64_t number, char *buffer);
// The unsigned value of the leading hexadecimal digits of text.
uint64_t parseHex64(const char *text);

// Keys are owned copies; values are the caller's pointers and never freed here.
class KeyMap {
 public:
  KeyMap() = default;
  ~KeyMap();
  KeyMap(const KeyMap &) = delete;
  KeyMap &operator=(const KeyMap &) = delete;

  // Frees the keys, not the values; the flags return to case-sensitive ascending.
  void reset();
  // Both flags are set while the map is empty.
  void setCaseSensitive(int flag) { caseSensitive = flag ? 1 : 0; }
  void setReverse(int flag) { reverse = flag ? 1 : 0; }

  // 0, or 9 when memory runs out (the map is then unchanged). A present key gets the new value.
  int put(const char *key, void *value);
  // The value, null when absent; index receives the search position either way.
  void *get(const char *key, int32_t *index = nullptr) const;
  bool contains(const char *key) const;
  // 0 removed, 1 absent.
  int remove(const char *key);
  int removeAt(int32_t index);
  int32_t size() const { return count; }
  // Null value and null key outside 0..size()-1.
  void *entryAt(int32_t index, const char **key = nullptr) const;

  int putNum(int64_t number, void *value);
  void *getNum(int64_t number) const;
  bool containsNum(int64_t number) const;
  int removeNum(int64_t number);
  void *entryAtNum(int32_t index, int64_t *number) const;

  // The last comparison result (0: found at *position) and the last probed position.
  int search(const char *key, int32_t *position) const;

 private:
  int compare(const char *a, const char *b) const;
  int grow();

  int32_t capacity = 0;
  int32_t count = 0;
  char **keys = nullptr;
  void **values = nullptr;
  uint8_t caseSensitive = 1;
  uint8_t reverse = 0;
};

// A KeyMap whose values are owned copies of texts (or null). Number keys are the 16 hex digits
// alone.
class StringMap : protected KeyMap {
 public:
  StringMap() = default;
  ~StringMap();

  void reset();
  using KeyMap::contains;
  using KeyMap::setCaseSensitive;
  using KeyMap::setReverse;
  using KeyMap::size;

  // Stores a copy of text; 0, or 9 when memory runs out (the old text then stays).
  int put(const char *key, const char *text);
  // The text; defaultText when the key is absent or its text is null.
  const char *get(const char *key, const char *defaultText) const;
  // Frees the text; 0 removed, 1 absent.
  int remove(const char *key);
  const char *entryAt(int32_t index, const char **key = nullptr) const;

  int putNum(int64_t number, const char *text);
  const char *getNum(int64_t number, const char *defaultText = nullptr) const;
  int removeNum(int64_t number);
  const char *entryAtNum(int32_t index, int64_t *number) const;

 protected:
  // Stores block under key, taking it over; on failure frees it and gives 9.
  int putOwned(const char *key, char *block);
  static void numKey(int64_t number, char *buffer);
};

// A StringMap whose values each hold a text with its line of attribute letters, in one block:
// text, 0, attributes, 0, 0xFF.
class AttrTextMap : protected StringMap {
 public:
  AttrTextMap() = default;

  using StringMap::contains;
  using StringMap::remove;
  using StringMap::removeNum;
  using StringMap::reset;
  using StringMap::setCaseSensitive;
  using StringMap::setReverse;
  using StringMap::size;

  int put(const char *key, const char *text, const char *attributes);
  int putNum(int64_t number, const char *text, const char *attributes);
  // The text with its attributes in *attributes; null for an absent entry or a damaged block.
  const char *get(const char *key, const char **attributes) const;
  const char *getNum(int64_t number, const char **attributes) const;
  const char *entryAt(int32_t index, const char **key, const char **attributes) const;
  const char *entryAtNum(int32_t index, int64_t *number, const char **attributes) const;

  // Null when memory runs out.
  static char *makeBlock(const char *text, const char *attributes);
  // 0 with the attributes of block, or 9 after an error when the end marker is missing.
  static int splitBlock(const char *block, const char **attributes);
};
