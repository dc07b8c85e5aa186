#pragma once
#include <cstdint>

#include "base/tables.h"

// Collected files as four columns in step: name, root, time, size.
class FileList {
 public:
  FileList() = default;
  ~FileList() { reset(); }
  FileList(const FileList &) = delete;
  FileList &operator=(const FileList &) = delete;

  void reset();
  int32_t size() const { return names.numberOfEntries(); }
  // Sort letters T/t time, S/s size, N/n name (upper case ascending); any other appends.
  int addSorted(const char *name, const char *root, int64_t time, int64_t size, char sortLetter);
  // 1 name not listed, 2 listed with another size, 0 found (its name is then emptied).
  int findAndClear(const char *name, int64_t size);

  StringTable names;
  StringTable roots;
  NumTable times;
  NumTable sizes;
};
