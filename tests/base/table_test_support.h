#pragma once
// Helpers of the table, map and tree tests: capture of messages and control over allocations.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/messages.h"
#include "support/message_capture.h"
#include "base/table_alloc.h"
#include "base/tool_settings.h"

namespace tabletest {

using testsupport::Message;
using testsupport::MessageCapture;

struct AllocState {
  std::vector<size_t> sizes;  // every size asked for
  int failAfter = -1;         // allocations that still succeed; -1: all do
};

inline AllocState &allocState() {
  static AllocState state;
  return state;
}

inline void *spyAlloc(size_t size) {
  AllocState &s = allocState();
  s.sizes.push_back(size);
  if (s.failAfter == 0) return nullptr;
  if (s.failAfter > 0) s.failAfter--;
  return malloc(size);
}

// Records allocation sizes; fail(n) lets n more allocations succeed and fails all later ones.
struct AllocSpy {
  AllocSpy() {
    allocState() = AllocState();
    tableAllocHook = spyAlloc;
  }
  ~AllocSpy() { tableAllocHook = nullptr; }
  void fail(int succeeding = 0) { allocState().failAfter = succeeding; }
  void allowAll() { allocState().failAfter = -1; }
  std::vector<size_t> &sizes() { return allocState().sizes; }
};

// Turns the debug traces on while it lives.
struct DebugScope {
  DebugScope() { toolSettings.debug = 1; }
  ~DebugScope() { toolSettings.debug = 0; }
};

}  // namespace tabletest
