#pragma once
#include <cstdlib>

class Coi;

// Folder traversal of any Coi: a local folder, an archive, an http page or an ftp folder.
// openDir, nextEntry until none, closeDir; every child carries one reference for the caller.
int openDir(Coi *coi);
Coi *nextEntry(Coi *coi);
void closeDir(Coi *coi);

// The order in which a folder walk meets two paths under one root: folder by folder, names in
// the order of their listing, a folder before everything in it. Below 0, 0 or above 0.
int compareWalkOrder(const char *a, const char *b);

// folder + backslash (none after an empty folder, ':' or a backslash) + name, cut to fit.
int joinPath(char *buffer, int size, const char *folder, const char *name);
bool isAbsolutePath(const char *path);
int shadowPath(char *buffer, int size, const char *folder, const char *name);

// A scope guard: over a malloc'd buffer it frees the buffer, over a folder's Coi it closes the
// Coi's traversal, on every way out of the block.
class PtrGuard {
 public:
  explicit PtrGuard(void *buffer) : buffer_(buffer), folder_(nullptr) {}
  explicit PtrGuard(Coi *folder) : buffer_(nullptr), folder_(folder) {}
  ~PtrGuard();
  PtrGuard(const PtrGuard &) = delete;
  PtrGuard &operator=(const PtrGuard &) = delete;
  void *release() {
    void *b = buffer_;
    buffer_ = nullptr;
    return b;
  }

 private:
  void *buffer_;
  Coi *folder_;
};

// Drops the holder's reference (when asked) and deletes the Coi once nobody holds it.
class CoiHolder {
 public:
  CoiHolder(Coi *coi, bool dropRef) : coi_(coi), dropRef_(dropRef) {}
  ~CoiHolder();
  CoiHolder(const CoiHolder &) = delete;
  CoiHolder &operator=(const CoiHolder &) = delete;
  Coi *get() const { return coi_; }

 private:
  Coi *coi_;
  bool dropRef_;
};

// The next entry of a listing made by openVirtualDir (the cached Coi of its name wins), with a
// reference for the caller; null at the end, or after the message when no listing is open.
Coi *nextListedEntry(Coi *coi, const char *notOpenMessage);
