#include "config/config_write.h"

// The host build has no bookmark sets.
int32_t bookmarkSetInUse() { return -1; }
