/*
 * Keeps sorted entries in two parallel arrays, one of owned key strings and one of values, where
 * the same index in both is one entry. Finds, inserts and removals by key share one binary search,
 * whose result also tells an insert where the new slot belongs. The base map leaves values to the
 * caller; the string map on top owns them, so it frees a value before the base drops the pointer.
 * The attribute map packs two strings into one such value and splits them again on reading.
 */
#include "base/key_map.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "base/number_text.h"
#include "base/table_alloc.h"
#include "base/text_match.h"

namespace {

constexpr int kNumKeyDigits = 16;
constexpr size_t kNumKeySize = 18;  // 0x01, 16 digits, terminator

// The 16 digits of a number key; digits holds at least 17 bytes.
void numKeyDigits(int64_t number, char *digits) {
  char text[kNumTextWidthMax + 24];
  numToHexText64(number, kNumKeyDigits, text);
  memcpy(digits, text, kNumKeyDigits);
  digits[kNumKeyDigits] = '\0';
}

// A null text is a valid value and gives null with *failed false, so callers must test failed
// rather than the pointer to notice an allocation failure.
char *copyOf(const char *text, bool *failed) {
  *failed = false;
  if (!text) return nullptr;
  size_t len = strlen(text);
  char *p = static_cast<char *>(tableAlloc(len + 1));
  if (!p) {
    *failed = true;
    return nullptr;
  }
  memcpy(p, text, len + 1);
  return p;
}

}  // namespace

char *makeNumKey(int64_t number, char *buffer) {
  buffer[0] = '\x01';
  numKeyDigits(number, buffer + 1);
  return buffer;
}

// Stops at the first character that is not a hex digit, so "1Fg" gives 31 and null or empty text
// gives 0. Beyond 16 digits the shift drops the oldest ones.
uint64_t parseHex64(const char *text) {
  uint64_t value = 0;
  if (!text) return 0;
  for (const char *p = text; *p; p++) {
    unsigned digit;
    if (*p >= '0' && *p <= '9') digit = static_cast<unsigned>(*p - '0');
    else if (*p >= 'a' && *p <= 'f') digit = static_cast<unsigned>(*p - 'a' + 10);
    else if (*p >= 'A' && *p <= 'F') digit = static_cast<unsigned>(*p - 'A' + 10);
    else break;
    value = (value << 4) | digit;
  }
  return value;
}

// ---- KeyMap

KeyMap::~KeyMap() { reset(); }

void KeyMap::reset() {
  for (int32_t i = 0; i < count; i++) free(keys[i]);
  free(keys);
  free(values);
  keys = nullptr;
  values = nullptr;
  capacity = 0;
  count = 0;
  caseSensitive = 1;
  reverse = 0;
}

int KeyMap::compare(const char *a, const char *b) const {
  int c = caseSensitive ? strcmp(a, b) : compareNoCase(a, b);
  return reverse ? -c : c;
}

// After a miss the position is the last probed slot, and the sign tells on which side of it the
// key belongs. With keys a, c, e, looking for d probes 1, then 2, and ends with a negative result
// at 2; looking for f ends with a positive one at 2. An empty map gives -1 and position 0.
int KeyMap::search(const char *key, int32_t *position) const {
  int32_t lo = 0, hi = count, mid = 0;
  int result = -1;
  while (lo < hi) {
    mid = lo + (hi - lo) / 2;
    result = compare(key, keys[mid]);
    if (result < 0) hi = mid;
    else if (result > 0) lo = mid + 1;
    else break;
  }
  if (lo > hi) {
    printError("int. 187281850");
    result = -1;
  }
  if (position) *position = mid;
  return result;
}

// Both arrays grow by the capacity (20 slots at first); on failure both stay as they were.
int KeyMap::grow() {
  int32_t add = capacity == 0 ? 20 : capacity;
  if (capacity > INT32_MAX - add) return 9;
  int32_t newCapacity = capacity + add;
  size_t bytes = tableBytes(static_cast<size_t>(newCapacity), sizeof(void *));
  if (bytes == 0) return 9;
  char **newKeys = static_cast<char **>(tableAlloc(bytes));
  void **newValues = newKeys ? static_cast<void **>(tableAlloc(bytes)) : nullptr;
  if (!newValues) {
    free(newKeys);
    return 9;
  }
  if (count > 0) {
    memcpy(newKeys, keys, static_cast<size_t>(count) * sizeof(char *));
    memcpy(newValues, values, static_cast<size_t>(count) * sizeof(void *));
  }
  free(keys);
  free(values);
  keys = newKeys;
  values = newValues;
  capacity = newCapacity;
  return 0;
}

int KeyMap::put(const char *key, void *value) {
  if (!key) {
    printError("int. #1031001 null key");
    return 9;
  }
  // Growing starts once only 10 slots are free, so the shift below has room for one more entry.
  // The capacity goes from 0 to 20, to 40 at the 11th entry and to 80 at the 31st.
  if (count >= capacity - 10 && grow() != 0) return 9;
  int32_t pos;
  int result = search(key, &pos);
  // An existing entry keeps its stored key; the replaced value is not freed, so an owner must
  // fetch it beforehand.
  if (result == 0) {
    values[pos] = value;
    return 0;
  }
  bool failed;
  char *copy = copyOf(key, &failed);
  if (failed) return 9;
  // The last probed key sorts before the new one, so the new slot lies behind it; otherwise the
  // new entry takes the probed slot.
  if (result > 0) pos++;
  size_t moved = static_cast<size_t>(count - pos);
  memmove(keys + pos + 1, keys + pos, moved * sizeof(char *));
  memmove(values + pos + 1, values + pos, moved * sizeof(void *));
  keys[pos] = copy;
  values[pos] = value;
  count++;
  return 0;
}

void *KeyMap::get(const char *key, int32_t *index) const {
  int32_t pos = 0;
  int result = key ? search(key, &pos) : -1;
  if (index) *index = pos;
  if (result != 0) return nullptr;
  if (pos < 0 || pos >= count) {
    printError("int. 187281919");
    return nullptr;
  }
  return values[pos];
}

bool KeyMap::contains(const char *key) const {
  int32_t pos;
  return key && search(key, &pos) == 0;
}

int KeyMap::remove(const char *key) {
  int32_t pos;
  if (!key || search(key, &pos) != 0) return 1;
  return removeAt(pos);
}

// The value pointer is dropped without being freed. Removing index 1 of 5 moves 3 entries down;
// removing the last moves none.
int KeyMap::removeAt(int32_t index) {
  if (index < 0 || index >= count) return 9;
  free(keys[index]);
  size_t moved = static_cast<size_t>(count - index - 1);
  memmove(keys + index, keys + index + 1, moved * sizeof(char *));
  memmove(values + index, values + index + 1, moved * sizeof(void *));
  count--;
  return 0;
}

void *KeyMap::entryAt(int32_t index, const char **key) const {
  if (index < 0 || index >= count) {
    if (key) *key = nullptr;
    return nullptr;
  }
  if (key) *key = keys[index];
  return values[index];
}

int KeyMap::putNum(int64_t number, void *value) {
  char key[kNumKeySize];
  return put(makeNumKey(number, key), value);
}

void *KeyMap::getNum(int64_t number) const {
  char key[kNumKeySize];
  return get(makeNumKey(number, key));
}

bool KeyMap::containsNum(int64_t number) const {
  char key[kNumKeySize];
  return contains(makeNumKey(number, key));
}

int KeyMap::removeNum(int64_t number) {
  char key[kNumKeySize];
  return remove(makeNumKey(number, key));
}

void *KeyMap::entryAtNum(int32_t index, int64_t *number) const {
  const char *key = nullptr;
  void *value = entryAt(index, &key);
  int64_t n = 0;
  if (key && key[0] == '\x01') {
    n = static_cast<int64_t>(parseHex64(key + 1));
  } else if (key) {
    printError("wrong keymap key for index %d", index);
  }
  if (number) *number = n;
  return value;
}

// ---- StringMap

StringMap::~StringMap() { reset(); }

void StringMap::reset() {
  // The texts must go first, because the base reset frees the value array and sets the count to 0.
  for (int32_t i = 0; i < size(); i++) free(KeyMap::entryAt(i));
  KeyMap::reset();
}

void StringMap::numKey(int64_t number, char *buffer) { numKeyDigits(number, buffer); }

// Fetches the old text before the base map overwrites its pointer and frees it only once the new
// one is stored, so a failure keeps the old entry. A null key ends in the failure branch, where
// the block is freed.
int StringMap::putOwned(const char *key, char *block) {
  void *old = KeyMap::get(key);
  if (KeyMap::put(key, block) != 0) {
    free(block);
    return 9;
  }
  free(old);
  return 0;
}

int StringMap::put(const char *key, const char *text) {
  bool failed;
  // Copying comes before the old text is freed, so text may point at the entry being replaced.
  char *copy = copyOf(text, &failed);
  if (failed) return 9;
  return putOwned(key, copy);
}

const char *StringMap::get(const char *key, const char *defaultText) const {
  const char *text = static_cast<const char *>(KeyMap::get(key));
  return text ? text : defaultText;
}

int StringMap::remove(const char *key) {
  int32_t pos;
  if (!key || search(key, &pos) != 0) return 1;
  // removeAt forgets the pointer, so the text is freed while the slot still holds it.
  free(KeyMap::entryAt(pos));
  return removeAt(pos);
}

const char *StringMap::entryAt(int32_t index, const char **key) const {
  return static_cast<const char *>(KeyMap::entryAt(index, key));
}

int StringMap::putNum(int64_t number, const char *text) {
  char key[kNumKeySize];
  numKey(number, key);
  return put(key, text);
}

const char *StringMap::getNum(int64_t number, const char *defaultText) const {
  char key[kNumKeySize];
  numKey(number, key);
  return get(key, defaultText);
}

int StringMap::removeNum(int64_t number) {
  char key[kNumKeySize];
  numKey(number, key);
  return remove(key);
}

const char *StringMap::entryAtNum(int32_t index, int64_t *number) const {
  const char *key = nullptr;
  const char *text = entryAt(index, &key);
  if (number) *number = key ? static_cast<int64_t>(parseHex64(key)) : 0;
  return text;
}

// ---- AttrTextMap

char *AttrTextMap::makeBlock(const char *text, const char *attributes) {
  if (!text) text = "";
  if (!attributes) attributes = "";
  size_t textLen = strlen(text), attrLen = strlen(attributes);
  // Three extra bytes hold two terminators and the marker. Text "Ab" with attributes "r" takes 6
  // bytes: A, b, 0, r, 0, 0xFF, with the marker at index 2 + 1 + 2 = 5.
  char *block = static_cast<char *>(tableAlloc(textLen + attrLen + 3));
  if (!block) return nullptr;
  memcpy(block, text, textLen + 1);
  memcpy(block + textLen + 1, attributes, attrLen + 1);
  block[textLen + attrLen + 2] = '\xff';
  return block;
}

int AttrTextMap::splitBlock(const char *block, const char **attributes) {
  const char *attr = block + strlen(block) + 1;
  // The cast matters where char is signed, since the byte would otherwise compare as -1 and not as
  // 255.
  if (static_cast<unsigned char>(attr[strlen(attr) + 1]) != 0xFF) {
    printError("color string failure, %p \"%.10s\" \"%.10s\" \"%.10s\"",
               static_cast<const void *>(block), block, block, attr);
    if (attributes) *attributes = nullptr;
    return 9;
  }
  if (attributes) *attributes = attr;
  return 0;
}

namespace {

const char *splitOrNull(const char *block, const char **attributes) {
  if (attributes) *attributes = nullptr;
  if (!block) return nullptr;
  return AttrTextMap::splitBlock(block, attributes) == 0 ? block : nullptr;
}

}  // namespace

int AttrTextMap::put(const char *key, const char *text, const char *attributes) {
  char *block = makeBlock(text, attributes);
  if (!block) return 9;
  return putOwned(key, block);
}

int AttrTextMap::putNum(int64_t number, const char *text, const char *attributes) {
  char key[kNumKeySize];
  numKey(number, key);
  return put(key, text, attributes);
}

const char *AttrTextMap::get(const char *key, const char **attributes) const {
  // The default is null so that an absent key reaches splitOrNull as null and is not parsed as a
  // block.
  return splitOrNull(StringMap::get(key, nullptr), attributes);
}

const char *AttrTextMap::getNum(int64_t number, const char **attributes) const {
  return splitOrNull(StringMap::getNum(number, nullptr), attributes);
}

const char *AttrTextMap::entryAt(int32_t index, const char **key, const char **attributes) const {
  return splitOrNull(StringMap::entryAt(index, key), attributes);
}

const char *AttrTextMap::entryAtNum(int32_t index, int64_t *number,
                                    const char **attributes) const {
  return splitOrNull(StringMap::entryAtNum(index, number), attributes);
}
