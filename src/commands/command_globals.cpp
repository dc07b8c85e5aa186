#include "commands/command_globals.h"

// The file commands hold no global tables yet.
void freeGlobalTables() {}
