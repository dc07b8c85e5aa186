#pragma once
#include <cstdint>

class Coi;
class CoiTable;
class TextPipe;

// The command-chaining record of the file commands; the chain parser of the file-set parameters
// sets its collect and conversion flags, resetFileSet clears the input flag.
struct CommandChain {
  uint8_t collectFiles = 0;
  // The collected file names are the input of the next walk.
  uint8_t haveInFiles = 0;
  uint8_t collectText = 0;
  uint8_t textToFiles = 0;
  uint8_t filesToText = 0;

  // The collected files and texts, made on first use.
  CoiTable *files = nullptr;
  TextPipe *texts = nullptr;

  // Appends a copy of the Coi to the collected files.
  void addFile(Coi *coi);
  // Appends the text as one line with its attribute row (one colour letter per character; null
  // for none).
  void addText(const char *text, const char *attributes, int flags);
  int32_t fileCount() const;

  // Frees the chain's lists and pipes (library shutdown).
  void release();
};

extern CommandChain commandChain;
