#include <windows.h>

#include <new>

#include "text/worker_thread.h"

StartThreadFn startThreadHook = nullptr;

namespace {

DWORD WINAPI threadEntry(LPVOID parameter) {
  reinterpret_cast<void (*)()>(parameter)();
  return 0;
}

struct HelperStart {
  void (*fn)(void *);
  void *argument;
};

// Windows keeps a new thread's stack aligned to 4 bytes only; the vector code it runs needs 16.
#if defined(__i386__)
__attribute__((force_align_arg_pointer))
#endif
DWORD WINAPI helperEntry(LPVOID parameter) {
  HelperStart start = *static_cast<HelperStart *>(parameter);
  delete static_cast<HelperStart *>(parameter);
  start.fn(start.argument);
  return 0;
}

}  // namespace

bool startWorkerThread(void (*fn)()) {
  if (startThreadHook) return startThreadHook(fn);
  HANDLE handle = CreateThread(nullptr, 0, threadEntry, reinterpret_cast<LPVOID>(fn), 0, nullptr);
  if (!handle) return false;
  CloseHandle(handle);
  return true;
}

bool startHelperThread(void (*fn)(void *), void *argument) {
  HelperStart *start = new (std::nothrow) HelperStart{fn, argument};
  if (!start) return false;
  HANDLE handle = CreateThread(nullptr, 0, helperEntry, start, 0, nullptr);
  if (!handle) {
    delete start;
    return false;
  }
  CloseHandle(handle);
  return true;
}
