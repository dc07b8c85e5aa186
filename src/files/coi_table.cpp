/*
 * Keeps an ordered array of pointers to its own copies of Coi objects, and defines the one list
 * for -flist. Insertion goes through insertCopy or addSorted, which first make room with grow,
 * then copy the object and hand the copy to insertAt. The table deletes its copies in remove, set
 * and clear, so a pointer from get is good only until its entry is dropped. Failures give 9 or
 * null.
 */
#include "files/coi_table.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/messages.h"
#include "base/text_match.h"
#include "files/coi.h"

CoiTable flist;

int32_t flistCount() { return flist.size(); }

void CoiTable::clear() {
  for (int32_t i = 0; i < count; i++) delete items[i];
  free(items);
  items = nullptr;
  capacity = 0;
  count = 0;
}

void CoiTable::destroy(int flags) {
  clear();
  if (flags & 1) delete this;
}

// Makes room for one more entry, with 10 slots at first and then double: 10, 20, 40. If malloc
// fails, the old array and its entries stay as they were.
int CoiTable::grow() {
  if (count < capacity) return 0;
  int32_t newCapacity = capacity ? capacity * 2 : 10;
  Coi **bigger = (Coi **)malloc(sizeof(Coi *) * (size_t)newCapacity);
  if (!bigger) return 9;
  if (count) memcpy(bigger, items, sizeof(Coi *) * (size_t)count);
  free(items);
  items = bigger;
  capacity = newCapacity;
  return 0;
}

int CoiTable::insertAt(Coi *copy, int32_t index) {
  // An index outside 0 to count, such as -1, means append.
  if (index < 0 || index > count) index = count;
  memmove(items + index + 1, items + index, sizeof(Coi *) * (size_t)(count - index));
  items[index] = copy;
  count++;
  return 0;
}

int CoiTable::insertCopy(Coi *coi, int32_t index) {
  if (grow()) return 9;
  Coi *copy = coi->copy();
  return insertAt(copy, index);
}

// True when the new entry goes in front of e.
static bool goesBefore(Coi *e, Coi *n, char letter, bool caseSensitive) {
  switch (letter) {
    case 'N':
    case 'n': {
      int c = caseSensitive ? strcmp(e->name(), n->name()) : compareNoCase(e->name(), n->name());
      return letter == 'N' ? c > 0 : c < 0;
    }
    case 'S': return e->getSize() > n->getSize();
    case 's': return e->getSize() < n->getSize();
    case 'T': return e->getTime() > n->getTime();
    case 't': return e->getTime() < n->getTime();
  }
  return false;
}

int CoiTable::addSorted(Coi *coi, char sortLetter, bool caseSensitive) {
  if (grow()) return 9;
  // strchr also finds the final zero of its string, so a zero letter needs its own test. With an
  // unknown letter an empty table still takes its first entry.
  if (!strchr("NnSsTt", sortLetter) || !sortLetter) {
    if (count == 0) return insertAt(coi->copy(), -1);
    printError("internal #141272256\n");
    return 9;
  }
  // Stopping at the first entry that must come later keeps entries with equal keys in the order
  // they were added.
  int32_t at = count;
  for (int32_t i = 0; i < count; i++) {
    if (goesBefore(items[i], coi, sortLetter, caseSensitive)) {
      at = i;
      break;
    }
  }
  return insertAt(coi->copy(), at);
}

Coi *CoiTable::get(int32_t index, int tline) const {
  if (index < 0 || index >= count) {
    printError("illegal CoiTable index: %d tline %d\n", (int)index, tline);
    return nullptr;
  }
  return items[index];
}

bool CoiTable::isValidIndex(int32_t index) const {
  if (index < 0) {
    printWarning("illegal index: %d\n", (int)index);
    return false;
  }
  return index < count;
}

int CoiTable::remove(int32_t index) {
  if (index < 0 || index >= count) return 9;
  delete items[index];
  memmove(items + index, items + index + 1, sizeof(Coi *) * (size_t)(count - index - 1));
  count--;
  items[count] = nullptr;
  return 0;
}

int CoiTable::set(int32_t index, Coi *coi) {
  if (index < 0 || index >= count) {
    printError("illegal set index: %d\n", (int)index);
    return 9;
  }
  delete items[index];
  items[index] = coi ? coi->copy() : nullptr;
  return 0;
}
