#pragma once
#include <cstdint>
#include <vector>

// One source/target pair of the replace commands.
struct ReplacePattern {
  std::vector<char> source;
  std::vector<char> target;
  int32_t sourceLength = 0;
  int32_t targetLength = 0;
  int32_t patternFlags = 0;  // bit 0 binary (compared exactly), bit 1 found in the current file
  int64_t nextPosition = 0;  // streaming form: just behind the last replacement in this file
};

enum : int32_t { PATTERN_BINARY = 1, PATTERN_FOUND = 2 };

// The pattern table, in the order the patterns are applied.
struct ReplacePatternTable {
  std::vector<ReplacePattern> entries;
  int32_t maxPatternLength = 0;

  void add(const char *source, int32_t sourceLength, const char *target, int32_t targetLength,
           bool binary);
  void clear();
};
extern ReplacePatternTable replacePatterns;

// Settings of the replace commands (simulation, case, firsthit, verbose and quiet are
// toolSettings fields; wideDump is the dump commands' setting).
extern uint8_t contextDump;  // hex context of each change
extern uint8_t relDist;      // distance to the previous change in the context header

// Counters of the replace commands.
extern int32_t replaceFilesProcessed;
extern int32_t replaceFilesChanged;

// Writes random data, patterns and the expected result, runs the tool's replace on them
// through the command interpreter and compares digests: 0 match, 10 mismatch, 9 file error.
int replaceSelfTest(int testNumber);
