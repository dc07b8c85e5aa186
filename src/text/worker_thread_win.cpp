/*
 * Runs a plain function on a new Win32 thread, unless startThreadHook is set and takes over the
 * start.
 */
#include <windows.h>

#include "text/worker_thread.h"

StartThreadFn startThreadHook = nullptr;

namespace {

DWORD WINAPI threadEntry(LPVOID parameter) {
  reinterpret_cast<void (*)()>(parameter)();
  return 0;
}

}  // namespace

bool startWorkerThread(void (*fn)()) {
  if (startThreadHook) return startThreadHook(fn);
  HANDLE handle = CreateThread(nullptr, 0, threadEntry, reinterpret_cast<LPVOID>(fn), 0, nullptr);
  if (!handle) return false;
  // This gives up only the handle; the thread runs on.
  CloseHandle(handle);
  return true;
}
