// Least form: the tree walk is not built yet, so the per-file step processes nothing.
#include "files/tree_walk.h"

int execSingleFile(Coi *coi, int depth, int32_t *files, int32_t listedFiles, int32_t *folders,
                   int64_t *bytes, int32_t *commandValue, int64_t *newestTime) {
  (void)coi;
  (void)depth;
  (void)files;
  (void)listedFiles;
  (void)folders;
  (void)bytes;
  (void)commandValue;
  (void)newestTime;
  return 9;
}
