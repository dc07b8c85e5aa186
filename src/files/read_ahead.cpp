#include "files/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "base/file_utils.h"
#include "base/helper_thread.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_dir.h"
#include "files/coi_io.h"
#include "files/file_set.h"

ReadAhead &readAhead = *new ReadAhead;

namespace {

// A wait looks at userBreak this often: the viewer sets it without waking anyone. A waiting walk
// also takes whatever came meanwhile.
constexpr std::chrono::milliseconds kBreakPoll{50};
// A waiting walk is woken when its entry came with this much behind it, so that it works through
// a batch while the thread reads the next one: the two taking turns at every file cost a third of
// a load under Wine.
constexpr int kWakeFiles = 32;
constexpr int64_t kWakeBytes = 4 << 20;
// Helpers beside the walk's thread and the lister: the reads gain from a few at once (under Wine
// most), the making of blocks from every core, the walk from a machine left some room.
constexpr int kMaxHelpers = 4;

// The smallest buffer that holds a file of the size with the zero bytes behind it.
int sizeClassFor(int64_t size) {
  int k = 0;
  while ((PRELOAD_HEAD << k) < size + 1 + PRELOAD_PAD) k++;
  return k;
}

bool copyName(char *to, const char *from, int size) {
  const size_t n = strlen(from);
  if (n >= static_cast<size_t>(size)) return false;
  memcpy(to, from, n + 1);
  return true;
}

}  // namespace

ReadAhead::ReadAhead() {
  for (auto &list : free_) list.reserve(64);
}

void ReadAhead::setQueueLimits(int files, int64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  nextQueueFiles_ = files > 0 && files <= kQueueFiles ? files : kQueueFiles;
  nextQueueBytes_ = bytes > 0 ? bytes : kQueueBytes;
}

void ReadAhead::setHelpers(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  nextHelpers_ = count < 0 ? -1 : std::min(count, kMaxHelpers);
}

int ReadAhead::helpers() const {
  if (nextHelpers_ >= 0) return nextHelpers_;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, std::min(kMaxHelpers, cores - 1));
}

bool ReadAhead::walkWaiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return walkWaiting_;
}

bool ReadAhead::begin(const char *root, bool hidden, bool subFolders, int64_t limit) {
  Rules rules;
  rules.hidden = hidden;
  rules.subFolders = subFolders;
  rules.limit = limit;
  return begin(root, rules);
}

bool ReadAhead::begin(const char *root, const Rules &rules) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int helpers = this->helpers();
  if (running_ || helpersRunning_ > 0) return false;
  taken_ = missed_ = 0;
  if (helpers == 0 || !copyName(root_, root, kNameMax)) return false;
  if (!ring_) ring_ = new (std::nothrow) Entry[kQueueFiles];
  if (!ring_) return false;
  head_ = count_ = 0;
  headSeq_ = claimSeq_ = 0;
  queuedBytes_ = 0;
  queueFiles_ = nextQueueFiles_;
  queueBytes_ = nextQueueBytes_;
  cursor_[0] = waitName_[0] = '\0';
  rules_ = rules;
  if (rules.links)
    links_ = *rules.links;
  else
    links_.clear();
  vanished_.clear();
  stopping_ = walkWaiting_ = threadWaiting_ = false;
  running_ = startHelperThread(threadMain, this);
  walking_ = running_;
  if (!running_) return false;
  // The helpers see the lister running and the queue empty; one that cannot start is not missed
  // (the lister and the walk never wait for a given helper).
  for (int i = 0; i < helpers; i++) {
    helpersRunning_++;
    if (!startHelperThread(helperMain, this)) helpersRunning_--;
  }
  if (helpersRunning_ == 0) {
    stopping_ = true;
    walking_ = false;
  }
  return helpersRunning_ > 0;
}

void ReadAhead::end() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  walking_ = false;
  threadWakes_.notify_all();
  helperWakes_.notify_all();
  while (running_ || helpersRunning_ > 0) walkWakes_.wait_for(lock, kBreakPoll);
  while (count_ > 0) {
    Entry &e = ring_[head_];
    free(e.buffer);
    e.buffer = nullptr;
    e.prepared.reset();
    head_ = (head_ + 1) % kQueueFiles;
    count_--;
  }
  queuedBytes_ = 0;
  lock.unlock();
  freeAll();
}

void ReadAhead::freeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto &list : free_) {
    for (char *b : list) free(b);
    list.clear();
  }
  pooledBytes_ = 0;
}

void ReadAhead::threadMain(void *self) { static_cast<ReadAhead *>(self)->run(); }

void ReadAhead::run() {
  // The walk's masks are asked here too; only the walk traces them.
  maskTraceMuted = true;
  if (links_.enter(root_, false)) {
    readFolder(root_, 0);
    links_.leave();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  walkWakes_.notify_all();
  helperWakes_.notify_all();
}

void ReadAhead::helperMain(void *self) { static_cast<ReadAhead *>(self)->help(); }

ReadAhead::Entry *ReadAhead::nextPending() {
  if (claimSeq_ < headSeq_) claimSeq_ = headSeq_;
  for (; claimSeq_ < headSeq_ + count_; claimSeq_++) {
    Entry *e = &ring_[claimSeq_ % kQueueFiles];
    if (e->state == PENDING) {
      claimSeq_++;
      return e;
    }
  }
  return nullptr;
}

void ReadAhead::help() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopAsked()) {
    Entry *e = nextPending();
    if (!e) {
      if (!running_) break;
      helperWakes_.wait_for(lock, kBreakPoll);
      continue;
    }
    // The entry stays where it is while it is read: the walk leaves it in the queue, the lister
    // writes only behind the queue.
    e->state = READING;
    lock.unlock();
    readEntry(e);
    lock.lock();
    e->state = READY;
    wakeWalkWhenDue();
  }
  helpersRunning_--;
  walkWakes_.notify_all();
}

bool ReadAhead::stopAsked() const { return stopping_ || userBreak; }

char *ReadAhead::pooledBuffer(int sizeClass) {
  std::vector<char *> &list = free_[sizeClass];
  if (list.empty()) return nullptr;
  char *b = list.back();
  list.pop_back();
  pooledBytes_ -= PRELOAD_HEAD << sizeClass;
  return b;
}

void ReadAhead::pool(char *buffer, int sizeClass) {
  const int64_t size = PRELOAD_HEAD << sizeClass;
  if (sizeClass >= kClasses || pooledBytes_ + size > kPoolBytes ||
      free_[sizeClass].size() == free_[sizeClass].capacity()) {
    free(buffer);
    return;
  }
  free_[sizeClass].push_back(buffer);
  pooledBytes_ += size;
}

void ReadAhead::wakeWalkWhenDue() {
  if (!walkWaiting_) return;
  bool due;
  if (count_ == 0) {
    // The lister went past its name and queued nothing: the entry will not come.
    due = cursor_[0] && compareWalkOrder(cursor_, waitName_) > 0;
  } else if (compareWalkOrder(ring_[head_].name, waitName_) > 0) {
    due = true;  // it will not come
  } else {
    // Its entry (or what follows it) is ready with a batch behind it, or with all there is.
    int ready = 0;
    int64_t bytes = 0;
    bool reached = false;
    while (ready < count_ && ready < kWakeFiles) {
      const Entry &e = ring_[(head_ + ready) % kQueueFiles];
      if (e.state != READY) break;
      ready++;
      bytes += e.used;
      if (!reached && compareWalkOrder(e.name, waitName_) >= 0) reached = true;
    }
    due = reached && (ready >= kWakeFiles || bytes >= kWakeBytes ||
                      (ready == count_ && (!running_ || threadWaiting_)));
  }
  if (due) walkWakes_.notify_all();
}

void ReadAhead::queued() {
  Entry &e = ring_[(head_ + count_) % kQueueFiles];
  count_++;
  queuedBytes_ += e.reserved;
  if (e.state == PENDING) helperWakes_.notify_one();
  wakeWalkWhenDue();
}

ReadAhead::Entry *ReadAhead::placeFor(std::unique_lock<std::mutex> &lock, const char *name,
                                      int64_t size) {
  copyName(cursor_, name, kNameMax);
  wakeWalkWhenDue();
  // A file larger than the queue goes in when the queue is empty.
  auto room = [&] {
    return stopAsked() || count_ == 0 ||
           (count_ < queueFiles_ && queuedBytes_ + size <= queueBytes_);
  };
  while (!room()) {
    threadWaiting_ = true;
    // Whatever the walk waits for is queued or will not come before it made room.
    if (walkWaiting_) walkWakes_.notify_all();
    threadWakes_.wait_for(lock, kBreakPoll);
    threadWaiting_ = false;
  }
  if (stopAsked()) return nullptr;
  Entry *e = &ring_[(head_ + count_) % kQueueFiles];
  copyName(e->name, name, kNameMax);
  e->state = READY;
  e->buffer = nullptr;
  e->used = e->reserved = e->time = 0;
  e->folder = e->whole = e->listed = e->gone = false;
  e->sizeClass = 0;
  e->prepared.reset();
  return e;
}

void ReadAhead::readFolder(const char *folder, int depth) {
  if (static_cast<int>(levels_.size()) <= depth) levels_.resize(static_cast<size_t>(depth) + 1);
  std::vector<FsFindRecord> &entries = levels_[static_cast<size_t>(depth)];
  entries.clear();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (strlen(folder) + 2 >= static_cast<size_t>(kNameMax)) return;
    Entry *e = placeFor(lock, folder, 0);
    if (!e) return;
    e->folder = true;
    e->listing.clear();
    lock.unlock();
    // The folder as the walk lists it: every entry, in the order of the names.
    char pattern[kNameMax + 4];
    joinPath(pattern, sizeof pattern, folder, "*");
    FsFindRecord record;
    intptr_t find = fsFindFirst(pattern, &record);
    if (find != -1) {
      e->listed = true;
      do {
        if (strcmp(record.name, ".") != 0 && strcmp(record.name, "..") != 0)
          e->listing.push_back(record);
      } while (fsFindNext(find, &record));
      fsFindClose(find);
      std::sort(e->listing.begin(), e->listing.end(),
                [](const FsFindRecord &a, const FsFindRecord &b) {
                  return compareWalkOrder(a.name, b.name) < 0;
                });
    }
    // The walk may take the place's listing as soon as it is queued; the thread goes on with
    // a copy of its own.
    entries.assign(e->listing.begin(), e->listing.end());
    lock.lock();
    queued();
  }
  // Deeper folders may move the copies about: each is found again by its depth.
  char path[kNameMax];
  for (size_t i = 0; i < levels_[static_cast<size_t>(depth)].size(); i++) {
    const FsFindRecord r = levels_[static_cast<size_t>(depth)][i];
    if (!rules_.hidden && (r.attributes & (FS_ATTR_HIDDEN | FS_ATTR_SYSTEM))) continue;
    if (unopenableNameReason(r.name)) continue;
    if (joinPath(path, sizeof path, folder, r.name) != 0) continue;
    if (r.attributes & FS_ATTR_DIRECTORY) {
      if (rules_.subFolders && (!rules_.takesFolder || rules_.takesFolder(path)) &&
          links_.enter(path, (r.attributes & FS_ATTR_REPARSE_POINT) != 0)) {
        readFolder(path, depth + 1);
        links_.leave();
      }
    } else if (!rules_.takesFile || rules_.takesFile(path, depth)) {
      queueFile(path, r);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopAsked()) return;
  }
}

void ReadAhead::queueGone(const char *name) {
  std::unique_lock<std::mutex> lock(mutex_);
  Entry *e = placeFor(lock, name, 0);
  if (!e) return;
  e->gone = true;
  queued();
}

void ReadAhead::queueFile(const char *name, const FsFindRecord &record) {
  const int64_t size = record.size;
  if (size < 0 || size > rules_.limit) return;
  if (sizeClassFor(size) >= kClasses) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (vanished_.knownGone(name)) {
    lock.unlock();
    queueGone(name);
    return;
  }
  Entry *e = placeFor(lock, name, size);
  if (!e) return;
  e->state = PENDING;
  e->reserved = size;
  e->time = fileTimeValueToUnix(
      static_cast<int64_t>(toolSettings.useCtime ? record.creationTime : record.writeTime));
  queued();
}

void ReadAhead::readEntry(Entry *e) {
  const char *name = e->name;
  const int k = sizeClassFor(e->reserved);
  if (beforeRead) beforeRead(name);
  char *b;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    b = pooledBuffer(k);
  }
  const int64_t capacity = (PRELOAD_HEAD << k) - PRELOAD_PAD;
  if (!b) b = static_cast<char *>(malloc(static_cast<size_t>(capacity + PRELOAD_PAD)));
  // As a preload reads it: the head first, and no further when it may be binary.
  bool ok = b != nullptr, whole = true, gone = false;
  int64_t used = 0;
  intptr_t handle = ok ? fsOpenRead(name) : -1;
  if (handle == -1 && ok) {
    std::lock_guard<std::mutex> lock(mutex_);
    gone = vanished_.confirmGone(name);
  }
  if (handle == -1) ok = false;
  const int64_t headSize = std::min<int64_t>(capacity, PRELOAD_HEAD);
  int64_t want = headSize;
  while (ok) {
    const int64_t got = fsRead(handle, b + used, want);
    if (got < 0) {
      ok = false;
      break;
    }
    used += got;
    localBytesRead += got;
    if (got < want) break;
    if (used == headSize && headSize < capacity) {
      const int64_t probe =
          std::min<int64_t>(used, std::min<int64_t>(DETECT_READ_MAX, detectionReadSize));
      if (memchr(b, 0, static_cast<size_t>(probe))) {
        whole = false;
        break;
      }
    }
    // A file that grew beyond its buffer since it was listed is left to the walk.
    if (used == capacity) ok = false;
    want = capacity - used;
  }
  if (handle != -1) fsCloseRead(handle);
  if (ok) memset(b + used, 0, static_cast<size_t>(PRELOAD_PAD));
  // A text file becomes its block here, beside the other helpers, rather than on the walk's
  // thread line by line.
  std::unique_ptr<PreparedText> prepared;
  if (ok && whole) prepared = prepareText(name, e->time, e->reserved, b, used);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ok) {
    if (b) pool(b, k);
    // Not read: the walk reads it itself, or knows it gone.
    e->gone = gone;
    return;
  }
  e->buffer = b;
  e->used = used;
  e->whole = whole;
  e->sizeClass = k;
  e->prepared = std::move(prepared);
}

ReadAhead::Entry *ReadAhead::waitFor(std::unique_lock<std::mutex> &lock, const char *name) {
  if (!running_ && count_ == 0) {
    if (walking_) missed_++;
    return nullptr;
  }
  for (;;) {
    bool unready = false;
    while (count_ > 0) {
      Entry *front = &ring_[head_];
      const int order = compareWalkOrder(front->name, name);
      if (order > 0) break;  // the lister went past this one
      // One a helper reads stays until it is read; one nobody took yet is dropped at once.
      if (front->state == READING || (order == 0 && front->state == PENDING)) {
        unready = true;
        break;
      }
      if (order == 0) return front;
      // Something the walk left out.
      if (front->buffer) pool(front->buffer, front->sizeClass);
      done(front);
    }
    // Not there (yet): wait while the lister or a helper may still come to it.
    if (unready) {
      if (stopAsked() || helpersRunning_ == 0 || !copyName(waitName_, name, kNameMax)) {
        missed_++;
        return nullptr;
      }
    } else if (count_ > 0 || !running_ || stopping_ || userBreak ||
               (cursor_[0] && compareWalkOrder(cursor_, name) > 0) ||
               !copyName(waitName_, name, kNameMax)) {
      missed_++;
      return nullptr;
    }
    walkWaiting_ = true;
    walkWakes_.wait_for(lock, kBreakPoll);
    walkWaiting_ = false;
  }
}

void ReadAhead::done(Entry *entry) {
  queuedBytes_ -= entry->reserved;
  entry->buffer = nullptr;
  entry->used = entry->reserved = 0;
  entry->state = READY;
  entry->prepared.reset();
  head_ = (head_ + 1) % kQueueFiles;
  headSeq_++;
  count_--;
  if (threadWaiting_ && count_ <= queueFiles_ / 2 && queuedBytes_ <= queueBytes_ / 2)
    threadWakes_.notify_all();
}

bool ReadAhead::take(Coi *coi, bool *partial, bool *gone,
                     std::unique_ptr<PreparedText> *prepared) {
  *partial = false;
  if (gone) *gone = false;
  if (prepared) prepared->reset();
  std::unique_lock<std::mutex> lock(mutex_);
  Entry *e = waitFor(lock, coi->name());
  if (!e) return false;
  if (e->folder || e->gone) {
    if (e->gone && gone) *gone = true;
    if (e->gone) taken_++;
    else missed_++;
    done(e);
    return false;
  }
  if (!e->buffer) {
    // A helper could not read it: the walk reads it itself.
    missed_++;
    done(e);
    return false;
  }
  char *buffer = e->buffer;
  const int64_t used = e->used;
  *partial = !e->whole;
  if (prepared) *prepared = std::move(e->prepared);
  taken_++;
  done(e);
  lock.unlock();
  coi->setContent(buffer, used, coi->getTime());
  return true;
}

void ReadAhead::giveBack(Coi *coi) {
  const int64_t size = coi->contentSize();
  char *buffer = coi->detachContent();
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(mutex_);
  pool(buffer, sizeClassFor(size));
}

int ReadAhead::takeListing(const char *folder, std::vector<FsFindRecord> &entries) {
  std::unique_lock<std::mutex> lock(mutex_);
  Entry *e = waitFor(lock, folder);
  if (!e) return -1;
  if (!e->folder) {
    if (e->buffer) pool(e->buffer, e->sizeClass);
    done(e);
    missed_++;
    return -1;
  }
  // The place is the walk's until done: the thread writes only behind the queue.
  lock.unlock();
  entries.assign(e->listing.begin(), e->listing.end());
  const bool listed = e->listed;
  lock.lock();
  taken_++;
  done(e);
  return listed ? 1 : 0;
}
