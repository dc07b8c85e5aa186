#pragma once
#include <cstdint>

class Coi;

// Progress callback of a load, installed by the viewer: (Coi or null at the end, files loaded,
// lines, megabytes, files skipped, the skipped extensions) returning a status.
using LoadProgressHookFn = int (*)(Coi *coi, int32_t files, int64_t lines, int32_t megabytes,
                                   int32_t skipped, const char *skippedExtensions);
extern LoadProgressHookFn loadProgressHook;
