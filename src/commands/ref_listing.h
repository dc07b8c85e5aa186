#pragma once
// Which files name which other files: targets and sources are collected by a walk, each source
// is searched for the target names, and chains of references can be printed.
#include <cstdint>

#include "base/row_array.h"
#include "base/tables.h"
#include "commands/file_commands.h"

// One column per target: row 0 the stored name, row 1 the number of sources naming it, rows 2
// and up the stored references (source names, or reference lines with refDetails).
extern RowArray refDst;
extern StringTable refSources, refSecondSources;
extern uint8_t refNameChars[256];
extern int32_t refSourceCount, refTargetCount;
extern int32_t maxRefs;
extern uint8_t refOverflow;
extern uint8_t refFileNamesOnly, refBaseNames, refFilterChars, refDetails, refAsFiles,
    refSecondList;

// addRefTarget and addRefSource: file_commands.h.
// 0; 9 on a user break or when the root-relative name cannot be formed.
int scanSourceForRefs(const char *source, const char *root, int32_t index, int32_t count);
// flags bit 0: something was printed on the line; bit 1: the separator is a TAB.
int printRefChain(StringTable *visited, const char *entry, int depth, int showAll,
                  uint8_t *flags);
bool isRefNameChar(int c);
bool listContains(StringTable *table, const char *text);
