// The delete command: files, and folders with withdirs.
#include <cstring>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/file_utils.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "commands/file_commands.h"
#include "files/file_list.h"
#include "files/file_set.h"
#include "files/file_status.h"

namespace {

// Removes a file or an empty folder; a second try after clearing the read-only attribute.
// 0 removed, 1 removed after clearing, -1 not removed.
int removeEntry(const char *name, bool folder) {
  auto remove = [&] { return folder ? fsRemoveDir(name) : fsRemoveFile(name); };
  if (remove() == 0) return 0;
  // The removal is tried again only if the attribute could be cleared. If either step fails the
  // entry stays, and the calling function prints the warning.
  if (clearReadOnly(name) != 0 || remove() != 0) return -1;
  return 1;
}

void reportDeleted(const char *name, bool wasProtected) {
  if (toolSettings.quiet) return;
  if (wasProtected) {
    printOut("DEL : %s", name);
    printMarkup("   <time>(was write protected)<def>\n");
  } else {
    printOut("DEL : %s\n", name);
  }
}

}  // namespace

int deleteOneFile(const char *name) {
  ToolSettings &ts = toolSettings;
  ts.filesSeen++;
  bool wasProtected = false;
  // A simulated run removes nothing but still reports and counts the file, so its listing and
  // totals read like those of a real run.
  if (!ts.sim) {
    int rc = removeEntry(name, false);
    if (rc < 0) {
      printWarning("cannot delete: %s\n", name);
      return 1;
    }
    if (rc == 1) {
      wasProtected = true;
      ts.protectedFilesDeleted++;
    }
  }
  reportDeleted(name, wasProtected);
  ts.filesDeleted++;
  return 0;
}

int deleteOneDir(const char *name, int, int32_t *, FileList *list, int32_t *, int64_t *,
                 int64_t *, int64_t *) {
  ToolSettings &ts = toolSettings;
  if (!ts.withDirs) return 0;
  ts.foldersSeen++;
  bool allMask = strcmp(fileSet.firstFileMask(), "*") == 0;
  // With a narrower file mask a folder is considered only if its list holds entries. A null or
  // empty list leaves it alone, although foldersSeen has already counted it.
  if (!allMask && (!list || list->size() == 0)) return 0;
  bool wasProtected = false;
  if (isEmptyDir(name)) {
    if (!ts.sim) {
      int rc = removeEntry(name, true);
      if (rc < 0) {
        printWarning("cannot delete: %s\n", name);
        return 1;
      }
      if (rc == 1) {
        wasProtected = true;
        ts.protectedFoldersDeleted++;
      }
    }
  } else if (!(ts.sim && allMask)) {
    // A simulated run with mask * does not come here, since the files it only reported as deleted
    // still fill the folder. With another mask files may rightly remain, so the folder is skipped
    // without a note.
    if (allMask) printNote("dir not empty, cannot delete: %s\n", name);
    return 0;
  }
  reportDeleted(name, wasProtected);
  ts.foldersDeleted++;
  return 0;
}
