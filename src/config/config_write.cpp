// The least of the configuration write-back and reload, until they are built: nothing is
// reloaded.
#include "config/config_write.h"

uint8_t configAutoReloadActive = 0;

int reloadConfigIfChanged(TextView *, int *, int) { return 0; }

bool editorActive() { return false; }
