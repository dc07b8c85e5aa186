/*
 * Archives one folder per call: freezeDir picks copy or zip by the current root command, and the
 * chosen step runs an external program when the target is out of date. Both steps then check the
 * outcome against the folder's file list, whether or not the program ran. Times, digests and
 * unpack commands go to the list files that are open, and the counts go to freezeRun. Most
 * failures become kept messages with result 0, while 9 is left for a target folder that cannot be
 * created or a missing command.
 */
#include "commands/freeze_dirs.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/md5.h"
#include "base/messages.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "commands/command_interpreter.h"
#include "commands/file_commands.h"
#include "commands/freeze_files.h"
#include "commands/freeze_messages.h"
#include "commands/zip_reader.h"
#include "files/file_list.h"
#include "files/file_set.h"
#include "files/file_status.h"

FreezeRun freezeRun;

namespace {

const char kArchiveName[] = "01-arc-part.zip";

void status(const char *action, const char *stage, const char *folder, FileList *list,
            int lineEnd) {
  if (!toolSettings.quiet)
    freezeStatusLine(action, stage, folder, 0, (uint32_t)list->size(), lineEnd);
}

// Inside the double quotes of a command line the interpreter still expands '%', and a '"'
// would end the quoting early: such a name never reaches the program.
bool refuseUnsafeName(const char *folder, FileList *list) {
  // A refused folder counts all its listed files as not archived. Both callers then return 0, and
  // no command is run for it.
  if (!strpbrk(folder, "\"%")) return false;
  printAndKeep("error: cannot archive, unsafe name: %s", folder);
  freezeRun.filesNotArchived += (uint32_t)list->size();
  return true;
}

// Padded to 15 digits, so that the folder names in the list start in one column: 1700000000
// becomes 000001700000000.
std::string timeText(int64_t time) {
  char text[32];
  snprintf(text, sizeof text, "%015" PRId64, time);
  return text;
}

}  // namespace

int freezeZipDir(const char *name, int depth, FileList *list, int64_t *newest,
                 int64_t *treeNewest) {
  (void)depth;
  (void)treeNewest;
  const char *folder = skipDotBackslash(name);
  if (list->size() == 0) {
    if (toolSettings.verbose) status("zip ", "skip", folder, list, 0);
    return 0;
  }
  if (refuseUnsafeName(folder, list)) return 0;
  const std::string &target = freezeRun.target;
  // The folder has to exist before the zip program can write its archive there.
  if (createDirPath(target.c_str(), folder) != 0) return 9;
  std::string archive = !strcmp(folder, ".") ? target + kArchiveName
                                             : target + folder + "\\" + kArchiveName;
  int64_t archiveTime = getFileTime(archive.c_str());

  bool zipRan = false;
  // Zipping is skipped only in an incremental run with an archive at least as new as the newest
  // file. With newest at 500, an archive of 500 is kept and one of 499 is updated. A time of 0
  // counts as no archive.
  if (!(freezeRun.incremental && archiveTime != 0 && archiveTime >= *newest)) {
    // Program, archive, folder and log are quoted: any of them may hold blanks or '&'.
    char line[4 * 4200];
    snprintf(line, sizeof line,
             "\"%s\" -u -D %s\"%s%s%c%s\" \"%s\"%c* 2>>\"%s09-freeze-log.txt\"",
             freezeRun.zipProgram.c_str(), toolSettings.withHidden ? "-S " : "", target.c_str(),
             folder, '\\', kArchiveName, folder, '\\', target.c_str());
    if (!toolSettings.quiet) {
      if (toolSettings.verbose > 2)
        printOut("%s\n", line);
      else if (toolSettings.verbose >= 1)
        status("zip ", "----", folder, list, 0);
    }
    // The second accepted value, 3072, is 12 * 256, the same code one byte higher. Any other
    // nonzero result ends this folder before the lists are written.
    int rc = runCommandLine(line);
    // 12 and 3072: nothing had to be updated.
    if (rc != 0 && rc != 12 && rc != 3072) {
      printAndKeep("error: RC %d while running command:\n   %s", rc, line);
      return 0;
    }
    zipRan = true;
  }

  ZMTMD5 md5;
  // The scan feeds the digest and works on the list, so it has to run before freezeDigestText and
  // before the loop over the names below.
  if (scanZipLocalHeaders(archive.c_str(), &md5, list, 0) != 0) {
    printAndKeep("warning: there seem to be %u files, but ZIP created no archive for dir:",
                 (unsigned)list->size());
    printAndKeep("warning: %s", folder);
    freezeRun.filesNotArchived += (uint32_t)list->size();
    if (toolSettings.verbose) status("zip ", "skip", folder, list, 0);
    return 0;
  }
  char hex[33];
  freezeDigestText(md5, hex);
  if (freezeArchiveMd5List)
    fprintf(freezeArchiveMd5List, "%s *%s%c%s\n", hex, folder, '\\', kArchiveName);
  if (freezeUnzipBatch)
    fprintf(freezeUnzipBatch, "05-arc-tools%cunzip \"%s%c%s\"\n", '\\', folder, '\\',
            kArchiveName);
  if (freezeDirTimeList) {
    fprintf(freezeDirTimeList, "%s %s%c%s\n", timeText(*newest).c_str(), folder, '\\',
            kArchiveName);
    // Flushed per folder, so that a run that ends early still leaves the lines of the folders done
    // so far.
    fflush(freezeDirTimeList);
  }
  for (int32_t i = 0; i < list->size(); i++) {
    const char *file = list->names.getEntry(i, __LINE__);
    // A name still present after the scan was not met in the archive, while an emptied entry
    // counts as archived.
    if (file && file[0]) {
      printAndKeep("warning: file was not added to archive %s:", archive.c_str());
      printAndKeep("warning: %s", file);
      printAndKeep("warning: maybe it was inaccessible, or using wrong zip version.");
      freezeRun.filesNotArchived++;
    } else {
      freezeRun.filesArchived++;
    }
  }
  freezeRun.archivesMade++;
  // A folder that was zipped is reported even without verbose, and one whose archive was kept
  // needs verbose. The quiet setting silences both in status().
  if (zipRan)
    status("zip ", "done", folder, list, 1);
  else if (toolSettings.verbose)
    status("zip ", "-==-", folder, list, 0);
  return 0;
}

int freezeCopyDir(const char *name, int depth, FileList *list, int64_t *newest,
                  int64_t *treeNewest) {
  const char *folder = skipDotBackslash(name);
  // With folder masks only the chosen folders are copied, one by one; without, the top folder
  // is copied as a whole tree.
  bool perFolder = fileSet.dirMasks().isString(0);
  if (perFolder && list->size() == 0) {
    if (toolSettings.verbose) status("copy", "skip", folder, list, 0);
    return 0;
  }
  // The top call has already handed over the whole tree, so the calls for deeper folders have
  // nothing left to do.
  if (!perFolder && depth != 0) return 0;
  if (refuseUnsafeName(folder, list)) return 0;
  // A tree copy has to react to a change at any depth, so it is judged by the newest time of the
  // whole tree.
  int64_t time = perFolder ? *newest : *treeNewest;
  const std::string &target = freezeRun.target;

  // The time recorded by the previous run decides here, not the time of the copy. A folder that is
  // not listed gives 0 and is copied.
  int64_t recorded = lookupListedNumber(folder);
  if (!(freezeRun.incremental && recorded != 0 && recorded >= time)) {
    char line[4 * 4200];
    snprintf(line, sizeof line, "\"%s\" \"%s\" \"%s%s\" %s/I /R /K /Y /D%s",
             freezeRun.copyProgram.c_str(), folder, target.c_str(), folder,
             toolSettings.withHidden ? "/H " : "", perFolder ? "" : " /S");
    if (!toolSettings.quiet && toolSettings.verbose)
      status("copy", perFolder ? "dir " : "tree", folder, list, 0);
    // A failed command does not end the step: the checks below tell which of the listed files are
    // missing or differ in size.
    if (runCommandLine(line) != 0)
      printAndKeep("error: failed to fully execute command:\n   %s", line);
  }
  if (freezeDirTimeList) {
    fprintf(freezeDirTimeList, "%s %s\n", timeText(time).c_str(), folder);
    fflush(freezeDirTimeList);
  }

  for (int32_t i = 0; i < list->size(); i++) {
    const char *file = list->names.getEntry(i, __LINE__);
    if (!file || !file[0]) continue;
    // The listed names include their folder, so the target root plus the name is the path of the
    // copy. Existence and size are compared, not the content.
    std::string copy = target + file;
    int64_t copyTime = 0, copySize = 0;
    uint8_t isDir = 0, readable = 0, writable = 0;
    if (getFileStat(copy.c_str(), &isDir, &readable, &writable, &copyTime, &copySize) != 0) {
      printAndKeep("error: archive not found after copy: %s", copy.c_str());
      freezeRun.copyChecksFailed++;
    } else if (copySize != list->sizes.getEntry(i, __LINE__)) {
      printAndKeep("error: size mismatch after copy: %s", copy.c_str());
      freezeRun.copyChecksFailed++;
    } else {
      freezeRun.copyChecksPassed++;
    }
  }
  return 0;
}

int freezeDir(const char *name, int depth, FileList *list, int64_t *newest,
              int64_t *treeNewest) {
  switch (fileSet.currentRootCommand()) {
    case 1: return freezeCopyDir(name, depth, list, newest, treeNewest);
    case 2: return freezeZipDir(name, depth, list, newest, treeNewest);
  }
  printError("no command supplied for directory\n");
  return 9;
}
