#pragma once
#include <cstdint>

class Coi;

// A growable list that owns copies of Coi objects (never the caller's own).
class CoiTable {
 public:
  CoiTable() = default;
  ~CoiTable() { clear(); }
  CoiTable(const CoiTable &) = delete;
  CoiTable &operator=(const CoiTable &) = delete;

  // Deletes every Coi (whatever its count) and frees the array.
  void clear();
  // bit 0: also delete the table itself.
  void destroy(int flags);
  int32_t size() const { return count; }
  int32_t capacitySlots() const { return capacity; }
  int insertCopy(Coi *coi, int32_t index = -1);
  // Sort letters N/n name, S/s size, T/t time (upper case ascending).
  int addSorted(Coi *coi, char sortLetter, bool caseSensitive);
  Coi *get(int32_t index, int tline) const;
  bool isValidIndex(int32_t index) const;
  int remove(int32_t index);
  int set(int32_t index, Coi *coi);

 private:
  int grow();
  int insertAt(Coi *copy, int32_t index);

  int32_t capacity = 0;
  int32_t count = 0;
  Coi **items = nullptr;
};

// The files named with -flist.
extern CoiTable flist;
int32_t flistCount();
