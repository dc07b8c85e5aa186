/*
 * Makes the members of an archive usable as Coi objects of their own, by listing, loading in bulk,
 * extracting one member or streaming it. For listing and bulk loading, the archive Coi passes
 * itself as the user pointer to the reader, whose callbacks build entries and put them into the
 * archive's entry list, the command chain or the cache. Single extraction finds the archive by
 * splitting the entry's name at its last double backslash. Listing, walking and single extraction
 * share the reader and entry list in the archive's open state, while streaming uses a reader in
 * the entry's own open state.
 */
#include "files/archive_entry.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "base/clock.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "base/write_errors.h"
#include "files/archive_sub_reader.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_table.h"
#include "files/file_set.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"

int64_t archiveExtractMs = 0;

// The delete sits here because the header only forward-declares the reader; deleting an incomplete
// type would not run its destructor.
void destroyArchiveSubReader(ArchiveSubReader *reader) { delete reader; }

// Creates the reader on first use and keeps it for later calls. The result is null when memory
// runs out, so callers test it.
ArchiveSubReader *CoiOpenState::subReader() {
  if (!subReaderPtr) subReaderPtr = new (std::nothrow) ArchiveSubReader;
  return subReaderPtr;
}

// Unpacks the bit fields into local time. For example, 0x406553CA gives year field 32 (2012),
// month 3, day 5, 10:30 and 10 two-second units, so 2012-03-05 10:30:20. Zero fields are not
// rejected: mktime normalizes value 0 to 30 November 1979.
int32_t dosTimeToTime(uint32_t value) {
  struct tm t {};
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  t.tm_isdst = -1;
  t.tm_year = static_cast<int>((value >> 25) & 0x7F) + 80;
  t.tm_mon = static_cast<int>((value >> 21) & 0x0F) - 1;
  t.tm_mday = static_cast<int>((value >> 16) & 0x1F);
  t.tm_hour = static_cast<int>((value >> 11) & 0x1F);
  t.tm_min = static_cast<int>((value >> 5) & 0x3F);
  t.tm_sec = static_cast<int>((value << 1) & 0x3E);
  time_t result = mktime(&t);
  if (result == static_cast<time_t>(-1)) return 0x7FFFFFFF;
  int64_t seconds = static_cast<int64_t>(result);
  // Times from 2038 on do not fit the 32-bit result.
  if (seconds < 0 || seconds > 0x7FFFFFFF) return 0x7FFFFFFF;
  // 0x74320000 is 18 January 2038, 00:00. A date from there on that still yields a small positive
  // number has wrapped around, so it gets the maximum as well.
  if (value >= 0x74320000u && seconds <= 0x6FFFFFFF) return 0x7FFFFFFF;
  return static_cast<int32_t>(seconds);
}

namespace {

// archive + "\\" + the path inside it with backslashes.
std::string entryName(const Coi *archive, const char *path) {
  std::string full = archive->name();
  full += "\\\\";
  full += path;
  // Just the appended path is converted; the archive's own name stays as it is. Archive C:\d\a.tgz
  // with x/y.log becomes C:\d\a.tgz\\x\y.log.
  for (size_t i = full.size() - strlen(path); i < full.size(); i++)
    if (full[i] == '/') full[i] = '\\';
  return full;
}

// A new entry Coi with the archive as its root and the header's size and time, through a
// listing record without attribute bits: a writable, visible file.
Coi *newEntry(const Coi *archive, const char *path, uint32_t flags, int64_t size, int64_t time) {
  // Bit 0 of the flags says the time is already in Unix seconds; without it the value is a packed
  // DOS date and time.
  int64_t seconds = (flags & 1) ? time : dosTimeToTime(static_cast<uint32_t>(time));
  std::string full = entryName(archive, path);
  Coi *entry = new Coi(full.c_str(), archive->name());
  FsFindRecord rec;
  rec.size = size;
  FileTimeWords ft;
  unixToFileTime(seconds, &ft);
  rec.writeTime = rec.creationTime = (static_cast<uint64_t>(ft.high) << 32) | ft.low;
  entry->setFromFindData(rec);
  return entry;
}

// The reader reads the attached content when there is one, else the file.
ArchiveSubReader *readerWithInput(Coi *archive) {
  CoiOpenState *os = archive->openState();
  ArchiveSubReader *reader = os->subReader();
  if (!reader) {
    printError("out of memory: %s", archive->name());
    return nullptr;
  }
  // The reader is reused between calls, so its input is set again on both branches, with null
  // selecting the file.
  if (os->content)
    reader->setInput(os->content.get(), os->contentSize, os->contentTime);
  else
    reader->setInput(nullptr, 0, 0);
  return reader;
}

// Callback for openZipDir. The list stores a copy, so the temporary entry is deleted right after
// the insertion.
int zipListEntry(void *user, const char *name, uint32_t flags, int64_t size, int64_t time,
                 char *, uint32_t) {
  if (userBreak) return 2;
  if (!(flags & 0x80000000u)) {
    printError("int. error #2129.2: invalid call");
    return 1;
  }
  Coi *archive = static_cast<Coi *>(user);
  Coi *entry = newEntry(archive, name, flags, size, time);
  archive->openState()->entries()->insertCopy(entry, -1);
  delete entry;
  return 0;
}

// Callback for walkZip that decides by name and size: 0 extracts the entry, 1 skips it, 2 reports
// a user break. The size limit is tested before the nested archive rule, so an oversized nested
// archive is skipped too.
int zipSelectEntry(void *user, const char *name, uint32_t flags, int64_t size, int64_t,
                   char *, uint32_t) {
  if (userBreak) return 2;
  if (!(flags & 0x80000000u)) {
    printError("int. error #2129.1: invalid call");
    return 1;
  }
  Coi *archive = static_cast<Coi *>(user);
  std::string full = entryName(archive, name);
  if (size > memLimit) {
    printNote("content too large (%lldm), skipping:", (long long)(size / 1000000));
    printNote("%s", full.c_str());
    return 1;
  }
  if (isArchiveName(name)) return 0;  // nested archives are always extracted
  // A top-level entry has its last backslash in the separator, so the leaf is the whole inner
  // path. A folder entry ending in a slash yields an empty leaf.
  const char *leaf = strrchr(full.c_str(), '\\');
  leaf = leaf ? leaf + 1 : full.c_str();
  if (!matchDirMasks(full.c_str(), false, true)) return 1;
  int fileMatch = matchFileMasks(leaf);
  return fileMatch == 1 || fileMatch == 2 ? 0 : 1;
}

// Callback for walkZip that owns the content buffer from the moment it is called: each path either
// frees it or hands it to the new entry. A plain file goes through the command chain at once and
// is dropped if nobody keeps it; nested archives, folders and kept files go into the cache.
int zipTakeEntry(void *user, const char *name, uint32_t flags, int64_t size, int64_t time,
                 char *content, uint32_t) {
  if (userBreak) {
    free(content);
    return 9;
  }
  if (!(flags & 0x80000000u)) {
    printError("int. error #2129.3: invalid call");
    free(content);
    return 0;
  }
  size_t len = strlen(name);
  bool folderEntry = len > 0 && name[len - 1] == '/';
  if (folderEntry && !toolSettings.withDirs) {
    free(content);
    return 0;
  }
  Coi *archive = static_cast<Coi *>(user);
  CoiOpenState *aos = archive->openState();
  // Remembers whether the archive had been listed before this walk, since adding its entries again
  // would duplicate them.
  bool wasListed = aos->listed != 0;
  Coi *entry = newEntry(archive, name, flags, size, time);
  // The reader's buffer keeps room behind the data, so it is taken over as it is: one copy of
  // each entry exists.
  if (!content) {
    // An entry without data gets a buffer of exactly the ten zero bytes written below.
    size = 0;
    content = static_cast<char *>(malloc(10));
    if (!content) {
      printError("out of memory (%lld): %s", 10LL, entry->name());
      delete entry;
      return 9;
    }
  }
  // Needs at least ten spare bytes behind the data. The zeros are not counted in the size passed
  // to setContent.
  memset(content + size, 0, 10);
  entry->setContent(content, size, (flags & 1) ? time : dosTimeToTime(static_cast<uint32_t>(time)));

  bool plainFile = !isArchiveName(name) && !folderEntry;
  if (plainFile && !toolSettings.cacheAll) {
    int32_t files = 0, folders = 0;
    int64_t bytes = 0, newest = 0, commandValue = 0;
    int rc = execSingleFile(entry, 1, &files, 0, &folders, &bytes, &commandValue, &newest);
    // The entry may be deleted only if the chain does not collect files and nobody holds a
    // reference; otherwise it continues into the cache.
    if (!commandChain.collectFiles && entry->refCount() == 0) {
      delete entry;
      return rc >= toolSettings.stopThreshold ? rc : 0;
    }
  }
  std::string key = entry->name();
  if (coiCache.put(key.c_str(), entry, "zip", 0) != 0) {
    printError("unable to cache: %s (%lld)", key.c_str(), (long long)size);
    if (entry->refCount() == 0) delete entry;
    return 0;
  }
  aos->extractedCount++;
  aos->extractedBytes += static_cast<uint64_t>(size);
  if (loadProgressHook && scanCounter.redrawDue()) {
    int rc = loadProgressHook(entry, static_cast<int32_t>(aos->extractedCount), 0,
                              static_cast<int32_t>(aos->extractedBytes / 1000000), 0, "");
    if (rc >= toolSettings.stopThreshold) return rc;
  }
  if (!wasListed) aos->entries()->insertCopy(entry, -1);  // a copy: name, root, size, time
  return 0;
}

}  // namespace

// Splits at the last double backslash, so a nested name yields the innermost archive:
// C:\a.tgz\\b.tgz\\c.log gives C:\a.tgz\\b.tgz. Names without a pair give null.
// loadArchiveEntryContent gives the reference back with decRef when it is done.
Coi *Coi::parentArchive() {
  const char *n = name();
  const char *pair = nullptr;
  for (const char *p = n; p[0] && p[1]; p++)
    if (p[0] == '\\' && p[1] == '\\') pair = p;
  if (!pair) return nullptr;
  size_t at = static_cast<size_t>(pair - n);
  // A share (\\server) or a drive root holds no archive.
  if (at < 4 || n[at - 1] == ':') return nullptr;
  if (at >= 291) {
    printError("url overflow, cannot split: %s", n);
    return nullptr;
  }
  std::string archiveName(n, at);
  if (Coi *cached = coiCache.get(archiveName.c_str())) return cached;
  Coi *archive = new Coi(archiveName.c_str());
  // The caller's reference is taken before the object is offered to the cache, and the object is
  // returned whether or not the cache takes it.
  archive->incRef("parc");
  coiCache.put(archiveName.c_str(), archive, "parc", 0);
  return archive;
}

// Fills the entry list through zipListEntry and rewinds the entry index so iteration starts at the
// first entry. An empty archive and an unreadable one differ just in the message; both return 9.
int Coi::openZipDir() {
  if (loadNetContent() != 0) return 9;
  ArchiveSubReader *reader = readerWithInput(this);
  if (!reader) return 9;
  int rc = reader->list(name(), zipListEntry, this);
  if (rc == 1) {
    printNote("empty zip, skipping: %s\n", name());
    return 9;
  }
  if (rc > 1) {
    printNote("cannot read, skipping: %s\n", name());
    return 9;
  }
  openState()->entryIndex = 0;
  return 0;
}

// Extracts one member named by its full name, which must start with this archive's name. On
// success the caller owns the buffer and must release it with free; on failure the outputs stay
// null and zero.
int Coi::loadzipsub(const char *subName, int64_t limit, char **buffer, int64_t *size,
                    int64_t *time) {
  (void)limit;  // the memory limit checks of the callers and the tar reader apply instead
  *buffer = nullptr;
  *size = 0;
  *time = 0;
  size_t archiveLen = strlen(name());
  if (!subName || strncmp(subName, name(), archiveLen) != 0) {
    printError("loadzipsub failed: %.30s not relative to %.30s", subName ? subName : "", name());
    return 9;
  }
  const char *rest = subName + archiveLen;
  // Also rejects a longer name that merely shares the prefix, such as a.tgz2 against a.tgz.
  if (rest[0] != '\\' || rest[1] != '\\') {
    printError("loadzipsub: wrong subname format: %s", rest);
    return 9;
  }
  const char *path = rest + 2;
  if (!*path) {
    printError("loadzipsub: wrong call, no subfile: %s", subName);
    printError("loadzipsub: ... called on parent  : %s", name());
    return 9;
  }
  if (loadNetContent() != 0) return 9;
  ArchiveSubReader *reader = readerWithInput(this);
  if (!reader) return 9;
  int64_t start = currentTick();
  // A miss fails here too: the archive lacks the entry.
  if (reader->open(name(), path) != 0) {
    printError("loadzipsub: cannot open %s within %s", path, name());
    return 9;
  }
  char *bytes = nullptr;
  int64_t n = 0, t = 0;
  int rc = reader->extract(&bytes, &n, &t);
  // Closed before the result is examined, so the failure path leaves the reader closed as well.
  reader->close();
  if (rc != 0 || !bytes) {
    free(bytes);
    if (rc == 0) printError("loadzipsub: cannot open %s within %s", path, name());
    return rc != 0 ? rc : 9;
  }
  archiveExtractMs += currentTick() - start;
  // The reader leaves room behind the data for the terminating zeros.
  memset(bytes + n, 0, 10);
  *buffer = bytes;
  *size = n;
  *time = t;
  return 0;
}

int Coi::walkZip() {
  if (loadNetContent() != 0) return 9;
  ArchiveSubReader *reader = readerWithInput(this);
  if (!reader) return 9;
  // Taken before the first entry is loaded, so that a failed walk can drop what came after it.
  // Without the hook it stays -1 and nothing is dropped.
  const int64_t mark = archiveMarkHook ? archiveMarkHook() : -1;
  int rc = reader->walk(name(), zipSelectEntry, zipTakeEntry, this);
  // Set even after a failed walk, so a later walk does not insert the same entries a second time.
  openState()->listed = 1;
  if (rc == 0 || rc == 1 || rc == 11) return 0;
  // Its entries went into the load as they came; a failed check at the end (or a read that
  // broke off) means they may be garbled. A stop by the user keeps what was loaded.
  if (!userBreak && mark >= 0 && archiveDropHook) archiveDropHook(mark, name());
  return 9;
}

// Opens the entry for streaming, read-only. Archive name and inner path come from the root and the
// stored subPath if both exist, otherwise from splitting the name.
int Coi::openZipEntry(const char *mode) {
  if (strcmp(mode, "rb") != 0) return 9;
  if (loadNetContent() != 0) return 9;
  CoiOpenState *os = openState();
  std::string archive = root(true) ? root(true) : "";
  if (archive.empty() || !os->subPath) {
    const char *sub = archiveSubName();
    if (!sub) {
      printError("wrong name format, cannot read: %s", name());
      return 9;
    }
    // sub points at the second of the two backslashes
    size_t archiveLen = static_cast<size_t>(sub - name()) - 1;
    if (archiveLen == 0) {
      printError("wrong zip name, cannot read: %s", name());
      return 9;
    }
    archive.assign(name(), archiveLen);
    size_t n = strlen(sub + 1) + 1;
    char *path = static_cast<char *>(malloc(n));
    if (!path) return 9;
    memcpy(path, sub + 1, n);
    os->subPath.reset(path);
  }
  ArchiveSubReader *reader = os->subReader();
  if (!reader) return 9;
  // This open state belongs to the entry, so content attached to it would not be the archive's
  // bytes; the reader is pointed at the archive file instead.
  reader->setInput(nullptr, 0, 0);
  if (reader->open(archive.c_str(), os->subPath.get()) != 0) return 9;
  os->isOpen = 1;
  return 0;
}

int64_t Coi::readZipEntry(char *buffer, int64_t length) {
  CoiOpenState *os = openState();
  // Reads the pointer directly, because subReader() would create a reader that has nothing open.
  ArchiveSubReader *reader = os->subReaderPtr;
  if (!reader || !reader->archive()) {
    printError("read on non-open file: %s", name());
    return 0;
  }
  return reader->read(buffer, length);
}

// Works without a reader too. The reader object itself is kept for the next open.
int Coi::closeZipEntry() {
  CoiOpenState *os = openState();
  if (os->subReaderPtr) os->subReaderPtr->close();
  os->isOpen = 0;
  return 0;
}

int loadArchiveEntryContent(Coi *entry) {
  if (!entry->isZipEntry() || entry->hasContent()) return 0;
  CoiOpenState *os = entry->openState();
  int64_t size = entry->getSize();
  // Checked before the archive is looked up, which spares listing it for an entry already known to
  // be too large.
  if (size > memLimit) {
    snprintf(os->errorDetail, sizeof(os->errorDetail), " - content too large (%u mb)",
             static_cast<unsigned>(size / 1000000));
    noteMemLimitOnce();
    return 1;
  }
  Coi *archive = entry->parentArchive();
  if (!archive) return 0;
  // From here on failures set the result instead of returning, because the archive reference must
  // be released at the end.
  int result = 0;
  size_t archiveLen = strlen(archive->name());
  if (strncmp(entry->name(), archive->name(), archiveLen) != 0) {
    printWarning("cannot get element, name mismatch: %s / %s", entry->name(), archive->name());
    result = 1;
  } else {
    CoiOpenState *aos = archive->openState();
    // Listing may still leave no entry list, which is why the loop below tests the pointer again.
    if (!aos->entryList || aos->entryList->size() == 0) archive->openVirtualDir();
    Coi *listed = nullptr;
    for (int32_t i = 0; aos->entryList && i < aos->entryList->size(); i++) {
      Coi *e = aos->entryList->get(i, __LINE__);
      if (e && strcmp(e->name(), entry->name()) == 0) {
        listed = e;
        break;
      }
    }
    if (!listed) {
      snprintf(os->errorDetail, sizeof(os->errorDetail), " - no such element");
      // The size from the listing is checked as well, since the entry's own size may differ from
      // it.
      result = 1;
    } else if (listed->getSize() > memLimit) {
      snprintf(os->errorDetail, sizeof(os->errorDetail), " - content too large (%u mb)",
               static_cast<unsigned>(listed->getSize() / 1000000));
      noteMemLimitOnce();
      result = 1;
    } else {
      char *buffer = nullptr;
      int64_t n = 0, t = 0;
      int rc = archive->loadzipsub(entry->name(), 100000000, &buffer, &n, &t);
      if (rc != 0) {
        printError("loading failed (%d): %s", rc, entry->name());
        result = 9;
      } else {
        entry->setContent(buffer, n, t);
        // Replaces the earlier size with the number of bytes actually extracted.
        entry->setSize(n);
      }
    }
  }
  if (archive->decRef() <= 0) delete archive;
  return result;
}
