#pragma once
#include <cstdint>

class Coi;
struct WalkStep;

// The file commands' side of a walk, which startCommandLayer hands to the walk: the output name
// of -to and -tofile, and the per-file and per-folder step of each command type.

// The output name of -tofile or -to; 0, or the failing expansion's status.
int commandOutputName(Coi *coi, const char **outName);
// The step of the command type for a file or a folder; 0 for a type without one.
int commandFileStep(int32_t type, const WalkStep &step);
int commandDirStep(int32_t type, const WalkStep &step);
