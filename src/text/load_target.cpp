#include "text/load_target.h"

// Loading into the store is not built yet: nothing is taken, nothing counted.
LoadTarget loadTarget;
std::atomic<int32_t> loadState{0};
std::atomic<int32_t> loadedFiles{0};
std::atomic<int64_t> loadedLines{0};
std::atomic<uint8_t> loadLimitStop{0};
int64_t loadStartTick = 0;

int onSnapLine(const char *, int, int) { return 9; }
int onLoadFile(const char *, int64_t *, int64_t *) { return 9; }
int onLoadProgress(Coi *, int32_t, int64_t, int32_t, int32_t, const char *) { return 0; }
void reportLoadSummary() {}
void resetLoadStats(int32_t) {}
void armLoadTimers() {}
bool isNetUrl(const char *) { return false; }
