#pragma once
#include <cstdint>

// Settings of the file layer that general options set outside ToolSettings. Both settings
// records share them.
struct GeneralOptions {
  // -i: the walk reads the names to process from standard input.
  uint8_t readNamesFromStdin = 0;
  // Reference folder of -sincedir and its forms (owned), with the compare mode bits: 1 added
  // files, 2 content differs, 4 time-only difference.
  char *refDir = nullptr;
  int32_t refCompareMode = 0;
  uint8_t ignoreTime = 0;  // -ignoretime
  uint8_t incRef = 0;      // -incref
  uint8_t quot = 0;        // -quot
  uint8_t extErr = 0;      // -exterr
  uint8_t detail = 0;      // -detail
  uint8_t wait = 0;        // -wait
  uint8_t memLimitGiven = 0;
};
extern GeneralOptions generalOptions;

// The placeholder character of run templates: '$', or '#' after option -upat.
extern char runChar;

// Set when an option error asked for the process to end and exitProgram came back (a test hook
// is installed); the parsers then stop and fail.
extern bool optionExitRequested;

// setGeneralOption result: OPTION_TAKEN when the token at *index was a general option (the
// index then stands on its last value token).
enum : int { OPTION_NONE = 0, OPTION_TAKEN = 1 };
int setGeneralOption(const char *const *argv, int argc, int *index, bool useSecondRecord);

// The memory limit of the file layer in megabytes: 10 to 2047 are taken, other values refused
// with a message.
void setMemLimit(int64_t megabytes);

// Frees the option texts kept by the option parser (-to, -tofile, -tmpdir, the reference
// folder).
void freeOptionTexts();
