/*
 * Passes command lines to the hook or the system.
 */
#include "commands/command_interpreter.h"

#include <cstdio>

#include "commands/command_interpreter_system.h"

CommandLineHookFn commandLineHook = nullptr;

int runCommandLine(const char *line) {
  if (!line) return -1;
  if (commandLineHook) return commandLineHook(line);
  // Pending output must go out before the command prints its own.
  fflush(stdout);
  fflush(stderr);
  return systemRunLine(line);
}
