/*
 * Maps a command type number to the function that does its work on one file or folder, and works
 * out the output name that some of these functions write to. Both step functions mostly unpack the
 * WalkStep and pass the called function's result back unchanged. Counts and totals of the walk
 * travel in the step, while options and the scan counters come from the shared toolSettings.
 */
#include "commands/walk_steps.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "commands/file_commands.h"
#include "commands/run_placeholders.h"
#include "files/tree_walk.h"

// A result of 0 with a null *outName means that no output name was given. An expanded name lies in
// a buffer of the calling thread and is overwritten by that thread's next expansion, so it must be
// used or copied before then.
int commandOutputName(Coi *coi, const char **outName) {
  *outName = nullptr;
  const char *to = toolSettings.toName;
  if (!to || !to[0]) return 0;
  if (toolSettings.toSingleFile) {
    *outName = to;
    return 0;
  }
  static thread_local char expanded[kRunTemplateSize];
  static thread_local char previous[kRunTemplateSize];
  static bool warnedTwice = false;
  int rc = expandRunPlaceholders(expanded, coi, to, toolSettings.runText);
  if (rc > 8) return rc;
  *outName = expanded;
  // A template without placeholders names one output for every file.
  if (rc > 0) {
    if (toolSettings.verbose) printOut("to single output file: %s\n", expanded);
    // With the fixed name out.txt the first file only fills previous, the second finds it equal
    // and warns, and from then on warnedTwice keeps this quiet.
    if (previous[0] && !strcmp(previous, expanded) && !toolSettings.nowarn && !warnedTwice) {
      warnedTwice = true;
      printWarning("same output used twice: %s\n", expanded);
      printNote("specify -tofile filename or -nowarn to avoid this warning.\n");
    }
  }
  snprintf(previous, sizeof previous, "%s", expanded);
  return 0;
}

// Only types 4, 11, 12 and 26 receive outName; the others work without it.
int commandFileStep(int32_t type, const WalkStep &step) {
  Coi *coi = step.coi;
  const char *name = step.name;
  const char *outName = step.outName;
  switch (type) {
    case 1: return md5gentoFile(coi);
    case 4: return detabFile(name, outName);
    case 5: return entabFile(name);
    case 8:
      return listOneFile(coi, step.depth, step.files, step.folders, step.bytes, step.commandValue,
                         step.newest, step.compareFlags);
    case 9: return findInFile(coi);
    case 10: return freezeFile(name, step.commandValue, step.newest, step.filesInList);
    case 11: return runForFile(coi, outName, step.depth, step.files, step.folders, step.bytes);
    case 12: return rewriteLineEnds(name, outName);
    case 14: return addRefSource(name);
    case 15: return addRefTarget(coi);
    case 16: return renameToCleanName(name);
    case 17: return hexdumpFile(name, 0, 0);
    case 20: return listAliasBatch(name, 0);
    case 21: return replaceInFile(coi);
    case 22: return replaceInMemory(coi);
    case 25: return scantabFile(name);
    case 26: return filterFile(coi, nullptr, nullptr, -1, outName);
    case 27: return deleteOneFile(name);
    case 29: return printFileVersion(coi);
    default: return 0;
  }
}

int commandDirStep(int32_t type, const WalkStep &step) {
  const char *name = step.name;
  switch (type) {
    case 8:
      return listDirSize(step.coi, step.depth, step.files, step.folders, step.bytes,
                         step.commandValue, step.newest);
    case 9:
      if (toolSettings.withSub) {
        progressLine.setInfo("%u files, %u dirs", (unsigned)toolSettings.scanFileCount,
                             (unsigned)toolSettings.scanDirCount);
        progressLine.setStatus("scan ", name, nullptr, 2);
        // The folder is counted after it is shown, so the displayed number does not include it
        // yet.
        toolSettings.scanDirCount++;
      }
      return 0;
    case 10: return freezeDir(name, step.depth, step.list, step.commandValue, step.newest);
    case 11:
      // Without justDirs the command runs for files alone, through commandFileStep, and a folder
      // just gives 0.
      if (!toolSettings.justDirs) return 0;
      return runForDir(step.coi, step.depth, step.files, step.folders, step.bytes);
    case 16: return renameToCleanName(name);
    case 27:
      return deleteOneDir(name, step.depth, step.files, step.list, step.folders, step.bytes,
                          step.commandValue, step.newest);
    default: return 0;
  }
}
