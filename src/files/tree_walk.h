#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

class Coi;
class CoiTable;
class FileList;

// Command types of a walk: 2 writes snapshot lines (the viewer's load), 3 calls perFileHook, 6
// lists snapshot targets; the others are file commands.
enum : int32_t { CMD_SNAPSHOT = 2, CMD_PER_FILE = 3, CMD_SNAP_TARGET = 6 };

// The command type of the current walk, set by walkAllTrees.
extern int32_t commandType;
// Set when a walk stopped on an error; every walk function then fails at once until the viewer
// clears it before the next load.
extern std::atomic<int32_t> walkAbort;

// The per-file step of command type 3, for every file and folder; null means none.
using PerFileFn = int (*)(Coi *coi);
extern PerFileFn perFileHook;

// Where -i reads its names; null means standard input.
extern FILE *walkInputStream;
// Ask walkInputNames for the per-file and the per-folder step; nothing sets them.
extern uint8_t inputNamesFileStep;
extern uint8_t inputNamesDirStep;

// Reference folders found and missing under a reference compare (per-folder step).
extern int32_t refDirsFound;
extern int32_t refDirsMissing;

// The whole walk; for command type 2 the progress hook then gets the totals once.
int runWalkAllTrees(int32_t type, int32_t *files, int32_t *folders, int64_t *bytes);
int walkAllTrees(int32_t type, int32_t *files, int32_t *folders, int64_t *bytes);
// One folder (or one file) at a depth, recursively.
int walkFiles(Coi *coi, int depth, int32_t *files, FileList *list, int32_t *folders,
              int64_t *bytes, int64_t *commandValue, int64_t *newest);
// Filters and the per-file step.
int execSingleFile(Coi *coi, int depth, int32_t *files, int32_t filesInList, int32_t *folders,
                   int64_t *bytes, int64_t *commandValue, int64_t *newest);
// Filters and the per-folder step.
int execSingleDir(Coi *coi, int depth, int32_t *files, FileList *list, int32_t *folders,
                  int64_t *bytes, int64_t *commandValue, int64_t *newest);
// The files of a table (-flist, the chain's input).
int walkFileTable(CoiTable *table, int32_t type, int32_t *files, int64_t *bytes,
                  int32_t *folders);
// The names read from standard input (-i).
int walkInputTrees(int32_t type, int32_t *files, int64_t *bytes);
int walkInputNames(int32_t type, int32_t *files, int64_t *bytes);
// Command type 3: perFileHook's status; 9 without one.
int runFileCallback(Coi *coi);
// True when a root exists and the name is its path, ignoring case.
bool isCurrentRoot(const char *name);
void clearFileSet();
