#include "config/config_file.h"

// Writing the configuration back is not built yet; exiting saves nothing.
int ConfigFile::saveOnExit() { return 9; }
