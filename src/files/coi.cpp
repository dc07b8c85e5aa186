/*
 * Implements the object that stands for one file, folder, network address or archive entry, all
 * told apart by the text of the name. Size, times and flags come from a directory listing, a
 * setter or a stat made on first demand; bits in known_ record which facts are held, and status_
 * is 0 before a stat, 1 after success and 9 after failure. Whatever belongs to an opened object
 * sits in a separate state, created on first use and deleted with the object. The extension list
 * at the end decides which names count as archives, and so which names are entries inside one.
 */
#include "files/coi.h"

#include <cctype>
#include <cstring>

#include "base/key_map.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "files/relative_names.h"
#include "files/archive_entry.h"
#include "files/coi_table.h"
#include "files/file_status.h"
#include "base/chunked_io.h"
#include "base/file_utils.h"

uint8_t coiTrace = 0;

// Null comes back both for a null text and when memory runs out; a caller that must tell them
// apart tests the text first, as setRefName does.
static char *copyText(const char *text) {
  if (!text) return nullptr;
  size_t n = strlen(text) + 1;
  char *copy = (char *)malloc(n);
  if (copy) memcpy(copy, text, n);
  return copy;
}

static size_t textCost(const OwnedText &text) { return text ? strlen(text.get()) + 1 : 0; }

// ---- open state

CoiOpenState::~CoiOpenState() {
  // The open traversal is only reported here; the find handle is still closed below. A handle of
  // -1 means that no search is open.
  if (dirOpen) printError("missing closeDir() after dir traversal, %p", (void *)this);
  releaseClients();
  delete headerMap;
  delete entryList;
  if (subReaderPtr) destroyArchiveSubReader(subReaderPtr);
  if (file) fclose(file);
  if (findHandle != -1) fsFindClose(findHandle);
}

void CoiOpenState::freeLineWindow() {
  lineWindow.reset();
  lineAvail = 0;
  linePos = 0;
  lineEofState = 0;
  lineBytes = 0;
}

CoiTable *CoiOpenState::entries() {
  // Created on first use and owned by the open state, whose destructor deletes it.
  if (!entryList) entryList = new CoiTable();
  return entryList;
}

// ---- construction and lifetime

Coi::Coi(const char *name, const char *root) {
  if (!name) {
    printError("int. #21161820");
    name = "";
  }
  // Drops a leading ".\" so that ".\a.txt" and "a.txt" get the same name.
  if (name[0] == '.' && name[1] == '\\') name += 2;
  const char *scheme = nullptr;
  if (!strncmp(name, "http://", 7)) scheme = name + 7;
  else if (!strncmp(name, "ftp://", 6)) scheme = name + 6;
  if (scheme && !strchr(scheme, '/')) {
    // A bare host is its root page.
    size_t n = strlen(name);
    char *copy = (char *)malloc(n + 2);
    if (copy) {
      memcpy(copy, name, n);
      copy[n] = '/';
      copy[n + 1] = 0;
    }
    name_.reset(copy);
  } else {
    name_.reset(copyText(name));
  }
  if (!name_) printError("out of memory: coi.ctr.1");
  if (root) root_.reset(copyText(root));
}

Coi::~Coi() {
  // Deleting with holders left is a caller's fault; say so, then release what is ours anyway,
  // since the object itself is gone for every holder.
  if (refCount_ > 0) printError("url has %d refs open, cannot dtr: %s", (int)refCount_, name());
  if (openState_ && openState_->file) {
    printError("missing close on %s", name());
    fclose(openState_->file);
    // The open state's destructor closes its file too, so the pointer has to be cleared before the
    // delete.
    openState_->file = nullptr;
  }
  delete openState_;
  openState_ = nullptr;
}

Coi *Coi::copy() const {
  // Copies the names and known facts only. The holders and the open state stay with the original,
  // so the copy has to be opened by itself.
  Coi *c = new Coi(name(), root_.get());
  c->refName_.reset(copyText(refName_.get()));
  c->listText_.reset(copyText(listText_.get()));
  c->status_ = status_;
  c->known_ = known_;
  c->size_ = size_;
  c->mtime_ = mtime_;
  c->ctime_ = ctime_;
  c->readable_ = readable_;
  c->writable_ = writable_;
  c->isDir_ = isDir_;
  c->listedDir_ = listedDir_;
  c->linkedDir_ = linkedDir_;
  c->hidden_ = hidden_;
  c->noFollow_ = noFollow_;
  c->binary_ = binary_;
  c->archive_ = archive_;
  c->utf16Kind_ = utf16Kind_;
  return c;
}

int32_t Coi::incRef(const char *tag) {
  (void)tag;
  return ++refCount_;
}

int32_t Coi::decRef() {
  // Reaching 0 deletes nothing; the new count goes back to the caller, who has to act on it.
  --refCount_;
  if (refCount_ < 0) printWarning("ref.cnt underflow (%d): %s\n", (int)refCount_, name());
  return refCount_;
}

CoiOpenState *Coi::openState() {
  if (!openState_) openState_ = new CoiOpenState();
  return openState_;
}

int64_t Coi::memoryFootprint() const {
  int64_t total = (int64_t)sizeof(Coi);
  total += (int64_t)(textCost(name_) + textCost(root_) + textCost(refName_) + textCost(listText_));
  if (openState_) {
    total += (int64_t)sizeof(CoiOpenState);
    // An estimate: the content and the texts are counted, the line window and the entry list are
    // not.
    total += (int64_t)openState_->contentSize;
    total += (int64_t)(textCost(openState_->subPath) + textCost(openState_->findPattern));
  }
  return total;
}

// ---- names

int Coi::setName(const char *name, const char *root) {
  // Copied before anything is replaced, so the argument may be the object's own current name, and
  // the old name survives when memory runs out.
  char *copy = copyText(name);
  if (!copy) {
    printError("out of memory: coi.ctr.1");
    return 9;
  }
  // The first name of an opened Coi stays known (an http redirect renames it).
  if (openState_ && !openState_->priorName) openState_->priorName = std::move(name_);
  name_.reset(copy);
  if (root) root_.reset(copyText(root));
  return 0;
}

const char *Coi::priorName() const {
  if (openState_ && openState_->priorName) return openState_->priorName.get();
  return name();
}

const char *Coi::root(bool raw) const {
  if (root_) return root_.get();
  // Raw lets a caller tell a missing root from an empty one; otherwise the result can be used as
  // text without a null test.
  return raw ? nullptr : "";
}

const char *Coi::rootrelname() const {
  bool trace = toolSettings.debug || coiTrace;
  if (!root_) {
    if (trace) printOut("coi.rrname.noroot: %s\n", name());
    return name();
  }
  const char *rel = relativeToRoot(root_.get(), name());
  if (*rel == '\\') rel++;
  if (trace) printOut("coi.rootrelname: %s\n", rel);
  return rel;
}

const char *Coi::leafName() const {
  const char *n = name();
  // For "a.zip\\dir\f.txt" the part inside the archive is "\dir\f.txt" and the leaf "f.txt". The
  // loop stops before the last character, so the folder entry "\dir\" gives "dir\" and not an
  // empty text.
  if (const char *sub = archiveSubName()) {
    // Entry paths use backslashes; a folder entry keeps its own trailing one.
    size_t len = strlen(sub);
    const char *leaf = sub + 1;
    for (size_t i = 0; i + 1 < len; i++)
      if (sub[i] == '\\') leaf = sub + i + 1;
    return leaf;
  }
  if (const char *p = strrchr(n, '\\')) return p + 1;
  // Covers a drive without a folder: "d:x.txt" gives "x.txt".
  if (const char *p = strrchr(n, ':')) return p + 1;
  return n;
}

const char *Coi::refName(bool raw) const {
  if (refName_) return refName_.get();
  return raw ? nullptr : "";
}

int Coi::setRefName(const char *text) {
  if (!text) {
    refName_.reset();
    return 0;
  }
  char *copy = copyText(text);
  // The old text is still in place when the copy fails.
  if (!copy) return 9;
  refName_.reset(copy);
  return 0;
}

int Coi::setListText(const char *text) {
  if (!text) {
    listText_.reset();
    return 0;
  }
  char *copy = copyText(text);
  if (!copy) return 9;
  listText_.reset(copy);
  return 0;
}

// ---- status

int Coi::stat() {
  // The first result is final, failure included: a file created after a failed stat stays missing
  // for this object.
  if (status_) return status_ == 1 ? 0 : 9;
  if (isNet() || isZipEntry()) {
    // Only an http name about which nothing is known asks the server. Ftp names and archive
    // entries succeed at once and keep the values that were set for them. A failed request returns
    // before status_ is set here.
    if (known_ == 0 && startsWithHttp()) {
      if (int rc = statHttp()) return rc;
    }
    status_ = 1;
    return 0;
  }
  uint8_t dir = 0, r = 0, w = 0;
  int64_t mtime = 0, size = 0, times[2] = {0, 0};
  if (getFileStat(name(), &dir, &r, &w, &mtime, &size, times) != 0) {
    status_ = 9;
    return 9;
  }
  status_ = 1;
  size_ = size;
  mtime_ = mtime;
  ctime_ = times[0];
  readable_ = r;
  writable_ = w;
  isDir_ = dir;
  // Added to the bits already there, so facts from other sources, such as the binary flag, stay
  // known.
  known_ |= COI_KNOWN_SIZE | COI_KNOWN_TIMES | COI_KNOWN_READABLE | COI_KNOWN_WRITABLE |
            COI_KNOWN_DIR;
  return 0;
}

// Any single fact is enough, even one that came from setBinary or setArchive alone.
bool Coi::hasStatInfo() { return known_ != 0; }
bool Coi::hasTimeInfo() { return hasStatInfo(); }

int64_t Coi::getSize() {
  if (!status_) stat();
  if (status_ != 1) return -1;
  return size_;
}

void Coi::setSize(int64_t size) {
  // Leaves status_ alone: on a local file without a status, the next getSize runs stat and takes
  // the size from disk. Network names and archive entries keep the value given here.
  size_ = size;
  known_ |= COI_KNOWN_SIZE;
}

int64_t Coi::getTime() {
  if (!status_) stat();
  if (status_ != 1) return -1;
  return toolSettings.useCtime ? ctime_ : mtime_;
}

void Coi::setTimes(int64_t mtime, int64_t ctime) {
  mtime_ = mtime;
  ctime_ = ctime;
  known_ |= COI_KNOWN_TIMES;
}

bool Coi::selfTestDir() const {
  // The self test decides by name alone, without touching the disk: "." and any name containing
  // "dir" are folders.
  return !strcmp(name(), ".") || strstr(name(), "dir") != nullptr;
}

bool Coi::computeDirFlag() {
  if (selfTestMode) return selfTestDir();
  bool dir;
  // The order matters: an archive counts as a folder before its file facts are looked at, an entry
  // is judged by its trailing slash, and the disk is asked only for local names whose flag is not
  // yet known.
  if (isArchive(false)) dir = true;
  else if (int kind = isZipEntry()) dir = kind == 2;
  else if (known_ & COI_KNOWN_DIR) dir = isDir_ != 0;
  else if (startsWithHttp()) dir = false;
  else if (startsWithFtp()) dir = ftpIsFolder();
  else {
    if (!status_) stat();
    dir = status_ == 1 && isDir_;
  }
  // Storing the answer also sets the known bit, so a repeated call for a plain local name needs no
  // stat.
  setDir(dir);
  return dir;
}

bool Coi::isDir() {
  if (selfTestMode) return selfTestDir();
  if (isArchive(false)) return true;
  // Entries are no folders here, even those with a trailing backslash; computeDirFlag is the one
  // that tells the two apart. An entry that is itself an archive has already returned true above.
  if (isZipEntry()) return false;
  return computeDirFlag();
}

bool Coi::isLocalDir() {
  if (!status_) stat();
  return status_ == 1 && isDir_;
}

void Coi::setDir(bool flag) {
  isDir_ = flag ? 1 : 0;
  known_ |= COI_KNOWN_DIR;
}

bool Coi::isHidden() {
  if (!status_) stat();
  return hidden_ != 0;
}

bool Coi::isNoFollowDir() { return noFollow_ && isDir(); }

bool Coi::isWritable() {
  if (isNet() || isZipEntry() || isArchive(false)) return false;
  if (!status_) stat();
  if (status_ != 1) return false;
  return writable_ && !isDir_;
}

bool Coi::exists(bool foldersToo) {
  // Network names and entries are taken to exist without a check. Local names are looked up anew
  // on every call, independent of a cached stat.
  if (isNet() || isZipEntry()) return true;
  uint32_t attributes = fsAttributes(name());
  if (attributes == FS_INVALID_ATTRIBUTES) return false;
  if (attributes & FS_ATTR_DIRECTORY) return foldersToo;
  return true;
}

void Coi::setBinary(bool flag) {
  binary_ = flag ? 1 : 0;
  known_ |= COI_KNOWN_BINARY;
}

void Coi::setFromFindData(const FsFindRecord &record) {
  isDir_ = (record.attributes & FS_ATTR_DIRECTORY) ? 1 : 0;
  // System files count as hidden too.
  hidden_ = (record.attributes & (FS_ATTR_HIDDEN | FS_ATTR_SYSTEM)) ? 1 : 0;
  writable_ = (record.attributes & FS_ATTR_READONLY) ? 0 : 1;
  size_ = record.size;
  mtime_ = fileTimeValueToUnix((int64_t)record.writeTime);
  ctime_ = fileTimeValueToUnix((int64_t)record.creationTime);
  known_ |= COI_KNOWN_SIZE | COI_KNOWN_TIMES | COI_KNOWN_DIR | COI_KNOWN_HIDDEN |
            COI_KNOWN_LISTED_WRITABLE;
  // A listing replaces the stat, so later questions about size and times need no further disk
  // access for each file.
  status_ = 1;
}

// ---- kinds by name

bool Coi::startsWithHttp() const { return !strncmp(name(), "http://", 7); }
bool Coi::startsWithFtp() const { return !strncmp(name(), "ftp://", 6); }
bool Coi::isNet() const { return startsWithHttp() || startsWithFtp(); }

bool Coi::isNetOrArchive(bool withArchives) {
  if (isNet() || isZipEntry()) return true;
  return withArchives && isArchive(false);
}

bool Coi::ftpIsFolder() const {
  if (!startsWithFtp()) return false;
  size_t n = strlen(name());
  // A trailing slash or a stored folder flag decides; the server is not asked.
  if (n && name()[n - 1] == '/') return true;
  return (known_ & COI_KNOWN_DIR) && isDir_;
}

bool Coi::httpIsFolder() const { return false; }

const char *Coi::archiveSubName() const {
  const char *n = name();
  // A double backslash joins archive and entry. In "a.zip\\dir\f.txt" the pair starts at offset 5,
  // the five characters before it end in a known extension, and the result is "\dir\f.txt". It
  // points into the name and is valid until that changes. A share name that begins with the pair
  // has nothing in front of it and gives null.
  const char *pair = strstr(n, "\\\\");
  if (!pair) return nullptr;
  if (!archiveExtensionAtEnd(n, (size_t)(pair - n))) return nullptr;
  return pair + 1;
}

int Coi::isZipEntry() const {
  const char *sub = archiveSubName();
  if (!sub) return 0;
  size_t len = strlen(sub);
  // The text starts with the second backslash of the pair, so it is never empty and the last
  // character exists.
  char last = sub[len - 1];
  return (last == '\\' || last == '/') ? 2 : 1;
}

bool Coi::isArchive(bool force) {
  // The first two tests hold even with force, which overrides only the settings test behind them.
  if (listedDir_) return false;
  if (toolSettings.quickArc && isZipEntry()) return false;
  if (!force && !(toolSettings.arc && toolSettings.archiveSupport)) return false;
  // Only a stored true settles the question; a stored false falls through to the name.
  if ((known_ & COI_KNOWN_ARCHIVE) && archive_) return true;
  return isArchiveName(name());
}

bool Coi::archiveFlag() const { return (known_ & COI_KNOWN_ARCHIVE) && archive_; }

void Coi::setArchive(bool flag) {
  archive_ = flag ? 1 : 0;
  known_ |= COI_KNOWN_ARCHIVE;
}

// ---- archive extensions

static const char *const builtinExtensions[] = {".zip", ".jar",  ".ear", ".war",     ".aar",
                                                ".xpi", ".tar.gz", ".tar", ".tgz", ".tar.bz2",
                                                ".tbz2", ".gz",   ".bz2"};

ArchiveExtensionList archiveExtensions;

ArchiveExtensionList::ArchiveExtensionList() {
  envCopy_[0] = 0;
  load(getenv("ZMT_ZIP_EXT"));
}

void ArchiveExtensionList::load(const char *envValue) {
  count_ = 0;
  for (const char *e : builtinExtensions) entries_[count_++] = e;
  // The null behind the last entry is kept up after every addition, so the array needs one slot
  // more than MAX_ENTRIES.
  entries_[count_] = nullptr;
  if (!envValue) return;
  // The added entries point into this copy, so it has to live as long as the list, and each load
  // overwrites them.
  snprintf(envCopy_, sizeof(envCopy_), "%s", envValue);
  char *p = envCopy_;
  while (*p) {
    char *dot = strchr(p, '.');
    if (!dot) break;
    char *end = dot + 1;
    while (*end && isalnum((unsigned char)*end)) end++;
    // Read before the separator is overwritten by the terminator. In ".foo,.bar" the comma becomes
    // the end of ".foo" and the search goes on behind it; behind ".bar" the text is over and the
    // loop ends.
    bool more = *end != 0;
    *end = 0;
    if (count_ >= MAX_ENTRIES) {
      fputs("Error: too many extensions in ZMT_ZIP_EXT\n", stderr);
      break;
    }
    entries_[count_++] = dot;
    entries_[count_] = nullptr;
    if (!more) break;
    p = end + 1;
  }
}

// Gives the length of the first matching extension, without regard to case. Since ".tar.gz" stands
// before ".gz" in the list, "x.tar.gz" gives 7 and not 3. The text need not end at length, which
// lets archiveSubName test just the front of a name.
int archiveExtensionAtEnd(const char *text, size_t length) {
  for (int i = 0; i < archiveExtensions.count(); i++) {
    const char *ext = archiveExtensions.entry(i);
    size_t n = strlen(ext);
    if (n == 0 || n > length) continue;
    const char *tail = text + length - n;
    size_t k = 0;
    while (k < n && tolower((unsigned char)tail[k]) == tolower((unsigned char)ext[k])) k++;
    if (k == n) return (int)n;
  }
  return 0;
}

bool isArchiveName(const char *name) {
  size_t length = strlen(name);
  if (!strncmp(name, "http://", 7)) {
    if (const char *q = strrchr(name, '?')) length = (size_t)(q - name);
  }
  return archiveExtensionAtEnd(name, length) > 0;
}
