/*
 * Maps the unbuffered-read interface onto Win32 calls, with VirtualAlloc pages as buffers and file
 * handles carried as integers.
 */
#include <windows.h>

#include "base/unbuffered_read.h"

void *unbufferedAllocPages(size_t size) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

bool unbufferedCommitPages(void *pages, size_t size) {
  return VirtualAlloc(pages, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

// MEM_DECOMMIT keeps the address range reserved, so the same pointer can be committed again;
// touching the pages before that faults.
void unbufferedDecommitPages(void *pages, size_t size) { VirtualFree(pages, size, MEM_DECOMMIT); }

UnbufferedFile unbufferedOpen(const char *fileName) {
  // With FILE_FLAG_NO_BUFFERING, file offset, read size and buffer address must fit the device's
  // sector size.
  HANDLE h = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoUnbufferedFile : reinterpret_cast<UnbufferedFile>(h);
}

void unbufferedClose(UnbufferedFile file) {
  if (file != kNoUnbufferedFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

int unbufferedRead(UnbufferedFile file, void *buffer, size_t size, size_t *got) {
  if (unbufferedReadHook) return unbufferedReadHook(file, buffer, size, got);
  DWORD n = 0;
  *got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &n, nullptr)) {
    // A misfit of size or buffer shows up as this error code, which lets the caller tell it from a
    // real read failure.
    return GetLastError() == ERROR_INVALID_PARAMETER ? UNBUFFERED_REFUSED : UNBUFFERED_FAILED;
  }
  *got = n;
  return UNBUFFERED_OK;
}
