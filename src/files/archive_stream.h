#pragma once
#include <cstdint>
#include <cstdio>

// The file-or-memory stream under the tar and gzip readers: stdio-like calls that read the archive
// file from disk, or, when the archive's bytes are already in memory (a download, an archive
// inside an archive), read that memory block instead, so both take the same path.

// The input part of a tar reader run: the memory block (none: read the file), its time and where
// the next read starts.
struct ZipStream {
  const char *input = nullptr;  // not owned
  uint64_t inputSize = 0;
  int64_t inputTime = 0;
  uint64_t position = 0;
  char path[512] = {};  // the archive's name, for messages
};

// An open stream: a file handle, or a placeholder for memory input.
struct ZipFile {
  FILE *fp = nullptr;
  bool memory = false;
  uint64_t position = 0;  // file input: bytes consumed, so tell works past 2 GB everywhere
};

// The largest entry the tar reader extracts into memory.
extern int64_t tarMemLimit;
void setTarMemLimit(int64_t bytes);

// Trace level of the stream calls; 0 prints nothing.
extern int zipReadTrace;

ZipFile *zipFopen(ZipStream *st, const char *path, const char *mode);
size_t zipFread(ZipStream *st, void *buffer, size_t size, size_t count, ZipFile *handle);
int zipFseek(ZipStream *st, ZipFile *handle, int64_t offset, int origin);
int64_t zipFtell(ZipStream *st, ZipFile *handle);
int zipFclose(ZipStream *st, ZipFile *handle);
int zipFileno(ZipStream *st, ZipFile *handle);
int zipFeof(ZipStream *st, ZipFile *handle);
