// The file commands are not part of this build yet: every step says so once per command and
// fails, so that a walk of one of them never looks like it did its work.
#include "commands/file_commands.h"

#include <atomic>

#include "base/messages.h"

namespace {

enum Command {
  C_FREEZE, C_REFSOURCE,
  C_REFTARGET, C_RENAME,
  C_FREEZEDIR, C_COUNT
};

std::atomic<uint8_t> reported[C_COUNT];

int unavailable(Command command, const char *name) {
  if (!reported[command].exchange(1)) printError("file command not available: %s\n", name);
  return 9;
}

}  // namespace

int freezeFile(const char *, int64_t *, int64_t *, int32_t) {
  return unavailable(C_FREEZE, "freezeFile");
}
int addRefSource(const char *) { return unavailable(C_REFSOURCE, "addRefSource"); }
int addRefTarget(Coi *) { return unavailable(C_REFTARGET, "addRefTarget"); }
int renameToCleanName(const char *) { return unavailable(C_RENAME, "renameToCleanName"); }

int freezeDir(const char *, int, FileList *, int64_t *, int64_t *) {
  return unavailable(C_FREEZEDIR, "freezeDir");
}
