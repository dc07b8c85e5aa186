/*
 * Walks folder trees, a table of listed files or names read from a stream, and runs the current
 * command on what the masks and filters let through. walkAllTrees picks the source and stores the
 * command in commandType, which the per-file and per-folder steps read. walkFiles recurses through
 * a folder and gives each selected file to execSingleFile; a folder's own step, execSingleDir,
 * comes after its contents, so it can see their totals. Statuses travel upward, and checkStop
 * decides which of them end the walk. walkLinks records the local folders being walked, so each
 * successful enter needs its leave.
 */
#include "files/tree_walk.h"

#include <cstring>

#include "base/clock.h"
#include "base/line_reader.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "files/relative_names.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_table.h"
#include "files/file_list.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_stat.h"
#include "files/file_status.h"
#include "files/general_options.h"
#include "files/read_ahead.h"
#include "files/selection_trace.h"
#include "files/snapshot_loader.h"
#include "files/walk_checks.h"

// Set by walkAllTrees. The other walks ignore their type argument, so this must hold the right
// command before one of them is called directly.
int32_t commandType = 0;
// Set when a walk is stopped for a reason other than a finished window. From then on the walk
// functions return 9 before doing any work.
std::atomic<int32_t> walkAbort{0};
PerFileFn perFileHook = nullptr;
WalkCommandHooks walkCommandHooks;
FILE *walkInputStream = nullptr;
uint8_t inputNamesFileStep = 0;
uint8_t inputNamesDirStep = 0;
int32_t refDirsFound = 0;
int32_t refDirsMissing = 0;

namespace {

constexpr int kPathSize = 4096;

// The trees this walk entered, so that a link back into one is not followed.
LinkedFolders walkLinks;

// What the walk below takes, for its read-ahead: a folder it enters, a file it hands to the
// per-file step (depth 0: a file of the root).
bool walkTakesFolder(const char *path) { return matchDirMasks(path, true, false) != 0; }

// Has to agree with the choices walkFiles makes for a file, or the read-ahead would fetch files
// the walk does not take or miss ones it does. Depth 0 with rootMaskFlag is the '+' mask case,
// where files directly in the root are left out.
bool walkTakesFile(const char *path, int depth) {
  if (toolSettings.justDirs || (depth == 0 && rootMaskFlag)) return false;
  // With archive walking an archive is read as a folder, through its reader.
  if (toolSettings.arc && toolSettings.archiveSupport && isArchiveName(path)) return false;
  return matchDirMasks(path, toolSettings.broad != 0, true) && matchFileMasks(path) > 0;
}

// A folder or file of a listing that the system would not open by the name it has.
bool skipsUnopenable(Coi *entry) {
  // Net addresses and archive entries are not opened by name through the file system, so its
  // naming rules do not apply to them.
  if (entry->isNet() || entry->isZipEntry()) return false;
  const char *slash = strrchr(entry->name(), '\\');
  const char *reason = unopenableNameReason(slash ? slash + 1 : entry->name());
  if (!reason) return false;
  printWarning("cannot read: %s (its name holds %s)\n", entry->name(), reason);
  // Keeps the first reason found as the example for the whole load, while the count below covers
  // every such name.
  if (!loadOmissions.nameReason) loadOmissions.nameReason = reason;
  loadOmissions.names++;
  return true;
}

bool userAborted() { return userAbortRequested(toolSettings.quiet != 0, false); }

bool stops(int status, uint8_t *windowDone = nullptr) {
  return toolSettings.checkStop(status, windowDone);
}

// Drops the walk's reference to a Coi, and the Coi itself once nobody holds it.
void release(Coi *coi) {
  // A cached Coi stays alive at zero references because the cache still holds it; deleting it here
  // would leave the cache with a dangling pointer.
  if (coi->decRef() <= 0 && !coi->isCached()) delete coi;
}

// Holds the file-list walk's single-file flag for its whole run.
class SingleFileLoadScope {
 public:
  SingleFileLoadScope() { singleFileLoadFlag = 1; }
  // Clearing in the destructor covers each early return and break of the walk.
  ~SingleFileLoadScope() { singleFileLoadFlag = 0; }
  SingleFileLoadScope(const SingleFileLoadScope &) = delete;
  SingleFileLoadScope &operator=(const SingleFileLoadScope &) = delete;
};

void pauseMs(int32_t ms) {
  if (ms > 0) sleepMs(ms);
}

bool traceFiles() { return (selectionTrace & 2) != 0; }

// The since and before windows: 0 keeps the file, 1 skips it, 5 its time cannot be read.
int timeWindow(Coi *coi, const char *name, const char *failText) {
  if (!toolSettings.sinceTime && !toolSettings.beforeTime) return 0;
  int64_t t = coi->getTime();
  if (t <= 0) {
    printError(failText, name);
    return 5;
  }
  // Updated before the window test, so a file that is then skipped still counts toward the newest
  // time. With neither window set, the function has returned and newestTime is left alone.
  if (t > toolSettings.newestTime) toolSettings.newestTime = t;
  // The since limit is inclusive and the before limit exclusive. With since 1000 and before 2000,
  // times 1000 and 1999 are kept, while 999 and 2000 are skipped.
  if (toolSettings.sinceTime && t < toolSettings.sinceTime) return 1;
  if (toolSettings.beforeTime && t >= toolSettings.beforeTime) return 1;
  return 0;
}

// The reference compare of -sincedir and its forms: 0 excluded, 1 included, 9 failed. flags
// get 1 time differs, 2 content differs, 4 added.
int compareWithReference(Coi *coi, const char *name, int *flags) {
  // With incRef the name is joined to the reference folder as it stands; otherwise just its part
  // below the root is. An empty result fails, since it would make the reference folder itself the
  // thing to compare with.
  const char *rel = generalOptions.incRef ? name : coi->rootrelname();
  if (!rel || !rel[0]) {
    printError("cannot make relative name: %s\n", name);
    return 9;
  }
  char refName[kPathSize];
  joinPath(refName, sizeof refName, generalOptions.refDir, rel);
  if (toolSettings.verbose > 1) printOut("CMP src %s ref %s\n", name, refName);
  FileStat own, ref;
  if (own.read(coi->name(), false, true) != 0) {
    printError("cannot read file time: %s\n", name);
    return 9;
  }
  // Bit 1 admits added files, bit 2 changed content, bit 4 a difference in time alone. These are
  // not the values stored in flags: an added file needs mode bit 1 but reports 4, and a time-only
  // difference needs mode bit 4 but reports 1.
  const int32_t mode = generalOptions.refCompareMode;
  int included = 0;
  if (ref.read(refName, false, true) != 0) {
    if (mode & 1) {
      if (traceFiles())
        traceIncluded("file-include: %s is added file, %s does not exist\n", name, refName);
      *flags = 4;
      included = 1;
    } else {
      if (traceFiles())
        traceExcluded("file-exclude: %s is added file, %s does not exist\n", name, refName);
      toolSettings.refExcludedCount++;
      return 0;
    }
  } else {
    // Equal times settle the matter without reading either file. With ignoreTime this shortcut is
    // off, so the content decides even when the times match.
    if (!generalOptions.ignoreTime && own.differs(ref, false, nullptr) == 0) {
      if (traceFiles()) traceExcluded("file-exclude: %s same time as %s\n", name, refName);
      return 0;
    }
    // Different sizes already prove different content, so the MD5 pass over both files runs just
    // for equal sizes.
    bool contentDiffers =
        own.size() != ref.size() || !filesEqualByMd5(coi->name(), refName, nullptr, nullptr);
    if (contentDiffers) {
      if (toolSettings.verbose) printOut("differs by content: %s\n", name);
      if (!(mode & 2)) {
        if (traceFiles()) traceExcluded("file-exclude: %s differs against %s\n", name, refName);
        return 0;
      }
      if (traceFiles())
        traceIncluded("file-include: %s content differs against %s\n", name, refName);
      *flags = 2;
      included = 1;
    } else if (mode & 4) {
      // The contents are equal here. Under ignoreTime a time difference must not count, so the
      // file is left out even though mode bit 4 is set.
      if (generalOptions.ignoreTime) {
        if (traceFiles())
          traceExcluded("file-exclude: %s just time diff against %s\n", name, refName);
        return 0;
      }
      if (traceFiles())
        traceIncluded("file-include: %s just time diff against %s\n", name, refName);
      *flags = 1;
      included = 1;
    } else {
      if (traceFiles())
        traceExcluded("file-exclude: %s time but no content diff against %s\n", name, refName);
      return 0;
    }
  }
  // Reached for included files, which carry the path of their counterpart along to the command
  // step. For an added file that path does not exist.
  if (coi->setRefName(refName) != 0) {
    printError("out of memory: %s\n", name);
    return 9;
  }
  return included;
}

}  // namespace

bool isCurrentRoot(const char *name) {
  // Checked first so that having no root is an ordinary false; a missing path for an existing root
  // is reported as an internal error.
  if (!fileSet.hasRoot((int32_t)fileSet.currentRoot())) return false;
  const char *root = fileSet.currentRootPath();
  if (!root) {
    printError("internal 812064\n");
    return false;
  }
  return equalsNoCase(name, root);
}

void clearFileSet() { fileSet.clear(); }

int runFileCallback(Coi *coi) {
  if (!perFileHook) {
    printError("int. #2123001 no per-file callback\n");
    return 9;
  }
  return perFileHook(coi);
}

// Runs one file through the filters, then through the command. Type, time window and reference
// compare come in that order, so the comparison that may read whole files comes last. A file left
// out by a filter returns 0, as does one whose status cannot be read, so 0 means "go on" and does
// not prove that the command ran. Status 5 reports an unreadable time, 9 an abort or failure.
int execSingleFile(Coi *coi, int depth, int32_t *files, int32_t filesInList, int32_t *folders,
                   int64_t *bytes, int64_t *commandValue, int64_t *newest) {
  if (userAborted()) return 9;
  pauseMs(toolSettings.fileDelay);
  if (commandType != 11 && !coi->hasStatInfo() && coi->stat() != 0) {
    if (!toolSettings.quiet && !toolSettings.nowarn)
      printWarning("[nopre] cannot read file status: %s\n", coi->name());
    return 0;
  }
  progressLine.printIfDue();
  // Messages and the command step use this shortened name; file access keeps going through the
  // Coi's own name.
  const char *name = skipDotBackslash(coi->name());

  if (toolSettings.textOnly || toolSettings.binaryOnly) {
    bool binary = coi->detectBinary();
    if ((toolSettings.textOnly && binary) || (toolSettings.binaryOnly && !binary)) {
      if (traceFiles()) traceExcluded("file-exclude: %s is %s\n", name, binary ? "binary" : "text");
      return 0;
    }
    if (traceFiles())
      traceIncluded("file-include: %s is %s\n", name, toolSettings.textOnly ? "text" : "binary");
  }

  int window = timeWindow(coi, name, "cannot get file time: %s\n");
  // An unreadable time is passed up as 5 for checkStop to judge, while a file merely outside the
  // window becomes 0 and the walk continues.
  if (window == 5) return 5;
  if (window) return 0;

  int compareFlags = 0;
  if (generalOptions.refDir) {
    int rc = compareWithReference(coi, name, &compareFlags);
    if (rc == 9) return 9;
    if (rc == 0) return 0;
  }

  const char *outName = nullptr;
  // The hook fills outName or returns a status; a nonzero status ends this file before its command
  // runs.
  if (walkCommandHooks.outputName) {
    if (int rc = walkCommandHooks.outputName(coi, &outName)) return rc;
  }

  // Commands 2, 3 and 6 are handled directly and do not receive outName or compareFlags. Other
  // commands get both through the WalkStep, and do nothing when no fileStep hook is installed.
  switch (commandType) {
    case 2: return snapFile(coi);
    case 3: return runFileCallback(coi);
    case 6: return addSnapfileTarget(name);
    default: {
      if (!walkCommandHooks.fileStep) return 0;
      WalkStep step;
      step.coi = coi;
      step.name = name;
      step.outName = outName;
      step.depth = depth;
      step.files = files;
      step.filesInList = filesInList;
      step.folders = folders;
      step.bytes = bytes;
      step.commandValue = commandValue;
      step.newest = newest;
      step.compareFlags = compareFlags;
      return walkCommandHooks.fileStep(commandType, step);
    }
  }
}

// Runs the command on a folder once its contents are done. On entry *files holds the number of
// files taken below it, which decides whether the folder qualifies when file masks are in use.
// Early returns leave *commandValue as it was; after a command step it is reset to 0.
int execSingleDir(Coi *coi, int depth, int32_t *files, FileList *list, int32_t *folders,
                  int64_t *bytes, int64_t *commandValue, int64_t *newest) {
  if (toolSettings.debug) printOut("]  esdir: %s files=%d\n", coi->name(), (int)*files);
  if (userAborted()) return 9;
  if (toolSettings.withDirs || toolSettings.justDirs) {
    if (!matchDirMasks(coi->name(), true, true)) {
      if (toolSettings.debug) printOut("]  esdir: path mask mismatch\n");
      return 0;
    }
    if (fileSet.hasRealFileMasks()) {
      if (toolSettings.debug) printOut("]  esdir: using file masks\n");
      // With file masks a folder is taken just when something below it matched. The count is then
      // zeroed, so the caller adds nothing for those files: 5 matches below let the folder through
      // and contribute 0 to the parent's total.
      if (*files == 0) return 0;
      *files = 0;
    } else if (toolSettings.debug) {
      printOut("]  esdir: no file masks, process all\n");
    }
  }
  pauseMs(toolSettings.dirDelay);
  const char *name = skipDotBackslash(coi->name());

  // The reference folder's existence is counted but does not filter; a folder without a
  // counterpart still goes on to its command step.
  if (generalOptions.refDir) {
    const char *rel = generalOptions.incRef ? name : relativeToCurrentRoot(name, nullptr);
    if (!rel) return 9;
    char refName[kPathSize];
    joinPath(refName, sizeof refName, generalOptions.refDir, rel);
    if (fileExists(refName, true)) {
      refDirsFound++;
    } else {
      if (toolSettings.verbose) printOut("no reference dir: %s\n", refName);
      refDirsMissing++;
    }
  }

  int window = timeWindow(coi, name, "cannot get dir time: %s\n");
  if (window == 5) return 5;
  if (window) return 0;

  int rc = 0;
  if (commandType == 3) {
    rc = runFileCallback(coi);
  } else if (walkCommandHooks.dirStep) {
    WalkStep step;
    step.coi = coi;
    step.name = name;
    step.depth = depth;
    step.files = files;
    step.folders = folders;
    step.bytes = bytes;
    step.commandValue = commandValue;
    step.newest = newest;
    step.list = list;
    rc = walkCommandHooks.dirStep(commandType, step);
  }
  *commandValue = 0;
  return rc;
}

// Walks one folder, or handles coi itself when it is a file. Counts, bytes and newest time are
// added to the caller's variables, and the files taken are collected in list. A folder or file
// that cannot be read gives 0, so that one bad item does not end the whole walk. The caller keeps
// ownership of coi; entries obtained from it are released here.
int walkFiles(Coi *coi, int depth, int32_t *files, FileList *list, int32_t *folders, int64_t *bytes,
              int64_t *commandValue, int64_t *newest) {
  if (userBreak) return 0;
  // In one-pass mode the archive is walked through walkZip before it is listed; a nonzero status
  // from that pass ends the work on this archive.
  if (toolSettings.arc && toolSettings.arcOnePass && coi->isArchive()) {
    int rc = coi->walkZip();
    if (rc) return rc;
  }
  bool isFolder = coi->isDir();
  bool opened = false;
  Coi *entry = nullptr;
  if (isFolder) {
    if (openDir(coi) != 0) {
      loadOmissions.folders++;
      if (toolSettings.verbose > 1) printNote("cannot read dir: %s\n", coi->name());
      return 0;
    }
    opened = true;
    entry = nextEntry(coi);
    // No first entry can mean an empty folder or a failed listing, and only the failure is counted
    // as an omission. The folder was opened, so it is closed on both paths.
    if (!entry) {
      // The end of a load counts the folders that could not be read.
      if (coi->listingFailed()) {
        loadOmissions.folders++;
        if (toolSettings.verbose > 1) printNote("cannot read dir: %s\n", coi->name());
      } else if (toolSettings.verbose > 1) {
        printNote("empty dir: %s\n", coi->name());
      }
      closeDir(coi);
      return 0;
    }
    // Listed once: an address or archive entry stays in the cache with its listing.
    if (coi->isNetOrArchive(false) && !coi->isCached())
      coiCache.put(coi->priorName(), coi, "wf", 0);
  } else {
    if (coi->stat() != 0) {
      if (depth == 0 || toolSettings.verbose) printWarning("cannot read.6: %s\n", coi->name());
      return 0;
    }
    // A single file becomes its own only entry, and the loop below then runs once. The entry !=
    // coi tests keep it out of the branches meant for entries of a folder.
    entry = coi;
  }

  int rc = 0;
  // An entry takes exactly one branch, and the order matters: hidden items and unopenable names
  // are dropped before any mask is tried or folder entered. An entry that fits no branch is simply
  // released.
  while (entry) {
    bool stop = false;
    if (entry->isHidden() && !toolSettings.withHidden) {
      if (entry->computeDirFlag())
        toolSettings.hiddenDirsSkipped++;
      else
        toolSettings.hiddenFilesSkipped++;
    } else if (entry != coi && skipsUnopenable(entry)) {
      // Said and counted.
    } else if (entry != coi && entry->computeDirFlag()) {
      // Addresses and folder entries of archives are not descended into; nested archives are.
      bool real = !entry->isNet() && entry->isZipEntry() != 2;
      bool noFollow = toolSettings.noFollow && entry->isNoFollowDir();
      bool descend = real && toolSettings.withSub && !noFollow;
      bool local = !entry->isNet() && !entry->isZipEntry() && !entry->isArchive(false);
      bool kept = matchDirMasks(entry->name(), true, false) != 0;
      // The short-circuit order ensures that enter is called only for a local folder that will
      // really be descended into, matching the leave after the recursion. When enter refuses, the
      // folder is neither counted nor given its own step.
      if (kept && descend && local && !walkLinks.enter(entry->name(), entry->isLinkedDir())) {
        printNote("folder reached again through a link, not loaded again: %s\n", entry->name());
      } else if (kept) {
        // Separate totals let execSingleDir judge this folder by its own files, and clear that
        // count, without touching what its siblings have already added.
        int32_t subFiles = 0, subFolders = 0;
        int64_t subBytes = 0, subValue = 0, subNewest = 0;
        FileList subList;
        int subRc = 0;
        // A folder that is not descended into, such as any folder without withSub, still gets its
        // own step, with zero files.
        if (descend) {
          subRc = walkFiles(entry, depth + 1, &subFiles, &subList, &subFolders, &subBytes,
                            &subValue, &subNewest);
          if (local) walkLinks.leave();
        }
        (*folders)++;
        // The folder's own step is skipped when its contents asked to stop.
        if (stops(subRc)) {
          stop = true;
        } else {
          if (toolSettings.debug)
            printOut("] esd: %d %s files=%d ts=%d sd=%d\n", depth, entry->name(), (int)subFiles,
                     real ? 1 : 0, (int)toolSettings.withSub);
          subRc = execSingleDir(entry, depth + 1, &subFiles, &subList, &subFolders, &subBytes,
                                &subValue, &subNewest);
          if (stops(subRc)) stop = true;
        }
        if (subNewest > *newest) *newest = subNewest;
        *files += subFiles;
        *folders += subFolders;
        *bytes += subBytes;
        rc = subRc;
      }
    } else if (depth == 0 && rootMaskFlag && isCurrentRoot(coi->name())) {
      // A '+' folder mask: the files directly in the root are left out.
    } else if (matchDirMasks(entry->name(), toolSettings.broad != 0, true) &&
               matchFileMasks(entry->name()) > 0) {
      // With justDirs no file step runs and this stays 0, so matching files are still counted and
      // listed. execSingleDir needs that count to choose folders by file masks.
      int fileRc = 0;
      if (!toolSettings.justDirs)
        fileRc = execSingleFile(entry, depth + 1, files, list->size(), folders, bytes, commandValue,
                                newest);
      rc = fileRc;
      // A nonzero status that does not stop the walk leaves the file out of both count and list,
      // and the loop goes on.
      if (stops(fileRc)) {
        stop = true;
      } else if (fileRc == 0) {
        (*files)++;
        if (list->addSorted(entry->name(), fileSet.currentRootOrEmpty(false), entry->getTime(),
                            entry->getSize(), 0) != 0) {
          rc = 9;
          stop = true;
        }
      }
    }
    // Taken before entry is cleared. When entry is coi itself the reference belongs to the caller,
    // and releasing it here would drop it twice.
    bool single = entry == coi;
    if (!single) release(entry);
    entry = nullptr;
    if (stop || single || userAborted() || !isFolder) break;
    entry = nextEntry(coi);
  }
  if (opened) closeDir(coi);
  return rc;
}

// Chooses the source of names. Files handed over by a command chain replace everything else, and
// names from standard input come next; otherwise the file table is walked first and the roots of
// the file set after it. Returns 9 at once if an earlier walk was aborted.
int walkAllTrees(int32_t type, int32_t *files, int32_t *folders, int64_t *bytes) {
  if (walkAbort) return 9;
  commandType = type;
  // Links seen in an earlier walk must not make this one refuse the same folders.
  walkLinks.clear();
  walkVanished.clear();
  if (commandChain.haveInFiles) {
    if (commandChain.fileCount() > 0)
      return walkFileTable(commandChain.filesIn, type, files, bytes, folders);
    printError("no filenames to process. command chaining stopped.\n");
    return 9;
  }
  if (generalOptions.readNamesFromStdin) return walkInputTrees(type, files, bytes);
  if (flist.size() > 0) {
    // Only a stop gives a status here.
    int rc = walkFileTable(&flist, type, files, bytes, folders);
    if (rc) return rc;
  }
  int rc = 0;
  bool stopped = false;
  uint8_t windowDone = 0;
  for (int32_t i = 0; fileSet.hasRoot(i) && !userAborted(); i++) {
    FileList list;
    // Selecting also makes this the current root, which isCurrentRoot and the list entries added
    // in walkFiles rely on.
    const char *root = fileSet.selectRoot(i);
    if (!root) break;
    if (toolSettings.debug) printOut("] wat: tree %s\n", root);
    Coi *coi = coiCache.get(root);
    if (!coi) {
      coi = new Coi(root, root);
      // Takes the reference that release drops at the end of this root.
      coi->incRef("wat");
    }
    int32_t f = 0, d = 0;
    int64_t b = 0, value = 0, newest = 0;
    // A snapshot of a local folder reads its files ahead on a second thread.
    const bool localFolder = !coi->isNetOrArchive(true) && coi->isDir();
    bool ahead = false;
    if (type == CMD_SNAPSHOT && localFolder) {
      ReadAhead::Rules rules;
      rules.hidden = toolSettings.withHidden != 0;
      rules.subFolders = toolSettings.withSub != 0;
      rules.limit = kPreloadLimit;
      rules.takesFolder = walkTakesFolder;
      rules.takesFile = walkTakesFile;
      rules.links = &walkLinks;
      ahead = readAhead.begin(coi->name(), rules);
    }
    if (localFolder) walkLinks.enter(coi->name(), false);
    rc = walkFiles(coi, 0, &f, &list, &d, &b, &value, &newest);
    if (localFolder) walkLinks.leave();
    // Placed before the stop test so that the read-ahead is ended whether the walk finished or is
    // breaking off.
    if (ahead) readAhead.end();
    if (stops(rc, &windowDone)) {
      release(coi);
      stopped = true;
      break;
    }
    if (toolSettings.debug) printOut("] wat: edir %s\n", root);
    // The root's own step follows its contents. The root counts as a folder itself, so 3 folders
    // below it add 4 to *folders.
    rc = execSingleDir(coi, 0, &f, &list, &d, &b, &value, &newest);
    *folders += 1 + d;
    *files += f;
    *bytes += b;
    release(coi);
    if (stops(rc, &windowDone)) {
      stopped = true;
      break;
    }
    if (userBreak) return rc;
  }
  if (!stopped) return 0;
  // A finished window is a normal end and gives 0. Other stops set walkAbort, which keeps later
  // walks from starting.
  if (windowDone) return 0;
  walkAbort = 1;
  return 9;
}

int runWalkAllTrees(int32_t type, int32_t *files, int32_t *folders, int64_t *bytes) {
  int rc = walkAllTrees(type, files, folders, bytes);
  // A closing progress report with no file name, sent for a failed load as well. Bytes are given
  // in whole millions, so 2500000 is reported as 2.
  if (type == CMD_SNAPSHOT && loadProgressHook)
    loadProgressHook(nullptr, scanCounter.fileCount(), toolSettings.snapLineCount,
                     (int32_t)(loadedBytes / 1000000), scanCounter.skipCount(),
                     scanCounter.skippedExtensions());
  return rc;
}

// Handles the listed items without descending into folders. A status that does not stop the walk
// is dropped at the end, so the result is 0 unless the loop was broken off. A null table counts as
// empty.
int walkFileTable(CoiTable *table, int32_t type, int32_t *files, int64_t *bytes, int32_t *folders) {
  (void)type;
  if (walkAbort) return 9;
  SingleFileLoadScope singleFiles;
  int32_t f = 0;
  int64_t b = 0;
  int rc = 0;
  bool stopped = false;
  for (int32_t i = 0; table && i < table->size() && !userAborted(); i++) {
    Coi *listed = table->get(i, __LINE__);
    if (!listed) {
      printError("int. #50\n");
      rc = 9;
      stopped = true;
      break;
    }
    // A cached Coi of the same name is preferred to the table's own. The table's one gets an extra
    // reference here to balance the decRef at the end of the pass.
    Coi *coi = coiCache.get(listed->name());
    if (!coi) {
      coi = listed;
      coi->incRef("wff");
    }
    if (toolSettings.debug)
      printOut("] wfl: %s   %s   %s   dir=%d\n", coi->name(),
               coi->root(true) ? coi->root(true) : "[no root]",
               coi->refName(true) ? coi->refName(true) : "[no ref]", coi->isDir() ? 1 : 0);
    int32_t subFiles = 0, subFolders = 0;
    int64_t subBytes = 0, value = 0, newest = 0;
    // Nothing was walked, so the step sees zero files; with file masks set, execSingleDir
    // therefore leaves such a folder out. Without withDirs a listed folder goes through the file
    // step.
    if (toolSettings.withDirs && coi->isDir()) {
      FileList list;
      rc = execSingleDir(coi, 0, &subFiles, &list, &subFolders, &subBytes, &value, &newest);
      (*folders)++;
    } else {
      rc = execSingleFile(coi, 0, &f, 0, folders, &b, &value, &newest);
      if (rc == 0) f++;
    }
    // The table keeps its own Coi; only the reference goes.
    coi->decRef();
    if (stops(rc)) {
      stopped = true;
      break;
    }
  }
  *files += f;
  *bytes += b;
  return stopped ? rc : 0;
}

namespace {

// The next usable name of the input: neither empty nor a comment. False at the end.
bool nextInputName(char *line, int size) {
  FILE *in = walkInputStream ? walkInputStream : stdin;
  for (;;) {
    if (!fgets(line, size, in)) return false;
    // No newline means the line did not fit or is the last one. With a 4096-byte buffer, a line of
    // 5000 characters yields its first 4095 as the name and the rest is read away; a last line
    // without a newline is still used.
    if (!strchr(line, '\n')) {
      // The rest of an overlong line is no name of its own.
      int c;
      while ((c = fgetc(in)) != EOF && c != '\n') {
      }
    }
    stripLineEnd(line);
    if (line[0] && line[0] != '#') return true;
  }
}

}  // namespace

// Walks each name read from the input as a tree of its own. File and byte totals build up in the
// caller's variables across names, while the folder count is local to each name and not returned.
int walkInputTrees(int32_t type, int32_t *files, int64_t *bytes) {
  (void)type;
  if (walkAbort) return 9;
  walkLinks.clear();
  // Makes the first root current, since walkFiles consults the current root while the names come
  // from the input.
  fileSet.selectRoot(0);
  char line[kPathSize];
  while (nextInputName(line, sizeof line)) {
    if (toolSettings.debug) printOut("] siw: %s\n", line);
    Coi *coi = new Coi(line);
    coi->incRef("siw");
    FileList list;
    int32_t folders = 0;
    int64_t value = 0, newest = 0;
    const bool localFolder = !coi->isNetOrArchive(true) && coi->isDir();
    if (localFolder) walkLinks.enter(coi->name(), false);
    int rc = walkFiles(coi, 0, files, &list, &folders, bytes, &value, &newest);
    if (localFolder) walkLinks.leave();
    if (stops(rc)) {
      release(coi);
      return rc;
    }
    if (coi->isDir()) {
      if (toolSettings.debug) printOut("] sid: %s\n", line);
      rc = execSingleDir(coi, 0, files, &list, &folders, bytes, &value, &newest);
      // As in walkAllTrees, a finished window ends the input with 0 and another stop blocks later
      // walks.
      uint8_t windowDone = 0;
      if (stops(rc, &windowDone)) {
        release(coi);
        if (windowDone) return 0;
        walkAbort = 1;
        return 9;
      }
    }
    release(coi);
    if (userBreak) return 0;
  }
  return 0;
}

// Applies the steps to each name itself, without walking into folders. The two switches choose the
// file step, the folder step or both; the folder step is skipped if the file step asked to stop.
int walkInputNames(int32_t type, int32_t *files, int64_t *bytes) {
  (void)type;
  if (walkAbort) return 9;
  char line[kPathSize];
  while (nextInputName(line, sizeof line)) {
    Coi *coi = new Coi(line);
    coi->incRef("sin");
    FileList list;
    int32_t folders = 0;
    int64_t value = 0, newest = 0;
    int rc = 0;
    if (inputNamesFileStep) rc = execSingleFile(coi, 0, files, 0, &folders, bytes, &value, &newest);
    if (!stops(rc) && inputNamesDirStep)
      rc = execSingleDir(coi, 0, files, &list, &folders, bytes, &value, &newest);
    release(coi);
    if (stops(rc)) return rc;
    if (userBreak) return 0;
  }
  return 0;
}
