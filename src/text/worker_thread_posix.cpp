/*
 * Runs a plain function on a detached pthread, unless startThreadHook is set and takes over the
 * start.
 */
#include <pthread.h>

#include "text/worker_thread.h"

StartThreadFn startThreadHook = nullptr;

namespace {

void *threadEntry(void *parameter) {
  reinterpret_cast<void (*)()>(parameter)();
  return nullptr;
}

}  // namespace

bool startWorkerThread(void (*fn)()) {
  if (startThreadHook) return startThreadHook(fn);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, threadEntry, reinterpret_cast<void *>(fn)) != 0)
    return false;
  // Detached, the thread releases its own resources when it ends.
  pthread_detach(thread);
  return true;
}
