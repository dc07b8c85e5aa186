#pragma once

// The folder for temporary files, taken before the TEMP and TMP variables; "" while none is set.
extern char tempDirOverride[512];

void setTempDir(const char *folder);
