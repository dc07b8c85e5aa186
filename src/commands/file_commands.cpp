// The file commands are not part of this build yet: every step says so once per command and
// fails, so that a walk of one of them never looks like it did its work.
#include "commands/file_commands.h"

#include <atomic>

#include "base/messages.h"

namespace {

enum Command { C_FREEZEDIR, C_COUNT };

std::atomic<uint8_t> reported[C_COUNT];

[[maybe_unused]] int unavailable(Command command, const char *name) {
  if (!reported[command].exchange(1)) printError("file command not available: %s\n", name);
  return 9;
}

}  // namespace

