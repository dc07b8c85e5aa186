/*
 * Supplies table memory through one replaceable allocator and computes array sizes with an
 * overflow check.
 */
#include "base/table_alloc.h"

#include <cstdint>
#include <cstdlib>

TableAllocFn tableAllocHook = nullptr;

void *tableAlloc(size_t size) {
  if (tableAllocHook) return tableAllocHook(size);
  return malloc(size);
}

size_t tableBytes(size_t count, size_t elemSize) {
  // Testing elemSize first keeps zero out of the division.
  if (elemSize != 0 && count > SIZE_MAX / elemSize) return 0;
  return count * elemSize;
}
