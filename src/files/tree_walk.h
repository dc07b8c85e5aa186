#pragma once
#include <cstdint>

class Coi;

// The per-file step of a walk: filters, then the command of the walk's type. Returns the step's
// status (0 done, 5 time unreadable, 9 error, 19 stopped by the user).
int execSingleFile(Coi *coi, int depth, int32_t *files, int32_t listedFiles, int32_t *folders,
                   int64_t *bytes, int32_t *commandValue, int64_t *newestTime);
