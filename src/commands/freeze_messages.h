#pragma once
// The messages of a freeze run, kept for the summary, and the archives that hold files which
// are no longer there.
#include "base/printf_format.h"
#include "base/tables.h"

extern StringTable freezeKeptMessages;
extern StringTable staleArchives;

// Prints the text (at most 4096 characters) with a line end and keeps a copy.
void printAndKeep(const char *format, ...) ZMT_PRINTF(1, 2);
// Once per name; a leading ".\" is dropped.
void addStaleArchive(const char *archive);
