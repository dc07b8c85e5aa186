#pragma once
#include <cstdint>

#include "commands/hex_dump.h"
#include "commands/line_ends.h"
#include "commands/run_command.h"
#include "commands/text_filter.h"

class Coi;
class FileList;

// The per-file and per-folder steps of the file commands that the walk dispatches to. Each
// returns a status that the walk's stop test judges (0 done, 9 the usual error).

int md5gentoFile(Coi *coi);
int detabFile(const char *name, const char *outName);
int entabFile(const char *name);
int listOneFile(Coi *coi, int depth, int32_t *files, int32_t *folders, int64_t *bytes,
                int64_t *commandValue, int64_t *newest, int compareFlags);
int findInFile(Coi *coi);
int freezeFile(const char *name, int64_t *commandValue, int64_t *newest, int32_t filesInFolder);
int addRefSource(const char *name);
int addRefTarget(Coi *coi);
int renameToCleanName(const char *name);
int listAliasBatch(const char *name, int flags);
int replaceInFile(Coi *coi);
int replaceInMemory(Coi *coi);
int scantabFile(const char *name);
int deleteOneFile(const char *name);
int printFileVersion(Coi *coi);

int listDirSize(Coi *coi, int depth, int32_t *files, int32_t *folders, int64_t *bytes,
                int64_t *commandValue, int64_t *newest);
int freezeDir(const char *name, int depth, FileList *list, int64_t *commandValue,
              int64_t *newest);
int deleteOneDir(const char *name, int depth, int32_t *files, FileList *list, int32_t *folders,
                 int64_t *bytes, int64_t *commandValue, int64_t *newest);
