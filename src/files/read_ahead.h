#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/file_system.h"
#include "files/snapshot_loader.h"
#include "files/walk_checks.h"

class Coi;

// Reads the files of a folder walk ahead of it, so that the walk's thread spends its time on the
// store rather than waiting for the disk or splitting lines. One thread lists the folders as the
// walk will and puts each folder's listing and each file that the walk will take into one
// bounded queue in walk order; helper threads take the files of the queue in that order, read
// each whole (only its head when it may be binary) and make a text file into the block it will
// be (prepareText), several files at once; the walk takes a folder's listing and a file's bytes
// and block from the front of the queue when it comes to them, and lists or reads whatever is
// not there itself. The threads read the files and folders and make blocks off the store;
// every decision, every message and the store itself stay the walk's.
//
// Neither side waits on the other for good: a waiting walk is woken when its entry is ready with
// a batch behind it, when the lister passed it or waits for room, and looks again by itself
// every 50 ms (so that it takes an entry that came alone); a waiting lister is woken when the
// walk made room, a waiting helper when the lister queued a file; every wait looks at userBreak
// while it waits, and a helper's read of one file ends by itself.
//
// The thread takes its buffers from a pool that the walk gives them back to: two threads that
// both allocate all the time wait for each other at the heap, and more so under Wine.
class ReadAhead {
 public:
  // What the walk takes, so that nothing else is read: hidden and system entries only with
  // hidden, sub-folders only with subFolders, files up to limit bytes, and the walk's own tests
  // of a folder it enters and of a file it hands on (depth 0: a file of the root; null takes
  // every one). links holds the trees the walk entered before this root.
  struct Rules {
    bool hidden = false;
    bool subFolders = true;
    int64_t limit = 0;
    bool (*takesFolder)(const char *path) = nullptr;
    bool (*takesFile)(const char *path, int depth) = nullptr;
    const LinkedFolders *links = nullptr;
  };
  // Starts reading the tree under the local folder root in the walk's order. False (and nothing
  // runs) when one already runs or no thread could be made.
  bool begin(const char *root, const Rules &rules);
  bool begin(const char *root, bool hidden, bool subFolders, int64_t limit);
  // Stops the thread, waits for it and frees whatever nobody took.
  void end();

  // The bytes read ahead for the file (a local file of this walk): attached to it as its content,
  // true; partial is set when only its head was read, prepared (when given) gets the block a
  // helper made of it, or null. False when they were not read ahead (the caller reads the file
  // itself), with gone set (when given) when a helper found the file deleted since its folder
  // was listed. The content goes back with giveBack.
  bool take(Coi *coi, bool *partial, bool *gone = nullptr,
            std::unique_ptr<PreparedText> *prepared = nullptr);
  // Takes the content that take attached back from the Coi, for the thread to read into again.
  void giveBack(Coi *coi);
  // The listing read ahead for the folder, in the order of the walk: 1 and the entries, 0 when
  // the folder could not be listed, -1 when it was not listed ahead (the caller lists it).
  int takeListing(const char *folder, std::vector<FsFindRecord> &entries);

  // How the last walk went: files and listings taken, and asked for in vain.
  int32_t taken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
  }
  int32_t missed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return missed_;
  }

  // The helper threads that read and make the files from the next begin on: 0 reads nothing
  // ahead (the walk does all on its own thread), -1 puts the default back (one per processor
  // core beside the walk's, at most four).
  void setHelpers(int count);
  int helpers() const;

  // For tests: the queue's limits from the next begin on (0 puts a default back), a call a
  // helper makes before it reads a file, and whether the walk waits now.
  void setQueueLimits(int files, int64_t bytes);
  void (*beforeRead)(const char *name) = nullptr;
  bool walkWaiting();

  ReadAhead();

 private:
  static constexpr int kNameMax = 1024;  // longer names are left to the walk
  static constexpr int kQueueFiles = 512;
  static constexpr int64_t kQueueBytes = 64 << 20;
  static constexpr int kClasses = 12;  // buffer sizes from 64 KB to 128 MB
  static constexpr int64_t kPoolBytes = 96 << 20;

  // A file's entry is queued to be read, read by one helper, then ready; a folder's and a gone
  // file's are ready when queued.
  enum State : uint8_t { READY, PENDING, READING };
  struct Entry {
    char name[kNameMax];
    State state;
    bool folder;
    bool listed;  // a folder that could be listed
    bool whole;   // a file read whole
    bool gone;    // a file deleted since its folder was listed
    char *buffer;
    int64_t used;
    int64_t reserved;  // the listed size, counted in the queue's bytes
    int64_t time;      // the listed time, for the header line
    int sizeClass;
    std::unique_ptr<PreparedText> prepared;
    std::vector<FsFindRecord> listing;  // kept with its room from one use to the next
  };

  static void threadMain(void *self);
  static void helperMain(void *self);
  void run();
  void help();
  void readFolder(const char *folder, int depth);
  void queueFile(const char *name, const FsFindRecord &record);
  void readEntry(Entry *e);  // a helper's work on a claimed entry; without the mutex
  Entry *nextPending();      // with the mutex held
  void queueGone(const char *name);
  // Moves the cursor to the name and waits for a free place and, for a file, room in the queue;
  // the place, or null when the thread is to stop. With the mutex held.
  Entry *placeFor(std::unique_lock<std::mutex> &lock, const char *name, int64_t size);
  // After the cursor moved or an entry was queued: wakes a walk that waits for what the thread
  // now went past, or put in with a batch behind it. With the mutex held.
  void wakeWalkWhenDue();
  void queued();  // the place behind the queue is filled; with the mutex held
  // The entry of the name at the front of the queue, everything before it dropped; null when it
  // will not come. With the mutex held; the entry stays in the queue until done.
  Entry *waitFor(std::unique_lock<std::mutex> &lock, const char *name);
  void done(Entry *entry);  // with the mutex held
  bool stopAsked() const;   // with the mutex held
  char *pooledBuffer(int sizeClass);  // with the mutex held; may give null
  void pool(char *buffer, int sizeClass);  // with the mutex held
  void freeAll();

  mutable std::mutex mutex_;
  std::condition_variable walkWakes_, threadWakes_;
  Entry *ring_ = nullptr;  // kQueueFiles places
  int head_ = 0, count_ = 0;
  int64_t headSeq_ = 0;   // entries ever taken off the front
  int64_t claimSeq_ = 0;  // the next entry a helper looks at
  int helpers_ = 0, nextHelpers_ = -1;
  int helpersRunning_ = 0;
  std::condition_variable helperWakes_;
  int64_t queuedBytes_ = 0;
  int queueFiles_ = kQueueFiles, nextQueueFiles_ = kQueueFiles;
  int64_t queueBytes_ = kQueueBytes, nextQueueBytes_ = kQueueBytes;
  std::vector<char *> free_[kClasses];
  int64_t pooledBytes_ = 0;
  std::vector<std::vector<FsFindRecord>> levels_;  // the thread's own copy of each folder walked
  char root_[kNameMax] = {};
  char cursor_[kNameMax] = {};    // what the thread reads or lists now; empty before it started
  char waitName_[kNameMax] = {};  // what the walk waits for
  Rules rules_;
  LinkedFolders links_;      // the thread's own
  VanishedFiles vanished_;   // the thread's own
  bool running_ = false;  // the thread is inside
  bool walking_ = false;  // from begin to end
  bool stopping_ = false;
  bool walkWaiting_ = false, threadWaiting_ = false;
  int32_t taken_ = 0, missed_ = 0;
};

// The read-ahead of the load's walk. It is never torn down: at exit its thread may still be
// about to leave it.
extern ReadAhead &readAhead;
