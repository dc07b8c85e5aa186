#include "config/config_file.h"

// The configuration reader is not built yet: there is nothing to clear.
void ConfigFile::clear() {}
