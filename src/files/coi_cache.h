#pragma once
#include <cstdint>

#include <map>

#include "base/key_map.h"
#include "base/linked_list.h"

class Coi;

// The memory limit in bytes for caches, archive reading and whole-file loads (-memlimit=).
extern int64_t memLimit;

// put flag: never save to disk (the content came from there).
enum { CACHE_NO_DISK_SAVE = 0x01 };

// Coi objects whose whole content is in memory, under their names, held under memLimit by
// evicting the oldest entries that only the cache holds. Each cached Coi carries one reference
// for the cache.
class CoiCache {
 public:
  CoiCache() = default;
  ~CoiCache();
  CoiCache(const CoiCache &) = delete;
  CoiCache &operator=(const CoiCache &) = delete;

  // 0, 1 when the Coi is cached already, 9.
  int put(const char *key, Coi *coi, const char *tag, int flags);
  // The cached Coi with a reference for the caller, or one loaded from the disk cache, or null.
  Coi *get(const char *name);
  // 0 removed, 1 not present.
  int drop(const char *key);
  void clear();
  int sizeChanged(Coi *coi, int64_t oldSize, int64_t newSize);
  int64_t footprint(bool exact);
  int64_t peak() const { return peak_; }
  uint64_t evictions() const { return evictions_; }
  int64_t total() const { return total_; }
  int32_t size() const { return map_.size(); }
  int saveToDisk(const char *key, Coi *coi, const char *tag);

 private:
  // Drops the oldest entries only the cache holds until size more bytes fit.
  void makeRoom(int64_t size);
  ListNode *nodeOf(Coi *coi) const;
  void account(int64_t delta);
  // Takes off the total what was added for the entry, whatever its footprint is by now.
  void discharge(Coi *coi);

  KeyMap map_;
  std::map<const Coi *, int64_t> charged_;  // what the total holds for each entry
  LinkedList ageList_;
  int64_t total_ = 0;
  int64_t peak_ = 0;
  uint64_t evictions_ = 0;
};

extern CoiCache coiCache;

// Empties the memory cache and closes the cached connections.
void clearToolCaches();
