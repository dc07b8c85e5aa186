#include <windows.h>

#include <new>

#include "base/helper_thread.h"

namespace {

struct HelperStart {
  void (*fn)(void *);
  void *argument;
};

// A new thread's stack is aligned to 4 bytes only on 32-bit Windows; the vector code that helpers
// run keeps 16-byte values on it.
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
