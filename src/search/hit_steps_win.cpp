#include "view/text_view.h"

// Stepping through hits and from file to file is not built yet.
int TextView::nextHit() { return 9; }
int TextView::prevHit() { return 9; }
int gln(TextView *) { return 1; }
int TextView::prevFile() { return 1; }
int TextView::nextFileEnd() { return 1; }
