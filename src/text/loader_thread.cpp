#include "text/loader_thread.h"

// The loader threads are not built yet: every load fails.
int startTreeLoadThread(TextView *, int32_t, int32_t *, int32_t *, int64_t *) { return 9; }
int startFileCoreThread(TextView *, const char *, StringTable *, uint8_t) { return 9; }
int buildFilterParms(const char *, const char *, const char *, char *out, int32_t outSize) {
  if (outSize > 0) out[0] = 0;
  return 9;
}
