/*
 * Stores the temporary folder's name; null clears it, and at most 511 characters are kept.
 */
#include "commands/temp_files.h"

#include <cstdio>

char tempDirOverride[512] = {0};

void setTempDir(const char *folder) {
  snprintf(tempDirOverride, sizeof tempDirOverride, "%s", folder ? folder : "");
}
