// The least of the configuration write-back and reload, until they are built: nothing is
// reloaded.
#include "config/config_write.h"

uint8_t configAutoReloadActive = 0;

int reloadConfigIfChanged(TextView *, int *, int) { return 0; }

bool editorActive() { return false; }

#include "config/config_file.h"

// Writing the configuration back is not built yet; exiting and the save command write nothing.
int ConfigFile::saveOnExit() { return 9; }
int ConfigFile::saveAndReport() { return 9; }
