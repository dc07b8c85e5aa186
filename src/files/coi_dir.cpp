/*
 * Walks the entries of a folder, whether it lies on disk, in an archive or on a server, and
 * supplies the path and ownership helpers such a walk needs. openDir prepares the traversal,
 * nextEntry sends each request to the reader for that kind of source and leaves out the folder
 * itself, and closeDir ends it. A local folder is listed in full at the first request, sorted, and
 * then handed out child by child. For local folders and archives the position and the open flag
 * live in the Coi's open state, so one Coi carries a single traversal at a time.
 */
#include "files/coi_dir.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_table.h"
#include "files/read_ahead.h"

// The folder is cut to size - 4 bytes first, which leaves room for the separator, the start of the
// name and the terminator. With size 10 and a folder of 20 letters, 6 bytes are copied, the
// backslash goes to index 6, 2 bytes of the name follow and the terminator lands at index 9. A cut
// is not reported: the result is 0 either way.
int joinPath(char *buffer, int size, const char *folder, const char *name) {
  if (size <= 0) return 0;
  int folderLen = (int)strlen(folder);
  if (folderLen > size - 4) folderLen = size - 4 > 0 ? size - 4 : 0;
  memcpy(buffer, folder, (size_t)folderLen);
  int at = folderLen;
  char last = folderLen ? folder[folderLen - 1] : 0;
  if (folderLen && last != ':' && last != '\\' && at < size - 1) buffer[at++] = '\\';
  int room = size - 1 - at;
  int nameLen = (int)strlen(name);
  if (nameLen > room) nameLen = room > 0 ? room : 0;
  memcpy(buffer + at, name, (size_t)nameLen);
  buffer[at + nameLen] = 0;
  return 0;
}

// The tests run left to right, so an empty or one-letter path stops at its terminator. "C:x"
// counts as absolute too, since nothing behind the colon is looked at.
bool isAbsolutePath(const char *path) {
  if (path[0] == '\\') return true;
  return path[0] && path[1] && isalpha((unsigned char)path[0]) && path[1] == ':';
}

int shadowPath(char *buffer, int size, const char *folder, const char *name) {
  char shadow[4096];
  joinPath(shadow, sizeof(shadow), folder, "zz-shadow-01");
  return joinPath(buffer, size, shadow, name);
}

PtrGuard::~PtrGuard() {
  free(buffer_);
  // The check allows a block to close its folder early; a second close would print a warning.
  if (folder_ && folder_->isDirOpen()) closeDir(folder_);
}

CoiHolder::~CoiHolder() {
  if (!coi_) return;
  // The reference goes before the count is read, so a holder of the last one deletes the object.
  if (dropRef_) coi_->decRef();
  if (coi_->refCount() == 0) delete coi_;
}

bool Coi::isDirOpen() const { return openState_ && openState_->dirOpen; }

// Tells a failed local listing from an empty folder, since nextEntry gives null for both.
bool Coi::listingFailed() const { return openState_ && openState_->listFailed; }

// Only prepares the traversal; the listing is made at the first nextLocalEntry. The pattern is
// allocated before any state changes, so running out of memory leaves the earlier state as it was.
int Coi::openLocalDir() {
  CoiOpenState *os = openState();
  size_t size = strlen(name()) + 8;
  char *pattern = (char *)malloc(size);
  if (!pattern) return 9;
  joinPath(pattern, (int)size, name(), "*");
  os->findPattern.reset(pattern);
  os->findStarted = 0;
  os->localEntries.clear();
  os->localIndex = 0;
  os->listFailed = 0;
  os->dirOpen = 1;
  return 0;
}

namespace {

// Two names of one folder as the listing orders them: by their upper-cased letters, then as
// they are. Each name ends at its length or at a backslash.
int compareNames(const unsigned char *p, size_t n, const unsigned char *q, size_t m) {
  for (size_t i = 0; i < n && i < m; i++) {
    int x = toupper(p[i]), y = toupper(q[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (n != m) return n < m ? -1 : 1;
  // Names that differ only in case still need a fixed order: "Ab" comes before "ab" because 'A' is
  // the smaller byte.
  int c = memcmp(p, q, n);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// Windows' file system keeps a folder in the order of its upper-cased names; Wine hands out the
// host's order instead, so the listing is sorted the same way everywhere.
static bool windowsNameOrder(const FsFindRecord &a, const FsFindRecord &b) {
  return compareNames((const unsigned char *)a.name, strlen(a.name), (const unsigned char *)b.name,
                      strlen(b.name)) < 0;
}

// Comparing part by part keeps a folder's contents together. For "a\z" and "a-b" a plain byte
// comparison would put "a-b" first, since '-' is below the backslash; here "a" meets "a-b" and the
// shorter name wins.
int compareWalkOrder(const char *a, const char *b) {
  const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
  for (;;) {
    size_t n = strcspn((const char *)p, "\\"), m = strcspn((const char *)q, "\\");
    int c = compareNames(p, n, q, m);
    if (c) return c;
    p += n;
    q += m;
    // A folder comes before everything in it.
    if (!*p || !*q) return *p ? 1 : *q ? -1 : 0;
    p++;
    q++;
  }
}

Coi *Coi::nextLocalEntry() {
  CoiOpenState *os = openState();
  if (!os->dirOpen) {
    printError("nextEntry() called without openDir()");
    return nullptr;
  }
  if (!os->findStarted) {
    // Set before the attempt, so a listing that failed is not tried again until the folder is
    // opened anew.
    os->findStarted = 1;
    os->localIndex = 0;
    // In a folder walk the listing was mostly made ahead, in this order.
    const int ahead = readAhead.takeListing(name(), os->localEntries);
    if (ahead == 0) {
      os->listFailed = 1;
      return nullptr;
    }
    // A negative result means that no listing was made ahead, so the folder is read here and must
    // be sorted here too.
    if (ahead < 0) {
      FsFindRecord rec;
      os->findHandle = fsFindFirst(os->findPattern ? os->findPattern.get() : "", &rec);
      if (os->findHandle == -1) {
        os->listFailed = 1;
        return nullptr;
      }
      do {
        if (strcmp(rec.name, ".") != 0 && strcmp(rec.name, "..") != 0)
          os->localEntries.push_back(rec);
      } while (fsFindNext(os->findHandle, &rec));
      fsFindClose(os->findHandle);
      os->findHandle = -1;
      std::sort(os->localEntries.begin(), os->localEntries.end(), windowsNameOrder);
    }
  }
  if (os->localIndex >= os->localEntries.size()) return nullptr;
  const FsFindRecord &rec = os->localEntries[os->localIndex++];
  // The 4 extra bytes cover separator and terminator and keep joinPath, which cuts the folder at
  // size - 4, from shortening anything.
  size_t size = strlen(name()) + strlen(rec.name) + 4;
  char *childName = (char *)malloc(size);
  if (!childName) return nullptr;
  joinPath(childName, (int)size, name(), rec.name);
  Coi *child = new Coi(childName, root_ ? root_.get() : name());
  free(childName);
  child->setFromFindData(rec);
  if (rec.attributes & FS_ATTR_DIRECTORY) child->listedDir_ = 1;
  if ((rec.attributes & FS_ATTR_DIRECTORY) && (rec.attributes & FS_ATTR_REPARSE_POINT))
    child->linkedDir_ = 1;
  child->incRef("clst");
  return child;
}

void Coi::closeLocalDir() {
  CoiOpenState *os = openState();
  if (!os->dirOpen) printWarning("closeDir() called on non-open dir");
  if (os->findHandle != -1) fsFindClose(os->findHandle);
  os->findHandle = -1;
  // nextChild takes a pattern as the sign of a local traversal, so it must not outlive the close.
  os->findPattern.reset();
  os->localEntries.clear();
  os->localIndex = 0;
  os->findStarted = 0;
  os->dirOpen = 0;
}

int openDir(Coi *coi) {
  if (coi->isArchive(false) || coi->isNet()) {
    int rc = coi->openVirtualDir();
    // Codes below 5 still leave a usable listing and are reported as success.
    if (rc >= 5) return rc;
    coi->openState()->dirOpen = 1;
    return 0;
  }
  if (coi->isLocalDir()) return coi->openLocalDir();
  printError("no filesystem directory, cannot open: %s", coi->name());
  return 9;
}

Coi *nextListedEntry(Coi *coi, const char *notOpenMessage) {
  CoiOpenState *os = coi->openState();
  if (!os->dirOpen) {
    printError("%s", notOpenMessage);
    return nullptr;
  }
  if (!os->entryList || os->entryIndex >= os->entryList->size()) return nullptr;
  Coi *entry = os->entryList->get(os->entryIndex++, __LINE__);
  if (!entry) return nullptr;
  if (Coi *cached = coiCache.get(entry->name())) return cached;
  // The list keeps its own entry; the caller gets a copy that it may release or delete.
  Coi *c = entry->copy();
  c->incRef("clst");
  return c;
}

static Coi *nextChild(Coi *coi) {
  if (coi->startsWithHttp()) return coi->httpNextEntry();
  if (coi->startsWithFtp()) return coi->ftpNextEntry();
  if (coi->isArchive(false)) return nextListedEntry(coi, "nextEntry() called without openDir()");
  if (coi->hasOpenState() && coi->openState()->findPattern) return coi->nextLocalEntry();
  if (coi->isLocalDir()) return coi->nextLocalEntry();
  printError("no directory, cannot read: %s", coi->name());
  return nullptr;
}

Coi *nextEntry(Coi *coi) {
  for (;;) {
    Coi *child = nextChild(coi);
    if (!child) return nullptr;
    // The object is still in use by the caller, so its reference is dropped but it is never
    // deleted here.
    if (child == coi) {
      // A page that lists itself: the reference it carries goes.
      if (child->decRef() == 0) printError("int. #1310281137");
      continue;
    }
    // Another object with the folder's own name would send a recursive walk round in circles; it
    // is skipped and deleted if nobody else holds it.
    if (!strcmp(child->name(), coi->name())) {
      if (child->decRef() <= 0) delete child;
      continue;
    }
    return child;
  }
}

void closeDir(Coi *coi) {
  if (coi->startsWithHttp()) {
    coi->httpCloseDir();
    return;
  }
  if (coi->startsWithFtp()) {
    coi->ftpCloseDir();
    return;
  }
  if (coi->isArchive(false)) {
    CoiOpenState *os = coi->openState();
    if (!os->dirOpen) printWarning("closeDir() called on non-open dir");
    // The entry list stays in place; only the flag that nextListedEntry checks is cleared.
    os->dirOpen = 0;
    return;
  }
  if (coi->isLocalDir()) {
    coi->closeLocalDir();
    return;
  }
  printError("no directory, cannot close: %s", coi->name());
}
