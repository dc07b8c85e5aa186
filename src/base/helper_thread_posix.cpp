/*
 * Starts detached threads, passing function and argument in a heap block. The new thread copies
 * and frees the block before running the function; if creation fails, the starter frees it.
 */
#include <pthread.h>

#include <new>

#include "base/helper_thread.h"

namespace {

struct HelperStart {
  void (*fn)(void *);
  void *argument;
};

void *helperEntry(void *parameter) {
  HelperStart start = *static_cast<HelperStart *>(parameter);
  delete static_cast<HelperStart *>(parameter);
  start.fn(start.argument);
  return nullptr;
}

}  // namespace

bool startHelperThread(void (*fn)(void *), void *argument) {
  HelperStart *start = new (std::nothrow) HelperStart{fn, argument};
  if (!start) return false;
  pthread_t thread;
  if (pthread_create(&thread, nullptr, helperEntry, start) != 0) {
    delete start;
    return false;
  }
  pthread_detach(thread);
  return true;
}
