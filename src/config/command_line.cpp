#include "config/command_line.h"

// Start option switches; their reader is not built yet.
uint8_t syntaxHighlighting = 1;
uint8_t verboseStartup = 0;
uint8_t noDictionary = 0;
char viewClassId[101];
char commandLineBackground[210];

#include "config/config_file.h"

// The leading options and the configuration file are not read yet.
int ConfigFile::parseCommandLine(const char **) { return 9; }
