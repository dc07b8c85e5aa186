#pragma once
#include <cstddef>

// Every allocation of the tables, maps and the tree goes through tableAlloc, so that a test can
// make one fail and see that the operation reports it and leaves the container unchanged.
using TableAllocFn = void *(*)(size_t size);
extern TableAllocFn tableAllocHook;

// malloc, or tableAllocHook when set. Free the result with free().
void *tableAlloc(size_t size);

// Bytes of count elements of elemSize, or 0 when that does not fit into size_t.
size_t tableBytes(size_t count, size_t elemSize);
