#include "view/text_view.h"

// Stepping from file to file is not built yet.
int gln(TextView *) { return 1; }
int TextView::prevFile() { return 1; }
int TextView::nextFileEnd() { return 1; }
