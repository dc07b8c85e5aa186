#pragma once
#include <atomic>
#include <cstdint>
#include <string>

class StringTable;
class TextBlock;
class TextStore;
class TextView;

// The start-up load's worker: one tree walk. Cleared before each start.
struct TreeLoadJob {
  std::atomic<uint8_t> running{0};
  int32_t mode = 0;
  // The walk's out values; after a threaded run they stay here.
  int32_t files = 0;
  int32_t folders = 0;
  int64_t bytes = 0;
  std::atomic<int32_t> result{0};
};
extern TreeLoadJob treeLoadJob;

// The file core's worker: loads a list of names (or one name) into the current load target.
struct FileCoreJob {
  std::atomic<uint8_t> running{0};
  // Owned by the caller; null: the single name.
  StringTable *names = nullptr;
  std::string name;
  // Leave the workspace and bookmarks paths as they are.
  uint8_t noHistory = 0;
  std::atomic<int32_t> result{0};
};
extern FileCoreJob fileCoreJob;

// A third load-busy flag for isLoadingBusy; nothing in the program sets it.
extern std::atomic<uint8_t> loadBusyFlag;
// The busy view's repaints while a worker ran.
extern std::atomic<int32_t> busyPaintCount;

// Runs the walk of the file set on a worker thread while this thread keeps the windows alive;
// returns the walk's result. The out values are filled only when the walk ran here because no
// thread could be started.
int startTreeLoadThread(TextView *view, int32_t mode, int32_t *files, int32_t *folders,
                        int64_t *bytes);
void treeLoadThreadMain();

// Loads the list's names in order (else the one name) on a worker thread and waits: 0 done, 1
// stopped by the user, 9 failure, or the parameter parser's code.
int startFileCoreThread(TextView *view, const char *name, StringTable *names,
                        uint8_t noHistory);
void fileCoreThreadMain();

// The viewer's sub-folder filter as folder-mask words of the file layer: "*" before every word
// that is no exclusion. 0, or 9 when it does not fit.
int dirMaskToZmt(const char *mask, char *out, int32_t outSize);
// The parameter text "-dir \"FOLDER\" DIRWORDS -file MASK" of a folder load with the viewer's
// filters (null or empty: not active), cut at 1990 characters. Nothing the user typed may read as
// an option or a chain word: a relative folder name beginning with '+' or '-' is given as ".\"
// and the name, and a file-mask word beginning with one is refused. 0, or 9 after the error.
int buildFilterParms(const char *folder, const char *dirMask, const char *fileMask, char *out,
                     int32_t outSize);

// True while a loader worker runs.
bool isLoadingBusy();
// Waits up to 3 s until at most one view is inside its message handler; 0 when free, else 1
// after the messages (what names the cancelled operation).
int waitNotBusy(TextView *view, const char *what);
// Whether the store holds only the built-in intro: false while busy, without a store or when it
// does not hold exactly two blocks; otherwise block 1 is given out unless it is the intro.
bool storeHasOnlyIntro(TextStore *store, TextBlock **outBlock);
