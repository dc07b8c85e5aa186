// The file commands are not part of this build yet: every step says so once per command and
// fails, so that a walk of one of them never looks like it did its work.
#include "commands/file_commands.h"

#include <atomic>

#include "base/messages.h"

namespace {

enum Command {
  C_MD5GEN, C_DETAB, C_ENTAB, C_LIST, C_FIND, C_FREEZE, C_REFSOURCE,
  C_REFTARGET, C_RENAME, C_ALIASBATCH, C_REPLACE, C_REPLACEMEM, C_SCANTAB,
  C_DELETE, C_VERSION, C_DIRSIZE, C_FREEZEDIR, C_DELETEDIR, C_COUNT
};

std::atomic<uint8_t> reported[C_COUNT];

int unavailable(Command command, const char *name) {
  if (!reported[command].exchange(1)) printError("file command not available: %s\n", name);
  return 9;
}

}  // namespace

int md5gentoFile(Coi *) { return unavailable(C_MD5GEN, "md5gentoFile"); }
int detabFile(const char *, const char *) { return unavailable(C_DETAB, "detabFile"); }
int entabFile(const char *) { return unavailable(C_ENTAB, "entabFile"); }
int listOneFile(Coi *, int, int32_t *, int32_t *, int64_t *, int64_t *, int64_t *, int) {
  return unavailable(C_LIST, "listOneFile");
}
int findInFile(Coi *) { return unavailable(C_FIND, "findInFile"); }
int listAliasBatch(const char *, int) { return unavailable(C_ALIASBATCH, "listAliasBatch"); }
int replaceInFile(Coi *) { return unavailable(C_REPLACE, "replaceInFile"); }
int replaceInMemory(Coi *) { return unavailable(C_REPLACEMEM, "replaceInMemory"); }
int scantabFile(const char *) { return unavailable(C_SCANTAB, "scantabFile"); }
int deleteOneFile(const char *) { return unavailable(C_DELETE, "deleteOneFile"); }
int printFileVersion(Coi *) { return unavailable(C_VERSION, "printFileVersion"); }

int listDirSize(Coi *, int, int32_t *, int32_t *, int64_t *, int64_t *, int64_t *) {
  return unavailable(C_DIRSIZE, "listDirSize");
}
int freezeDir(const char *, int, FileList *, int64_t *, int64_t *) {
  return unavailable(C_FREEZEDIR, "freezeDir");
}
int deleteOneDir(const char *, int, int32_t *, FileList *, int32_t *, int64_t *, int64_t *,
                 int64_t *) {
  return unavailable(C_DELETEDIR, "deleteOneDir");
}
