#pragma once
#include <cstdint>
#include <memory>

#include "text/snapshot_format.h"
#include "text/text_block.h"

// The slots of the block table; it never grows.
constexpr int32_t kBlockSlots = 100031;
// A new block needs this many slots to stay free, so at most 100028 blocks exist.
constexpr int32_t kBlockReserve = 4;
// A line added through TextStore::addText is cut to this length.
constexpr int32_t kMaxStoreLine = 4086;

// The store's switches, on from the start. The sorted text-address index is switched off for
// the rest of the run when it is found inconsistent.
struct TextStoreSwitches {
  uint8_t sortedIndex = 1;
  uint8_t librarySort = 1;
  uint8_t binarySearch = 1;
};
extern TextStoreSwitches textStoreSwitches;

// Counters of the text-address lookups.
struct LookupStats {
  int32_t hintHits = 0;
  int32_t hintMisses = 0;
  int32_t found = 0;
  int32_t notFound = 0;
  int32_t foundBySortedIndex = 0;
  int32_t notFoundBySortedIndex = 0;
  int32_t linearScans = 0;
  void report() const {}
};
extern LookupStats lookupStats;

// Everything loaded, as one text of blocks with one global line numbering. A load feeds it line
// by line in the snapshot format: each file header line opens a new block. The block table is
// part of the object (some 800 KB), so a store other than mainText belongs on the heap.
class TextStore {
 public:
  TextStore();
  ~TextStore();
  TextStore(const TextStore &) = delete;
  TextStore &operator=(const TextStore &) = delete;

  // Appends one line; a line that begins with the file prefix opens a new block. 9 when the
  // block table is full (every further block is then refused too).
  int addLine(const char *line, int lineMode);
  // The same for the line made of the head (without a NUL) and the tail, in line mode.
  int addLineParts(const char *head, int32_t headLength, const char *tail, int32_t tailLength);
  // Appends a closed block of one file made off the store (makeClosedBlock), as the lines of
  // its text would have come one by one: the open block before it is closed, an empty one gives
  // its place. 9, and the block is left to the caller, when the table is full (counted as a
  // refused file as a header line would be).
  int adoptBlock(TextBlock *block);
  // Splits at LF and adds each line (cut to 4086 characters) in line mode.
  int addText(const char *text);
  // Appends an external block (owned elsewhere) or, with null, a new empty one.
  TextBlock *addBlock(TextBlock *block);
  // A new block loaded whole from the file; 1 when the file could not be loaded.
  int newBlockForFile(const char *fileName, int64_t *outLines, int64_t *outBytes);
  void parseHeader(const char *line);
  void beginLoad();
  // End of a load: the intro text into an empty store, the last block closed, numbering.
  int finish();
  // Line numbers, totals and the sorted index after blocks changed.
  int renumber();
  // Back to the initial state; external blocks survive.
  void clear();
  // Takes back the blocks from index first on, as a load added them (the document header
  // block 0 stays); the number of file blocks taken back.
  int32_t dropBlocksFrom(int32_t first);
  // A finished load into another store replaces what this one holds: its blocks and header
  // move here, the other is left empty.
  void takeOver(TextStore &other);
  // The files of a finished load into another store follow this store's last block (the other's
  // document header stays behind; the other is left empty). 9, and nothing moved, when the other
  // store's text has another format (prefix, colour text) or the blocks do not fit the table.
  int appendFilesOf(TextStore &other);
  void freeSortedIndex();

  // By global line number. Lookups never give null: stand-in texts, the null block or a spare
  // word take the place of what is missing.
  const char *line(int32_t lineNumber);
  const char *lineWithClasses(int32_t lineNumber, uint32_t *flags);
  const uint32_t *lineAttributes(int32_t lineNumber);
  uint32_t *lineAttributesAlt(int32_t lineNumber);
  // The block holding the line (the hint at once when it holds it); the null block and index
  // -1 when none. tag names the caller in the note.
  TextBlock *blockForLine(int32_t lineNumber, TextBlock *hint, int32_t *outIndex, int tag);
  int32_t blockIndexForLine(int32_t lineNumber, uint8_t *outMissing);
  // The block index of a global line, -1 when none.
  int32_t findBlock(int32_t lineNumber);
  TextBlock *blockAt(int32_t index);
  // Null while a load or reload runs.
  TextBlock *blockByName(const char *fileName);
  TextBlock *blockForPointer(const char *address, TextBlock *hint);
  // Blocks whose name begins, ignoring case, with any word of the list.
  int32_t countNameMatches(const char *words);

  int32_t blockCount() const { return blocksUsed; }
  int32_t fileCount() const { return blocksUsed > 0 ? blocksUsed - 1 : 0; }
  int32_t lineCount() const { return totalLines; }
  int32_t textLineCount() const;
  int32_t totalMegabytes() const {
    return static_cast<int32_t>(allocatedTextBytes / 1048576);
  }
  const char *getPrefix(uint8_t *outPrefixMode, uint8_t *outSameLine) const;
  const char *prefixText() const { return prefix; }
  int32_t prefixLength() const { return prefixLen; }
  void logMemoryTotals() const;
  int32_t unsavedEditCount();

  // The files refused because the block table was full, since the load began.
  int32_t refusedFiles() const { return refusedFileCount; }

  char *ownBuffer = nullptr;
  uint8_t ownsBuffer = 0;
  int32_t blocksUsed = 0;
  int32_t blockCapacity = 0;
  TextBlock *blocks[kBlockSlots];
  std::unique_ptr<TextBlock *[]> sortedIndex;
  uint8_t isSnapfile = 0;
  TextBlock nullBlock;
  uint8_t colourText = 0;
  uint8_t prefixMode = 0;
  uint8_t sameLinePrefix = 0;
  char prefix[kPrefixSize];
  int32_t prefixLen = 0;
  int32_t totalLines = 0;
  int64_t allocatedTextBytes = 0;
  int64_t usedTextBytes = 0;
  int64_t allocatedLineEntries = 0;
  int64_t usedLineEntries = 0;
  int32_t cacheStart = 0;
  int32_t cacheEnd = 0;
  int32_t cacheIndex = 0;
  uint8_t badCacheReported = 0;
  uint8_t editsDirty = 0;
  int32_t unsavedEdits = 0;
  uint32_t spareFlags[2] = {0, 0};
  // Counts every change of the blocks or their numbering (a load, an append, a reload, a clear),
  // so that what was counted over the text can tell that it is out of date.
  uint32_t changeCount = 0;

 private:
  int openNewBlock(bool fileHeader);
  void reportRefusedFiles();
  int buildSortedIndex();
  int32_t refusedFileCount = 0;
};

// The one text store of the program.
extern TextStore mainText;

// 0 when the texts are equal ignoring case and trailing white space, and leading white space
// unless keepLeading is set; 1 otherwise.
int compareTrimmed(const char *a, const char *b, int keepLeading);

// Whether the name begins, ignoring case, with any word of the list (white-space separated; a
// word in double quotes may hold blanks).
bool matchesAnyWord(const char *name, const char *words);
