/*
 * Keeps one function pointer per shutdown step in a table that shutdown walks in index order,
 * passing over empty slots; step numbers outside the table are ignored when set and read as null.
 */
#include "base/library_lifecycle.h"

#include "base/md5.h"

namespace {

// This layer's own step is there without a start.
ShutdownStepFn steps[SHUTDOWN_STEP_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, releaseUnbufferedReadPages, nullptr};
// The initialiser above is positional, so a reordered enum must stop the build.
static_assert(SHUTDOWN_UNBUFFERED_READ == 7 && SHUTDOWN_STEP_COUNT == 9, "the table's order");

bool known(ShutdownStep step) { return step >= 0 && step < SHUTDOWN_STEP_COUNT; }

}  // namespace

void setShutdownStep(ShutdownStep step, ShutdownStepFn fn) {
  if (known(step)) steps[step] = fn;
}

ShutdownStepFn shutdownStep(ShutdownStep step) { return known(step) ? steps[step] : nullptr; }

void shutdownLibrary() {
  for (int i = 0; i < SHUTDOWN_STEP_COUNT; i++)
    if (steps[i]) steps[i]();
}

void postLoadHook() {}
