#include "commands/command_globals.h"

#include "base/tables.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"

// The file list of -flist and the pattern and extension words of the parameters.
void freeGlobalTables() {
  flist.clear();
  patternWords.reset();
  extraBinaryExtensions.reset();
}
