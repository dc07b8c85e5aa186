#include <pthread.h>

#include <new>

#include "text/worker_thread.h"

StartThreadFn startThreadHook = nullptr;

namespace {

void *threadEntry(void *parameter) {
  reinterpret_cast<void (*)()>(parameter)();
  return nullptr;
}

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

bool startWorkerThread(void (*fn)()) {
  if (startThreadHook) return startThreadHook(fn);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, threadEntry, reinterpret_cast<void *>(fn)) != 0)
    return false;
  pthread_detach(thread);
  return true;
}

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
