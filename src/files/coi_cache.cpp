/*
 * Keeps whole file contents in memory under a key, within a byte budget, and uses a disk cache
 * behind it for http and ftp addresses. A lookup tries the map first and then the disk; what it
 * finds on disk is inserted like any other entry, except that it is not written back. The map, the
 * age list and the table of charged bytes describe the same set of entries and must change
 * together. The cache holds one reference per entry, so a count of 1 means nobody else uses it and
 * it may be evicted.
 */
#include "files/coi_cache.h"

#include <cstdlib>
#include <cstring>

#include "base/chunked_io.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/disk_cache.h"
#include "files/file_status.h"
#include "base/app_log.h"

int64_t memLimit = 314572800;
CoiCache coiCache;

// Bounds the search for a victim: when the 1001 oldest entries are all held, eviction gives up
// even if a younger one is free.
static const int EVICTION_LOOKAHEAD = 1001;

CoiCache::~CoiCache() { clear(); }

void CoiCache::account(int64_t delta) {
  total_ += delta;
  if (total_ > peak_) peak_ = total_;
}

// The amount comes from the table and not from a fresh footprint, because an entry can grow or
// shrink after its insertion and the total would then drift. An entry that is not in the table
// changes nothing, so a second call is harmless.
void CoiCache::discharge(Coi *coi) {
  auto it = charged_.find(coi);
  if (it == charged_.end()) return;
  account(-it->second);
  charged_.erase(it);
}

ListNode *CoiCache::nodeOf(Coi *coi) const {
  for (ListNode *n = ageList_.next(); n; n = n->next())
    if (n->data == coi) return n;
  return nullptr;
}

// With the default limit of 314572800, a total of 300000000 and a new size of 20000000, the sum
// 320000000 is too large; evicting an entry charged with 10000000 leaves 310000000, which fits. A
// size above the limit itself evicts every free entry within reach, then warns, and the caller
// goes on all the same.
void CoiCache::makeRoom(int64_t size) {
  while (total_ + size > memLimit) {
    // Only entries that nobody but the cache holds may go; a held entry stays, and the cache
    // runs over the limit until one is released.
    Coi *victim = nullptr;
    int looked = 0;
    // The list is in order of insertion and a lookup does not move an entry, so the oldest is the
    // one put first, not the one used least recently.
    for (ListNode *n = ageList_.next(); n && looked < EVICTION_LOOKAHEAD; n = n->next(), looked++) {
      Coi *c = (Coi *)n->data;
      if (c && c->refCount() <= 1) {
        victim = c;
        break;
      }
    }
    if (!victim) {
      printWarning("cache overflow (%d), try to increase -memlimit (current=%d).\n",
                   (int)map_.size(), (int)(memLimit / 1000000));
      return;
    }
    if (quietLevel() <= 0) {
      char info[64];
      snprintf(info, sizeof(info), "%u files %u mb", (unsigned)map_.size(),
               (unsigned)(total_ / 1000000));
      progressLine.setStatus("free", victim->name(), info, 0);
    }
    // The map key is the entry's key, which need not be its name.
    const char *key = nullptr;
    for (int32_t i = 0; i < map_.size(); i++) {
      const char *k = nullptr;
      if (map_.entryAt(i, &k) == victim) {
        key = k;
        break;
      }
    }
    // Leaving on a failed drop also keeps the loop from running forever on a total that no longer
    // falls.
    if (!key || drop(key) != 0) {
      printError("int. #258282159 on cache drop");
      return;
    }
    evictions_++;
  }
}

int CoiCache::put(const char *key, Coi *coi, const char *tag, int flags) {
  if (!key) {
    printError("int. #208290634");
    return 9;
  }
  if (!coi) {
    printError("int. #208290635");
    return 9;
  }
  // The cached flag, the list node and the charged bytes exist once per Coi, so the same object
  // cannot be stored under a second key.
  if (coi->isCached()) {
    printWarning("cache-put twice, ignoring: %s", key);
    return 1;
  }
  int64_t size = coi->memoryFootprint();
  // Room is made before the insertion, so the new entry cannot be chosen as its own victim.
  makeRoom(size);
  // An older entry under this key goes through drop, which also takes back its node, bytes and
  // reference; this counts as an eviction.
  if (map_.contains(key)) {
    drop(key);
    evictions_++;
  }
  if (map_.put(key, coi) != 0) return 9;
  ListNode *node = new ListNode(coi);
  ageList_.append(node);
  coi->incRef("cput");
  coi->setCached(true);
  account(size);
  charged_[coi] = size;

  // Only complete downloads of network archives are written to disk, not single entries inside
  // them. A failed save does not change the result, since the entry is already in memory.
  bool savable = !(flags & CACHE_NO_DISK_SAVE) && coi->isNet() && coi->archiveFlag() &&
                 !coi->isZipEntry() && coi->hasContent();
  if (savable) {
    if (askHook) {
      AskHookFn ask = askHook;
      // Cleared before the call, so the question is asked once at most, even if the hook leads
      // back here.
      askHook = nullptr;
      cacheOptions.setDiskCache(ask(cacheOptions.cacheDir()));
    }
    if (cacheOptions.diskCacheOn()) {
      saveToDisk(key, coi, tag);
    } else {
      static bool told = false;
      if (!told) {
        logMessage("[note] enable the disk cache to save downloads.");
        logMessage("... see \"file loading filters and options\".");
      }
      told = true;
    }
  }
  return 0;
}

int CoiCache::drop(const char *key) {
  Coi *coi = (Coi *)map_.get(key);
  if (!coi) return 1;
  int rc = map_.remove(key);
  if (ListNode *node = nodeOf(coi)) {
    ageList_.remove(node);
    delete node;
  } else {
    printError("int. 187282050");
  }
  // Done while the object still exists: the table is keyed by its address, which a later Coi could
  // reuse after the delete.
  discharge(coi);
  coi->setCached(false);
  if (coi->refCount() < 2) {
    coi->decRef();
    delete coi;
  } else {
    // Its other holders keep it; the cache gives up its own reference and its bytes.
    if (!userBreak) printNote("cannot drop cache entry with %d refs: %s", (int)coi->refCount(),
                              coi->name());
    coi->decRef();
  }
  return rc;
}

void CoiCache::clear() {
  ListNode *n = ageList_.next();
  while (n) {
    ListNode *next = n->next();
    Coi *coi = (Coi *)n->data;
    if (coi) {
      discharge(coi);
      coi->setCached(false);
      if (coi->refCount() < 2) {
        coi->decRef();
        delete coi;
      } else {
        if (!userBreak)
          printNote("cannot drop cache entry with %d refs: %s (%p)\n", (int)coi->refCount(),
                    coi->name(), (void *)coi);
        coi->decRef();
      }
    }
    delete n;
    n = next;
  }
  ageList_.clear();
  map_.reset();
  charged_.clear();
  if (messageHook) {
    // All entries were discharged above, so a remainder here shows that the accounting went wrong.
    if (total_ != 0) printNote("cache cleared (%lld)\n", (long long)total_);
    else printNote("cache cleared.\n");
  }
  total_ = 0;
}

// The total and the charged amount move by the same difference, so that a later discharge takes
// off exactly what is counted. Growing from 1000 to 5000 bytes adds 4000 to both.
int CoiCache::sizeChanged(Coi *coi, int64_t oldSize, int64_t newSize) {
  if (!coi->isCached()) return 9;
  account(newSize - oldSize);
  charged_[coi] += newSize - oldSize;
  return 0;
}

// The exact form measures the entries anew but skips those without an open state, so it can differ
// from the running total.
int64_t CoiCache::footprint(bool exact) {
  if (!exact) return total_;
  int64_t sum = 0;
  for (ListNode *n = ageList_.next(); n; n = n->next()) {
    Coi *coi = (Coi *)n->data;
    if (!coi) {
      printError("int. #108281302");
      continue;
    }
    if (coi->hasOpenState()) sum += coi->memoryFootprint();
  }
  return sum;
}

static char *loadCacheFile(const char *file, int64_t *size) {
  if (infoAllowed()) printNote("using cache file %s\n", file);
  char *content = loadFileWithSize(file, size);
  if (!content) printNote("failed to load cache file: %s\n", file);
  return content;
}

Coi *CoiCache::get(const char *name) {
  if (Coi *coi = (Coi *)map_.get(name)) {
    // The caller's reference must come before the eviction below: it raises the count to at least
    // 2, which protects this entry.
    coi->incRef("cget");
    // A holder may have let go of an entry since the cache went over its limit.
    if (total_ > memLimit) makeRoom(0);
    return coi;
  }
  if (total_ > memLimit) makeRoom(0);
  if ((strncmp(name, "http://", 7) && strncmp(name, "ftp://", 6)) || !cacheOptions.diskCacheOn())
    return nullptr;
  char file[1024];
  if (!diskCacheFileName(name, file, sizeof(file), nullptr)) return nullptr;
  int64_t fileSize = getFileSize(file);
  if (fileSize < 0) {
    if (toolSettings.debug) {
      printNote("file content not in disk cache:\n");
      printNote("lookup name: %s\n", name);
      printNote("cache file name: %s\n", file);
    }
    return nullptr;
  }
  if (fileSize > memLimit) {
    printNote("cache file too large, cannot load: %s\n", file);
    return nullptr;
  }
  int64_t size = 0;
  char *content = loadCacheFile(file, &size);
  if (!content) return nullptr;
  size_t headerLen = strlen(CACHE_REDIRECT_HEADER);
  // A file that starts with the redirect header holds a name on its next line instead of content.
  // The lookup follows it once; the second file is taken as content whatever it starts with.
  if (size >= (int64_t)headerLen && !memcmp(content, CACHE_REDIRECT_HEADER, headerLen)) {
    const char *p = content + headerLen;
    if (*p == '\r') p++;
    if (*p == '\n') p++;
    char target[512];
    size_t n = 0;
    while (p[n] && p[n] != '\r' && p[n] != '\n' && n < sizeof(target) - 1) n++;
    memcpy(target, p, n);
    target[n] = 0;
    free(content);
    if (!diskCacheFileName(target, file, sizeof(file), nullptr)) return nullptr;
    content = loadCacheFile(file, &size);
    if (!content) return nullptr;
  }
  // The Coi is named after the cache file but stored under the requested address, so key and name
  // differ for entries from disk.
  Coi *coi = new Coi(file);
  coi->setContent(content, size, 0);
  if (put(name, coi, "dcache", CACHE_NO_DISK_SAVE) != 0) {
    delete coi;
    return nullptr;
  }
  // The put took the reference of the cache; this one belongs to the caller.
  coi->incRef("cget2");
  return coi;
}

// Writes the bytes to a file of the disk cache; 0, or 5 after a warning.
static int writeCacheFile(const char *file, const char *bytes, int64_t size,
                          const char *openWarning) {
  if (createParentDirs(file) != 0) {
    printWarning("cannot create caching dir for: %s", file);
    return 5;
  }
  if (infoAllowed()) printNote("saving %s\n", file);
  FILE *f = fsOpen(file, "wb");
  if (!f) {
    printWarning(openWarning, file);
    return 5;
  }
  size_t put = fwriteChunked(bytes, 1, (size_t)size, f);
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here after a
  // complete write.
  int closeRc = fclose(f);
  if ((int64_t)put != size || closeRc != 0) {
    printWarning("failed to write cache file, probably disk full: %s", file);
    return 5;
  }
  return 0;
}

int CoiCache::saveToDisk(const char *key, Coi *coi, const char *tag) {
  (void)tag;
  if (!coi->hasContent()) {
    printError("int. 35291439");
    return 9;
  }
  char file[1024];
  if (!diskCacheFileName(coi->name(), file, sizeof(file), nullptr)) return 0;
  char *content = nullptr;
  int64_t size = 0;
  coi->loadWholeFile(&content, &size);
  int rc = writeCacheFile(file, content, size, "cannot write cache file: %s");
  if (strcmp(key, coi->name()) != 0) {
    char meta[1024];
    if (diskCacheFileName(key, meta, sizeof(meta), nullptr)) {
      char text[1200];
      int n = snprintf(text, sizeof(text), "%s\n%s\n", CACHE_REDIRECT_HEADER, coi->name());
      // On truncation snprintf returns the length it wanted, so the count is cut to the 1199
      // characters really in the buffer.
      if (n >= (int)sizeof(text)) n = (int)sizeof(text) - 1;
      if (writeCacheFile(meta, text, n, "cannot write cache meta file: %s") != 0) rc = 5;
    }
  }
  return rc;
}

void clearToolCaches() {
  coiCache.clear();
  CoiOpenState::closeCachedConnections();
}
