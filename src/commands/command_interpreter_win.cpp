#include <cstdlib>
#include <string>

#include "commands/command_interpreter_system.h"

int systemRunLine(const char *line) {
  // The interpreter runs "/c line" and drops the first and the last double quote of a line that
  // begins with one, which would tear a quoted program name apart; one more pair keeps it whole.
  if (line[0] == '"') return system(("\"" + std::string(line) + "\"").c_str());
  return system(line);
}
