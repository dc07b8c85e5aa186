#pragma once
#include <cstdint>
#include <cstdio>

#include "base/key_map.h"

class Coi;
class StringTable;
class TextPipe;
class ZMTMD5;

// The current line of the file-tool layer and its attribute line (one colour letter per
// character, blank for the default), shared by the filter and the dump commands.
constexpr int kSharedLineSize = 4096;
constexpr int kSharedAttrSize = 4086;
extern char sharedLine[kSharedLineSize + 1];
extern char sharedAttrs[kSharedAttrSize + 1];

// The attribute line covers fewer columns than the text line: every write into it goes through
// these, so letters beyond its end are dropped (those columns keep the default colour).
void setSharedAttrs(int from, int count, char letter);
// Copies the attribute letters of the first length columns (blank beyond the attribute line).
void copySharedAttrs(char *dest, int length);
// Makes text (length characters, cut at the line size) the current line and attrs its letters.
void storeSharedLine(const char *text, int length, const char *attrs);

// The options of the text filter, filled by the command's front end and prescanFilterOptions.
struct FilterOptions {
  const char *const *words = nullptr;
  int32_t firstFilterWord = 0;
  int32_t filterWordCount = 0;
  uint8_t lineNumbers = 0;
  uint8_t numberLines = 0;
  uint8_t write = 0;
  uint8_t lineEnds = 1;
  uint8_t skipBinary = 1;
  uint8_t fileHeaders = 1;
  uint8_t hitFiles = 0;
  uint8_t globalUnique = 0;
  int32_t anyResult = 0;
  const char *markText = nullptr;
  uint32_t preContext = 0;
  uint32_t postContext = 0;
  char preColor = 0;
  char postColor = 0;
  const char *preSeparator = nullptr;
  const char *postSeparator = nullptr;
};

extern FilterOptions filterOptions;

// Where the selection trace goes (null: standard error).
extern FILE *filterTraceStream;

// Lines dropped since the last output line, for pre-context.
struct ContextRing {
  static constexpr int kSlots = 105;
  static constexpr int kLineSize = 4196;
  char savedLine[kLineSize] = {};
  char savedAttrs[kLineSize] = {};
  char *slots[kSlots] = {};
  uint8_t held[kSlots] = {};
  int32_t next = 0;

  // Back to the start state; the slot buffers stay.
  void clear();
  void put(const char *line);
  // The line n places back, null when n < 1 or a slot on the way holds none.
  const char *get(int n) const;
  void forget();
};

extern ContextRing contextRing;

// Lines seen by -unique.
extern KeyMap uniqueLines;

// Frees the line buffers of the text filter command (library shutdown).
void freeFilterBuffers();

// Checks the filter's words from firstIndex on and fills the options. The filter words end at
// a file-set word (its index into fileSetStart) or a chain word (the index of the command that
// takes over into chainResult); patternWords receives the number of filter words. 0 or 9.
int prescanFilterOptions(const char *const *words, int wordCount, int firstIndex,
                         int *patternWords, FilterOptions &options, const char **inputName,
                         int *fileSetStart, int *chainResult);

// Filters one input: a file, a standard-input stream or the text of the previous chained
// command. lineLimit -1 for none. 0, 5 a block left open, 9 error, 99 the end of a cut block
// from "*" never came while printing.
int filterFile(Coi *coi, FILE *in, TextPipe *pipe, int64_t lineLimit, const char *outName);

// The number of parameters of a selection word, -1 for any other word.
int selectionWordParameters(const char *word);

// 0 the current line is selected, 1 dropped, 9 error.
int selectLine(const char *const *words, int first, int count, int trace, int *incDepth,
               int *cutDepth, int *starFlags, const char *inputName, int lineNumber);

// Outputs the current line (or keeps it for writing). 0, or 9.
int emitFilterLine(int writeFlag, ZMTMD5 *digest, StringTable *outLines, int lineNumber,
                   uint32_t *outNumber, const char *markText, const char *emptyText,
                   int headerShown);

// Sets the attribute line to the letter (blank for 0) over the current line's length.
void fillLineAttributes(char letter);

// Closes the input file whichever way the filter returns.
class InputCloser {
 public:
  explicit InputCloser(Coi *coi) : coi_(coi) {}
  ~InputCloser();
  InputCloser(const InputCloser &) = delete;
  InputCloser &operator=(const InputCloser &) = delete;

 private:
  Coi *coi_;
};
