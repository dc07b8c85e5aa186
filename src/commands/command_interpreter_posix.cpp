/*
 * Runs a line with system(); one ended by a signal gives -1.
 */
#include <sys/wait.h>

#include <cstdlib>

#include "commands/command_interpreter_system.h"

int systemRunLine(const char *line) {
  int status = system(line);
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
