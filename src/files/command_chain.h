#pragma once
#include <cstdint>

#include "base/printf_format.h"

class Coi;
class CoiTable;
class TextPipe;

// The hand-over between chained file commands: a command collects the files it handled into
// filesOut and its text output into textOut; the swap step between two commands makes them the
// next command's filesIn and textIn. The lists and pipes exist only after init: without them
// every addition is dropped and every list counts as empty, since the option parser may set the
// collect flags of a chain that nobody initialised.
struct CommandChain {
  static constexpr int kLineSize = 4106;  // lines of at most 4096 characters

  uint8_t collectFiles = 0;
  uint8_t haveInFiles = 0;
  uint8_t collectText = 0;
  uint8_t haveInText = 0;
  CoiTable *filesIn = nullptr;
  CoiTable *filesOut = nullptr;
  TextPipe *textIn = nullptr;
  TextPipe *textOut = nullptr;
  uint8_t textToFiles = 0;
  uint8_t filesToText = 0;
  char lineBuffer[kLineSize] = {};
  char attrBuffer[kLineSize] = {};
  uint8_t overflowWarned = 0;

  // A plain record: release frees what init made.
  CommandChain() = default;
  CommandChain(const CommandChain &) = delete;
  CommandChain &operator=(const CommandChain &) = delete;

  // Creates the empty lists and pipes (one that cannot be had stays null); 0.
  int init();
  // Appends a copy of the file to filesOut; 9 when the list cannot grow.
  int addFile(Coi *coi);
  int32_t fileCount() const;
  // The file at an index of filesIn; null out of range.
  Coi *inFile(int32_t index) const;
  // Adds the text to textOut: mode 0 (or an empty text) as one line; otherwise one line per LF
  // (each cut at 4096 characters and at a CR), with mode 2 or more an empty line after a final
  // LF. The attributes are sliced along. 0, or 9 when a line cannot be added.
  int addText(const char *text, const char *attributes, int mode);
  // Appends the text to the last line of textOut (a new line first when newLine is set or the
  // pipe is empty). 1 when the line would grow past 4095 characters (reported once per run).
  int joinText(const char *text, const char *attributes, int newLine);
  // The swap step before the command nextName: 0 go on, 1 stop quietly, 9 error.
  int switchToNext(const char *nextName);
  // Every line of textIn becomes a file of filesIn.
  int textToFileList();
  void dumpInput() const;
  // Back to the empty state: flags cleared, lists and pipes emptied but kept.
  void clear();
  // Empties and frees the lists and pipes.
  void release();
};

extern CommandChain commandChain;

// CommandChain::addText on the global chain.
int chainAddText(const char *text, const char *attributes, int mode);

// Output that a chain may collect. Each formats at most 4096 characters.

// To the pipe as one line (one trailing LF removed), else to standard output (OEM when due).
int printOrPipe(TextPipe *pipe, const char *format, ...) ZMT_PRINTF(2, 3);
// The text in the colour of one attribute letter. Mode bit 1: an empty line first; bit 0: the
// text is a line of its own (else joined to the last line while collecting, or printed without
// line end). The add or join result, 0 when printed.
int chainPrintAttr(CommandChain *chain, char attribute, int mode, const char *format, ...)
    ZMT_PRINTF(4, 5);
// One line per LF: to textOut while collecting, else into the open file block, else to the
// console.
int printLines(CommandChain *chain, const char *format, ...) ZMT_PRINTF(2, 3);
// The text block of one file: with toFile written to path (its folders made first), else
// printed under a ":file:" header. 0, or 9 after an error message.
int printFileBlock(CommandChain *chain, const char *path, int toFile, const char *format, ...)
    ZMT_PRINTF(4, 5);
// Text with colour tags "[red]" ... "[def]" ("[[" and "]]" stand for the brackets) as text with
// attributes: added (or joined, with noLineEnd) while collecting, else printed.
int printColorTags(int noLineEnd, const char *format, ...) ZMT_PRINTF(2, 3);
