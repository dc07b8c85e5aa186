#pragma once
#include <cstdint>

class Coi;

// Settings of the run command that only its own front end sets: print each command line
// instead of a progress line, and stop the walk on a return code of at least stopOnRc (0: off).
extern uint8_t showCommand;
extern int32_t stopOnRc;

// Runs the run template (toolSettings.runText) for one file, its output captured into the
// chain's text or written to outName when one is given. 0; 1 when the file's name cannot go
// into a command line; 9 on an error or a stop.
int runForFile(Coi *coi, const char *outName, int depth, int32_t *files, int32_t *folders,
               int64_t *bytes);
// The same for a folder ("-justdirs"): only the folder placeholders are replaced.
int runForDir(Coi *coi, int depth, int32_t *files, int32_t *folders, int64_t *bytes);
