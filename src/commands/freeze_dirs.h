#pragma once
// The per-folder steps of the freeze command: one zip archive per folder, or a copy of the
// folder, each checked afterwards. The front end fills freezeRun before the walk.
#include <cstdint>
#include <string>

class FileList;

struct FreezeRun {
  // The target root folder, ending in a backslash; folder names are appended to it.
  std::string target;
  bool incremental = false;
  // Paths of the external programs.
  std::string zipProgram;
  std::string copyProgram;
  // Counters for the summary.
  uint32_t archivesMade = 0;
  uint32_t filesArchived = 0;
  uint32_t filesNotArchived = 0;
  uint32_t copyChecksPassed = 0;
  uint32_t copyChecksFailed = 0;
};
extern FreezeRun freezeRun;

// newest: the newest file time of the folder; treeNewest: of the folder and all below it.
// 0, or 9 when the target folder cannot be created.
int freezeZipDir(const char *name, int depth, FileList *list, int64_t *newest,
                 int64_t *treeNewest);
int freezeCopyDir(const char *name, int depth, FileList *list, int64_t *newest,
                  int64_t *treeNewest);
// freezeDir: file_commands.h.
