/*
 * Decides whether an outside tool is fit for use by running it and reading what it prints. The
 * tool is looked up in PATH, runProbe fills its quoted path and the temporary file into a command
 * line and runs it, and scanOutput then searches that file for a telling line. A return code other
 * than 0 ends the probe before the file is read.
 */
#include "commands/tool_probes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/line_reader.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "commands/command_helpers.h"
#include "commands/command_interpreter.h"

namespace {

// Program and output file are quoted: either may lie in a folder whose name holds blanks.
int runProbe(const char *format, const std::string &program, const char *tempName) {
  char line[4200];
  snprintf(line, sizeof line, format, program.c_str(), tempName);
  if (toolSettings.debug) printOut("%s\n", line);
  return runCommandLine(line);
}

// Calls lineFn for every line of the output file until it gives true; false when none did or
// the file cannot be read.
template <typename Fn>
bool scanOutput(const char *tempName, Fn lineFn) {
  FILE *f = fsOpen(tempName, "rb");
  if (!f) return false;
  resetFileLineReader();
  char line[4106];
  bool found = false;
  while (!found && readFileLine(line, sizeof line, f) > 0) {
    stripLineEnd(line);
    found = lineFn(line);
  }
  fclose(f);
  resetFileLineReader();
  return found;
}

int checkVersion(const char *tempName, const char *exe, const char *rcLabel,
                 const char *marker, int minMajor, int minMinor) {
  const char *found = findFileInPath(exe, 0);
  if (!found) {
    printError("no %s found within PATH.\n", exe);
    return 9;
  }
  std::string program = found;
  // Input comes from nul, so a tool that reads standard input gets an end of file instead of
  // waiting for keys.
  int rc = runProbe("\"%s\" -v <nul >\"%s\" 2>&1", program, tempName);
  if (rc != 0) {
    printError("%s RC: %d - %s probably too old\n", rcLabel, rc, program.c_str());
    return rc;
  }
  // Both stay -1 when no line begins with the marker, so unrecognized output counts as too old.
  int major = -1, minor = -1;
  size_t markerLength = strlen(marker);
  scanOutput(tempName, [&](const char *line) {
    if (strncmp(line, marker, markerLength) != 0) return false;
    sscanf(line + markerLength, "%d.%d", &major, &minor);
    return true;
  });
  // The version must lie above the given pair, not merely reach it: with 2 and 30, 2.30 is refused
  // while 2.31 and 3.0 pass.
  if (major < minMajor || (major == minMajor && minor <= minMinor)) {
    printError("%s version too old (%d.%d)\n", program.c_str(), major, minor);
    return 9;
  }
  return 0;
}

}  // namespace

int xcopyLacksOption(const char *tempName, const char *option) {
  const char *found = findFileInPath("xcopy.exe", 0);
  if (!found) return 9;
  int rc = runProbe("\"%s\" /? >\"%s\" 2>&1", found, tempName);
  if (rc != 0) return rc;
  // The search is case-sensitive, so the option must be written as the help text spells it.
  bool mentioned = scanOutput(tempName, [&](const char *line) { return strstr(line, option); });
  return mentioned ? 0 : 1;
}

int checkZipVersion(const char *tempName) {
  return checkVersion(tempName, "zip.exe", "ZIP", "This is Zip ", 2, 30);
}

int checkUnzipVersion(const char *tempName) {
  return checkVersion(tempName, "unzip.exe", "UNZIP", "UnZip ", 5, 51);
}
