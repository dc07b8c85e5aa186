/*
 * Runs a user-supplied command once per file or directory of a walk. Placeholders are expanded
 * first, names the interpreter would act on are refused, and then the command is printed in
 * simulation or executed. For files, output can be redirected to a named file or a temporary one,
 * from which the lines are read back into the command chain. A result of 9 reports an error or a
 * stop, 1 a refused name and 0 success. Directories get neither redirection nor the stop on a
 * return code.
 */
#include "commands/run_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/line_reader.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/temp_settings.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/command_interpreter.h"
#include "commands/run_placeholders.h"
#include "files/temp_files.h"
#include "files/coi.h"
#include "files/file_status.h"

uint8_t showCommand = 0;
// 0 switches the stop off; otherwise a return code of this value or higher ends runForFile with 9.
int32_t stopOnRc = 0;

namespace {

constexpr int kCommandSize = 4106;
constexpr size_t kMaxCommandBeforeRedirect = 4076;

int noValidToken() {
  printError("no valid token in run command. type \"zmt run\" for help.\n");
  return 9;
}

// A name that would change what the interpreter runs is refused before anything runs, and the
// walk goes on with the next file.
int refuseName(const char *name) {
  printError("cannot run for %s: the name holds a character the command interpreter would act on\n",
             name);
  return 1;
}

// Adds the output file's lines to the chain's text; the number of lines, -1 when unreadable.
int collectOutput(const char *target) {
  FILE *f = fsOpen(target, "rb");
  if (!f) {
    printError("cannot read command output file: %s\n", target);
    return -1;
  }
  // The reset takes no file handle, so the reader's state is not bound to f; it is cleared before
  // and after to keep this file apart from other reads.
  resetFileLineReader();
  char line[4106];
  int count = 0;
  while (readFileLine(line, 4096 + 10, f) > 0) {
    stripLineEnd(line);
    commandChain.addText(line, "", 0);
    count++;
  }
  fclose(f);
  resetFileLineReader();
  return count;
}

}  // namespace

int runForFile(Coi *coi, const char *outName, int, int32_t *, int32_t *, int64_t *) {
  if (!coi) return 9;
  const char *name = coi->name();
  char command[kCommandSize];
  RunExpansion check;
  int expanded = expandRunPlaceholdersFor(command, coi, toolSettings.runText, &check);
  if (expanded > 8) return 9;
  // Result 1 means the text held no placeholder, so the same command would run for every file;
  // force allows that.
  if (expanded == 1 && !toolSettings.force) return noValidToken();
  if (check.unsafe || (outName && unsafeForInterpreter(outName, true))) return refuseName(name);

  bool quiet = quietLevel() > 0;
  bool collectText = commandChain.collectText && commandChain.textOut;
  int rc = 0;
  if (toolSettings.sim) {
    printOut("%s\n", command);
  } else {
    // Declared outside the redirect branch because its name must stay valid until collectOutput
    // has read the file.
    TempFile temp(".txt", tempSettings.keep != 0, 0);
    const char *target = nullptr;
    // True while a closing status line is still owed; it is cleared where the command or status
    // has already been shown.
    bool summaryDue = !quiet;
    if (outName || collectText) {
      target = outName ? outName : temp.name();
      if (!target) return 9;
      if (unsafeForInterpreter(target, true)) return refuseName(name);
      if (strlen(command) > kMaxCommandBeforeRedirect) {
        printError("command buffer overflow\n");
        return 9;
      }
      std::string line = std::string(command) + " >\"" + target + "\"";
      // Error output joins the same file unless the command redirects it itself: tool a.txt
      // becomes tool a.txt >"out.txt" 2>&1. It has to follow the first redirection to end up in
      // the file.
      if (!strstr(command, " 2>")) line += " 2>&1";
      snprintf(command, sizeof command, "%s", line.c_str());
      // A redirection does not create missing directories, so they must exist before the command
      // starts.
      if (outName && createParentDirs(outName) != 0) return 9;
      if (showCommand) {
        printOut("%s\n", command);
        summaryDue = false;
      } else if (!quiet) {
        progressLine.setStatus("run", name, "", 0);
      }
    } else if (!quiet) {
      if (showCommand) printOut("%s\n", command);
      else {
        progressLine.setStatus("run", name, "", 0);
        progressLine.finish(0);
      }
      summaryDue = false;
    }
    if (collectText && !toolSettings.noFile) {
      std::string header = std::string(":file ") + name;
      commandChain.addText(header.c_str(), std::string(header.size(), 'f').c_str(), 0);
    }
    rc = runCommandLine(command);
    int lines = 0;
    if (collectText && target) {
      lines = collectOutput(target);
      if (lines < 0) return 9;
    }
    if (summaryDue) {
      char info[100];
      if (outName) {
        if (collectText) snprintf(info, sizeof info, "cached %d lines, rc %d", lines, rc);
        else snprintf(info, sizeof info, "rc %d", rc);
        progressLine.setStatus("wrote", outName, info, 0);
        progressLine.finish(0);
      } else if (collectText) {
        snprintf(info, sizeof info, "%d lines, rc %d", lines, rc);
        progressLine.setStatus("run", name, info, 0);
        progressLine.finish(0);
      } else {
        summaryDue = false;
      }
    }
    // Reports a failure just once: the summary already holds the code, and the stop message below
    // prints it too.
    if (rc != 0 && !summaryDue && !quiet && !(stopOnRc && rc >= stopOnRc))
      printOut("... rc %d\n", rc);
  }
  if (commandChain.collectFiles) {
    // With an output file, that file is what the next command in the chain gets, not the input.
    if (outName) {
      Coi output(outName);
      commandChain.addFile(&output);
    } else if (!commandChain.haveInFiles) {
      commandChain.addFile(coi);
    }
  }
  if (stopOnRc && rc >= stopOnRc) {
    printError("... rc %d - stopping due to return code.\n", rc);
    return 9;
  }
  return 0;
}

int runForDir(Coi *coi, int, int32_t *, int32_t *, int64_t *) {
  if (!coi) return 9;
  const char *name = coi->name();
  // The walk's own starting directory is passed over. For the others the leading ".\" is dropped,
  // so ".\src" is expanded as "src".
  if (!strcmp(name, ".")) return 0;
  if (!strncmp(name, ".\\", 2)) name += 2;
  char command[kCommandSize];
  RunExpansion check;
  int expanded = expandRunPlaceholdersForDir(command, name, toolSettings.runText, &check);
  if (expanded > 8) return 9;
  if (expanded == 1 && !toolSettings.force) return noValidToken();
  if (check.unsafe) return refuseName(name);
  bool quiet = quietLevel() > 0;
  int rc = 0;
  if (toolSettings.sim) {
    printOut("%s\n", command);
  } else {
    if (!quiet) printOut("%s\n", command);
    rc = runCommandLine(command);
    // The code is shown but does not end the walk; stopOnRc is not consulted for directories.
    if (rc != 0 && !quiet) printOut("... error, rc %d\n", rc);
  }
  if (commandChain.collectFiles && !commandChain.haveInFiles) commandChain.addFile(coi);
  return 0;
}
