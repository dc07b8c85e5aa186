#pragma once
#include <cstdint>

// The command-chaining record of the file commands; the chain parser of the file-set parameters
// sets its collect and conversion flags, resetFileSet clears the input flag.
struct CommandChain {
  uint8_t collectFiles = 0;
  // The collected file names are the input of the next walk.
  uint8_t haveInFiles = 0;
  uint8_t collectText = 0;
  uint8_t textToFiles = 0;
  uint8_t filesToText = 0;

  // Frees the chain's lists and pipes (library shutdown).
  void release();
};

extern CommandChain commandChain;
