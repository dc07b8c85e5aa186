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

// What the walk hands to a file command's step: the file or folder and the walk's counters.
struct WalkStep {
  Coi *coi = nullptr;
  const char *name = nullptr;     // without a leading ".\"
  const char *outName = nullptr;  // a file's -to or -tofile output; null without one
  int depth = 0;
  int32_t *files = nullptr;
  int32_t filesInList = 0;  // a file's: the number of files in its folder's list
  int32_t *folders = nullptr;
  int64_t *bytes = nullptr;
  int64_t *commandValue = nullptr;
  int64_t *newest = nullptr;
  int compareFlags = 0;      // a file's: what the reference compare found
  FileList *list = nullptr;  // a folder's: the list of its files
};

// The file commands' side of a walk (every command type but 2, 3 and 6), which the command
// layer fills in at the library's start: a file's output name and the per-file and per-folder
// steps. While one is null, a file has no output name and the step does nothing and gives 0.
struct WalkCommandHooks {
  // 0, or the failing expansion's status.
  int (*outputName)(Coi *coi, const char **outName) = nullptr;
  int (*fileStep)(int32_t type, const WalkStep &step) = nullptr;
  int (*dirStep)(int32_t type, const WalkStep &step) = nullptr;
};
extern WalkCommandHooks walkCommandHooks;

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
