/*
 * Holds loaded text as a table of blocks and answers lookups by global line number, name or text
 * address. Lines fed in go to the last block, the only one normally open, and a file header line
 * closes it and starts another. Line ranges, totals, the remembered range and the address index
 * are all derived from the table by renumber, so a load ends with finish, and other changes to the
 * blocks need a renumber before lookups are right. The store deletes its blocks except those
 * marked external.
 */
#include "text/text_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/text_match.h"
#include "base/app_log.h"
#include "text/neighbours.h"

TextStoreSwitches textStoreSwitches;
LookupStats lookupStats;
TextStore mainText;

namespace {

// The blocks' texts are separate allocations, for which the built-in < on pointers gives no
// dependable order; std::less does.
bool addressBelow(const char *a, const char *b) { return std::less<const char *>()(a, b); }

// The range is half open: the address just past the last character is not held, and a block
// without text holds nothing.
bool blockHolds(const TextBlock *block, const char *address) {
  return block->text && !addressBelow(address, block->text) &&
         addressBelow(address, block->text + block->length);
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

TextStore::TextStore() : nullBlock(this) {
  std::fill(std::begin(blocks), std::end(blocks), nullptr);
  prefix[0] = '\0';
}

TextStore::~TextStore() { clear(); }

void TextStore::parseHeader(const char *line) {
  prefixLen = parseSnapshotHeader(line, prefix, &prefixMode, &sameLinePrefix);
}

// Closes the last block even when the table then turns out to be full. The lines that follow a
// refused header therefore find no open block, come back here and are refused too, instead of
// landing in the previous file. Only the header raises the count, so a refused file of 500 lines
// counts once.
int TextStore::openNewBlock(bool fileHeader) {
  TextBlock *last = blocksUsed > 0 ? blocks[blocksUsed - 1] : nullptr;
  if (last && last->isOpen()) last->close();
  // With 100031 slots and a reserve of 4, block 100028 is the last to fit: at 100027 used the sum
  // is 100031 and passes, at 100028 it is 100032 and fails.
  if (blockCapacity < blocksUsed + kBlockReserve) {
    // The table never grows. Every further file is refused; finish reports how many.
    if (fileHeader) refusedFileCount++;
    return 9;
  }
  if (blocksUsed + 2 >= blockCapacity) {
    logError(2, "internal #79292305");
    return 9;
  }
  TextBlock *block = new (std::nothrow) TextBlock(this);
  if (!block) return reportOutOfMemory(31031, sizeof(TextBlock)) + 9;
  blocks[blocksUsed++] = block;
  block->openForAdding();
  return 0;
}

int TextStore::addLine(const char *line, int lineMode) {
  if (blocksUsed == 0) {
    // No block is made for this header, so the next line is still treated as the first and may be
    // the snapfile header.
    if (isInterleavedAttributesHeader(line)) {
      colourText = 1;
      return 0;
    }
    if (isSnapfileHeader(line)) {
      isSnapfile = 1;
      // The prefix has to be known before the header test below, as that test decides for each
      // later line whether a new file begins.
      parseHeader(line);
    }
    blockCapacity = kBlockSlots;
    TextBlock *first = new (std::nothrow) TextBlock(this);
    if (!first) return reportOutOfMemory(31032, sizeof(TextBlock)) + 9;
    blocks[0] = first;
    blocksUsed = 1;
    first->openForAdding();
  }
  TextBlock *last = blocks[blocksUsed - 1];
  bool fileHeader = prefixLen > 0 && line[0] == prefix[0] &&
                    strncmp(line, prefix, static_cast<size_t>(prefixLen)) == 0;
  if (fileHeader || !last->isOpen()) {
    // An open block without lines is filled instead of leaving an empty one in the table.
    if (last->isOpen() && last->lineCount == 0) {
      if (traceMode) logMessage("reuse otx %ld", static_cast<long>(blocksUsed - 1));
    } else {
      int rc = openNewBlock(fileHeader);
      if (rc) return rc;
      last = blocks[blocksUsed - 1];
    }
    if (fileHeader) last->reserveForHeader(line);
  }
  return last->addText(line, lineMode, -1);
}

int TextStore::addLineParts(const char *head, int32_t headLength, const char *tail,
                             int32_t tailLength) {
  // Most lines go straight into the open block; the first line, a file header line and a line
  // shorter than the prefix take the way of a whole line.
  TextBlock *last = blocksUsed > 0 ? blocks[blocksUsed - 1] : nullptr;
  // The head has no NUL, so the length test comes first: it keeps the prefix comparison inside the
  // head.
  bool plain = last && last->isOpen() && headLength >= prefixLen &&
               !(prefixLen > 0 && head[0] == prefix[0] &&
                 strncmp(head, prefix, static_cast<size_t>(prefixLen)) == 0);
  if (plain) return last->addParts(head, headLength, tail, tailLength, 1);
  char line[kMaxStoreLine + 30];
  // The buffer has 4116 bytes. The head is cut to 4096, which leaves at least 4116 - 1 - 4096 = 19
  // for the tail and one for the NUL.
  int32_t n = std::min<int32_t>(headLength, kMaxStoreLine + 10);
  int32_t t = std::min<int32_t>(tailLength, static_cast<int32_t>(sizeof line) - 1 - n);
  memcpy(line, head, static_cast<size_t>(n));
  memcpy(line + n, tail, static_cast<size_t>(t));
  line[n + t] = '\0';
  return addLine(line, 1);
}

int TextStore::adoptBlock(TextBlock *block) {
  if (blocksUsed == 0 || !block) return 9;
  TextBlock *last = blocks[blocksUsed - 1];
  // The empty block's slot is reused, so the table does not grow and needs no room check. An
  // external block is not deleted here because it is owned elsewhere.
  if (last->isOpen() && last->lineCount == 0 && !last->external) {
    if (traceMode) logMessage("reuse otx %ld", static_cast<long>(blocksUsed - 1));
    delete last;
    blocksUsed--;
  } else {
    if (last->isOpen()) last->close();
    if (blockCapacity < blocksUsed + kBlockReserve) {
      refusedFileCount++;
      return 9;
    }
    if (blocksUsed + 2 >= blockCapacity) {
      logError(2, "internal #79292305");
      return 9;
    }
  }
  // From here on the store owns the block; on each return of 9 above it still belongs to the
  // caller.
  block->store = this;
  blocks[blocksUsed++] = block;
  return 0;
}

int TextStore::addText(const char *text) {
  thread_local char part[kMaxStoreLine + 1];
  const char *p = text;
  // A closing LF adds no empty line: "a", LF, "b", LF gives two lines, while two LFs in a row do
  // give an empty one between them. The part of a line beyond the cut is dropped, not carried into
  // the next line.
  while (*p) {
    const char *lf = strchr(p, '\n');
    size_t len = lf ? static_cast<size_t>(lf - p) : strlen(p);
    size_t keep = std::min(len, static_cast<size_t>(kMaxStoreLine));
    memcpy(part, p, keep);
    part[keep] = '\0';
    int rc = addLine(part, 1);
    if (rc) return rc;
    if (!lf) break;
    p = lf + 1;
  }
  return 0;
}

TextBlock *TextStore::addBlock(TextBlock *block) {
  // clear deletes every block not marked external, so a block owned elsewhere must carry the mark
  // before it enters the table.
  if (block && !block->external) {
    logError(2, "int. #2129209");
    return nullptr;
  }
  if (blocksUsed == 0) blockCapacity = kBlockSlots;
  TextBlock *last = blocksUsed > 0 ? blocks[blocksUsed - 1] : nullptr;
  if (last && last->isOpen()) last->close();
  if (blockCapacity < blocksUsed + kBlockReserve) return nullptr;
  // The new block is not opened for adding, and a full table gives null without counting a refused
  // file.
  if (!block) {
    block = new (std::nothrow) TextBlock(this);
    if (!block) {
      reportOutOfMemory(31033, sizeof(TextBlock));
      return nullptr;
    }
  }
  blocks[blocksUsed++] = block;
  return block;
}

int TextStore::newBlockForFile(const char *fileName, int64_t *outLines, int64_t *outBytes) {
  // An empty store first gets a default header line, so that block 0 is the document header and
  // the file goes into a block of its own.
  if (blocksUsed == 0) {
    int rc = addLine(kDefaultSnapHeader, 1);
    if (rc) return rc;
  }
  TextBlock *last = blocks[blocksUsed - 1];
  TextBlock *target = nullptr;
  if (last->isOpen() && last->lineCount == 0) {
    if (traceMode) logMessage("reuse otx %ld, reset", static_cast<long>(blocksUsed - 1));
    last->reset(0);
    target = last;
  } else {
    int rc = openNewBlock(true);
    if (rc) return rc;
    target = blocks[blocksUsed - 1];
  }
  // If loading fails, the block stays in the table and both outputs keep their old values.
  int rc = target->loadFile(fileName);
  if (rc) {
    logMessage("failed to load, rc %ld: %s", static_cast<long>(rc), fileName);
    return 1;
  }
  *outBytes = target->length;
  *outLines = target->lineCount;
  return 0;
}

void TextStore::beginLoad() { refusedFileCount = 0; }

void TextStore::reportRefusedFiles() {
  if (refusedFileCount == 0) return;
  // The limit shown is 100031 - 4 = 100027 files: 100028 blocks less the document header in block
  // 0.
  logError(0, "too many files: at most %ld can be loaded, %ld more were not loaded.",
           static_cast<long>(kBlockSlots - kBlockReserve), static_cast<long>(refusedFileCount));
  // Cleared so that the next finish does not report the same files again; refusedFiles has to be
  // read before finish.
  refusedFileCount = 0;
}

int TextStore::finish() {
  if (blocksUsed == 0) {
    addText(kIntroText);
    if (blocksUsed == 0) {
      logError(2, "int. #34292221");
      return 9;
    }
  }
  int rc = 0;
  TextBlock *last = blocks[blocksUsed - 1];
  // The last block is closed before renumber, which reads its final line count and sizes. A failed
  // close does not stop the numbering; its code is returned at the end.
  if (last->isOpen()) rc = last->close();
  reportRefusedFiles();
  if (renumber()) rc = 9;
  return rc;
}

int TextStore::renumber() {
  ++changeCount;
  allocatedTextBytes = usedTextBytes = allocatedLineEntries = usedLineEntries = 0;
  int32_t sum = 0;
  for (int32_t i = 0; i < blocksUsed; i++) {
    TextBlock *block = blocks[i];
    if (!block) continue;
    // Ranges are half open and leave no gaps. Blocks of 5, 0 and 7 lines get 0 to 5, 5 to 5 and 5
    // to 12, with 12 lines in total; the empty one can match no line.
    block->firstLine = sum;
    sum += block->lineCount;
    block->endLine = sum;
    allocatedTextBytes += block->capacity;
    usedTextBytes += block->length;
    allocatedLineEntries += block->lineCapacity;
    usedLineEntries += block->lineCount;
  }
  totalLines = sum;
  // The ranges moved: a remembered range would answer for the wrong block.
  cacheStart = cacheEnd = cacheIndex = 0;
  // Code that changes blocks is expected to call freeSortedIndex first. An index still here is
  // logged as an error and dropped, since it describes the old table.
  if (sortedIndex) {
    logError(2, "int. #205080651");
    sortedIndex.reset();
  }
  if (!textStoreSwitches.sortedIndex || blockCapacity <= 0) return 0;
  return buildSortedIndex();
}

// Fills a local array and hands it over only after all checks pass. Only lack of memory is a
// failure; an inconsistency returns 0 without an index, and blockForPointer then scans the table.
int TextStore::buildSortedIndex() {
  size_t slots = static_cast<size_t>(blockCapacity) + 4;
  std::unique_ptr<TextBlock *[]> index(new (std::nothrow) TextBlock *[slots]());
  if (!index) return reportOutOfMemory(31034, static_cast<int64_t>(slots * sizeof(TextBlock *))) + 9;
  // The null block never stands in the table, so it serves as the end marker.
  TextBlock *const sentinel = &nullBlock;
  // The marker sits just behind the entries, so a sort that writes one slot too far is noticed
  // below.
  index[blocksUsed] = sentinel;
  for (int32_t i = 0; i < blocksUsed; i++) {
    if (!blocks[i] || blocks[i] == sentinel) {
      logError(2, blocks[i] ? "int. #205280740" : "int. #205280739");
      textStoreSwitches.sortedIndex = 0;
      return 0;
    }
  }
  auto byAddress = [](const TextBlock *a, const TextBlock *b) {
    return addressBelow(a->text, b->text);
  };
  if (textStoreSwitches.librarySort) {
    std::copy(blocks, blocks + blocksUsed, index.get());
    std::sort(index.get(), index.get() + blocksUsed, byAddress);
  } else {
    // Insertion sort: each block goes behind those with a lower or equal address, so equal
    // addresses keep their table order.
    for (int32_t i = 0; i < blocksUsed; i++) {
      int32_t at = 0;
      while (at < i && !byAddress(blocks[i], index[at])) at++;
      for (int32_t k = i; k > at; k--) index[k] = index[k - 1];
      index[at] = blocks[i];
    }
  }
  if (index[blocksUsed] != sentinel) {
    logError(2, "int. #205080652");
    return 0;
  }
  index[blocksUsed] = nullptr;
  // The binary search relies on this order, so it is checked pair by pair. One wrong pair switches
  // the index off for the rest of the run.
  for (int32_t i = 1; i < blocksUsed; i++) {
    if (byAddress(index[i], index[i - 1])) {
      logMessage("%p < %p", static_cast<const void *>(index[i]->text),
                 static_cast<const void *>(index[i - 1]->text));
      logError(2, "int. #205080653 %lu %lu", static_cast<unsigned long>(i),
               static_cast<unsigned long>(blocksUsed));
      textStoreSwitches.sortedIndex = 0;
      return 0;
    }
  }
  sortedIndex = std::move(index);
  return 0;
}

void TextStore::clear() {
  // Counted up, not reset with the other fields, so that anyone who remembered an earlier value
  // sees the change.
  ++changeCount;
  freeSortedIndex();
  for (int32_t i = 0; i < blocksUsed; i++) {
    // External blocks only lose their slot; their owner still has to free them.
    if (blocks[i] && !blocks[i]->external) delete blocks[i];
    blocks[i] = nullptr;
  }
  if (ownsBuffer) free(ownBuffer);
  ownBuffer = nullptr;
  ownsBuffer = 0;
  blocksUsed = 0;
  blockCapacity = 0;
  isSnapfile = 0;
  // The null block keeps pointing at its store, so that callers of a failed lookup can still
  // ask it for the store.
  nullBlock.reset(0);
  nullBlock.firstLine = nullBlock.endLine = 0;
  colourText = 0;
  prefixMode = 0;
  sameLinePrefix = 0;
  prefix[0] = '\0';
  prefixLen = 0;
  totalLines = 0;
  allocatedTextBytes = usedTextBytes = allocatedLineEntries = usedLineEntries = 0;
  badCacheReported = 0;
  editsDirty = 0;
  unsavedEdits = 0;
  spareFlags[0] = spareFlags[1] = 0;
  refusedFileCount = 0;
}

int32_t TextStore::dropBlocksFrom(int32_t first) {
  ++changeCount;
  // Block 0 cannot be dropped, so a first of 0 acts like 1.
  if (first < 1) first = 1;
  int32_t dropped = 0;
  for (int32_t i = first; i < blocksUsed; i++) {
    if (blocks[i] && !blocks[i]->external) delete blocks[i];
    blocks[i] = nullptr;
    dropped++;
  }
  // Ranges, totals and the sorted index still describe the old table, so renumber has to follow
  // before the next lookup.
  if (first < blocksUsed) blocksUsed = first;
  return dropped;
}

void TextStore::takeOver(TextStore &other) {
  // Without this test, clear would delete the very blocks about to be moved.
  if (&other == this) return;
  clear();
  other.freeSortedIndex();
  for (int32_t i = 0; i < other.blocksUsed; i++) {
    blocks[i] = other.blocks[i];
    other.blocks[i] = nullptr;
    // Each block points back to its store, so the pointer has to move along with the block.
    if (blocks[i]) blocks[i]->store = this;
  }
  blocksUsed = other.blocksUsed;
  blockCapacity = other.blockCapacity;
  ownBuffer = other.ownBuffer;
  ownsBuffer = other.ownsBuffer;
  isSnapfile = other.isSnapfile;
  colourText = other.colourText;
  prefixMode = other.prefixMode;
  sameLinePrefix = other.sameLinePrefix;
  memcpy(prefix, other.prefix, sizeof prefix);
  prefixLen = other.prefixLen;
  editsDirty = other.editsDirty;
  unsavedEdits = other.unsavedEdits;
  // The buffer and the block count are taken from the other store before its clear, which would
  // otherwise free the buffer now held here.
  other.ownBuffer = nullptr;
  other.ownsBuffer = 0;
  other.blocksUsed = 0;
  other.clear();
  // Totals and line ranges are not copied but worked out again, which also builds an address index
  // for this store.
  renumber();
}

int TextStore::appendFilesOf(TextStore &other) {
  if (&other == this || other.blocksUsed <= 1) {
    other.clear();
    return 0;
  }
  // An empty store has no document header of its own, so it takes everything, block 0 and prefix
  // included.
  if (blocksUsed == 0) {
    takeOver(other);
    return 0;
  }
  // Block 0 of the other store holds its document header; its files need this store's prefix to
  // be seen as files here.
  if (other.colourText != colourText || other.prefixLen != prefixLen ||
      strncmp(other.prefix, prefix, static_cast<size_t>(prefixLen)) != 0 ||
      other.sameLinePrefix != sameLinePrefix)
    return 9;
  int32_t moving = other.blocksUsed - 1;
  // This is the last check before anything is changed, so a return of 9 leaves both stores whole.
  // The blocks of both together may number at most 100031 - 4 = 100027.
  if (blocksUsed + moving > kBlockSlots - kBlockReserve) return 9;
  TextBlock *last = blocks[blocksUsed - 1];
  if (last && last->isOpen()) last->close();
  freeSortedIndex();
  other.freeSortedIndex();
  for (int32_t i = 1; i < other.blocksUsed; i++) {
    TextBlock *block = other.blocks[i];
    other.blocks[i] = nullptr;
    if (block && block->isOpen()) block->close();
    if (block) block->store = this;
    blocks[blocksUsed++] = block;
  }
  // Only the other store's document header is left for its clear to delete.
  other.blocksUsed = 1;
  other.clear();
  renumber();
  return 0;
}

void TextStore::freeSortedIndex() {
  sortedIndex.reset();
  // The remembered range depends on the same block layout as the index, so both go together.
  cacheStart = cacheEnd = cacheIndex = 0;
}

int32_t TextStore::findBlock(int32_t lineNumber) {
  // Neighbouring lines are mostly asked for in turn, so the last range is tried first. After a
  // reset it runs from 0 to 0, which no line number matches.
  if (lineNumber >= cacheStart && lineNumber < cacheEnd) {
    if (cacheIndex >= 0 && cacheIndex < blocksUsed) return cacheIndex;
    if (!badCacheReported) {
      logError(2, "int. #215280721");
      badCacheReported = 1;
    }
  }
  // The total dates from the last renumber, so lines added since then are not found yet.
  if (lineNumber < 0 || lineNumber >= totalLines) {
    cacheStart = cacheEnd = cacheIndex = 0;
    return -1;
  }
  if (textStoreSwitches.binarySearch) {
    int32_t lo = 0, hi = blocksUsed, mid = 0;
    while (lo != hi) {
      mid = lo + (hi - lo) / 2;
      const TextBlock *block = blocks[mid];
      if (lineNumber < block->firstLine) {
        hi = mid;
      } else if (lineNumber < block->endLine) {
        cacheStart = block->firstLine;
        cacheEnd = block->endLine;
        cacheIndex = mid;
        return mid;
      } else {
        lo = mid + 1;
      }
    }
    logMessage("notxt %ld %lu %lu %lu", static_cast<long>(lineNumber),
               static_cast<unsigned long>(mid), static_cast<unsigned long>(lo),
               static_cast<unsigned long>(hi));
  } else {
    int32_t sum = 0;
    for (int32_t i = 0; i < blocksUsed; i++) {
      // This way adds up the line counts itself and does not use the stored ranges.
      int32_t next = sum + blocks[i]->lineCount;
      if (lineNumber >= sum && lineNumber < next) {
        cacheStart = sum;
        cacheEnd = next;
        cacheIndex = i;
        return i;
      }
      sum = next;
    }
  }
  cacheStart = cacheEnd = cacheIndex = 0;
  return -1;
}

const char *TextStore::line(int32_t lineNumber) {
  int32_t index = findBlock(lineNumber);
  if (index < 0) return "[null3]";
  const TextBlock *block = blocks[index];
  return block->line(lineNumber - block->firstLine);
}

const char *TextStore::lineWithClasses(int32_t lineNumber, uint32_t *flags) {
  int32_t index = findBlock(lineNumber);
  if (index < 0) {
    if (flags) *flags = 0;
    return "[null4]";
  }
  const TextBlock *block = blocks[index];
  return block->lineWithClasses(lineNumber - block->firstLine, flags);
}

const uint32_t *TextStore::lineAttributes(int32_t lineNumber) {
  int32_t index = findBlock(lineNumber);
  if (index < 0) return &spareFlags[0];
  const TextBlock *block = blocks[index];
  int32_t local = lineNumber - block->firstLine;
  // An open block, one without flags or a line outside it gives the spare word, so the caller can
  // always read through the pointer.
  if (block->isOpen() || !block->lineFlags || local < 0 || local >= block->lineCount)
    return &spareFlags[0];
  return &block->lineFlags[local];
}

// Hands out a writable word. For a missing line it is the second spare one, so a write there does
// not show up in what lineAttributes returns; clear sets both to 0.
uint32_t *TextStore::lineAttributesAlt(int32_t lineNumber) {
  int32_t index = findBlock(lineNumber);
  if (index < 0) return &spareFlags[1];
  TextBlock *block = blocks[index];
  int32_t local = lineNumber - block->firstLine;
  if (block->isOpen() || !block->lineFlags || local < 0 || local >= block->lineCount)
    return &spareFlags[1];
  return &block->lineFlags[local];
}

TextBlock *TextStore::blockForLine(int32_t lineNumber, TextBlock *hint, int32_t *outIndex,
                                   int tag) {
  if (hint && lineNumber >= hint->firstLine && lineNumber < hint->endLine) {
    // The hint already answers the question, so the index is looked up only when asked for.
    if (outIndex) *outIndex = findBlock(lineNumber);
    return hint;
  }
  int32_t index = findBlock(lineNumber);
  if (outIndex) *outIndex = index;
  if (index < 0) {
    if (blocksUsed > 0)
      logMessage("[note] no text block for line %ld (%d)", static_cast<long>(lineNumber), tag);
    return &nullBlock;
  }
  return blocks[index];
}

int32_t TextStore::blockIndexForLine(int32_t lineNumber, uint8_t *outMissing) {
  int32_t index = findBlock(lineNumber);
  if (outMissing) *outMissing = index < 0 ? 1 : 0;
  if (index >= 0) return index;
  if (blocksUsed > 0)
    logMessage("[note] no text index for line %ld", static_cast<long>(lineNumber));
  // A missing line also gives 0, the index of the document header; only outMissing tells the two
  // apart.
  return 0;
}

TextBlock *TextStore::blockAt(int32_t index) {
  if (index >= 0 && index < blocksUsed) return blocks[index];
  if (blocksUsed > 0) logError(0, "no text block for index %ld", static_cast<long>(index));
  return &nullBlock;
}

TextBlock *TextStore::blockByName(const char *fileName) {
  if (reloadBusy || !fileName) return nullptr;
  // Names must match exactly, including case; of several blocks with one name the first is
  // returned.
  for (int32_t i = 0; i < blocksUsed; i++) {
    const char *name = blocks[i]->fileName();
    if (name && strcmp(name, fileName) == 0) return blocks[i];
  }
  return nullptr;
}

// Tries the hint, then the sorted index or, without one, every block in turn. A hint hit is
// counted apart and does not raise found; a miss goes on to the full search.
TextBlock *TextStore::blockForPointer(const char *address, TextBlock *hint) {
  if (reloadBusy) return nullptr;
  if (hint) {
    if (blockHolds(hint, address)) {
      lookupStats.hintHits++;
      return hint;
    }
    lookupStats.hintMisses++;
  }
  // The order dates from the last renumber, while the search reads the blocks' present addresses.
  // A block whose text buffer was replaced therefore needs a renumber, or the search may turn the
  // wrong way.
  if (sortedIndex && textStoreSwitches.sortedIndex) {
    int32_t lo = 0, hi = blocksUsed;
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      TextBlock *block = sortedIndex[mid];
      if (blockHolds(block, address)) {
        lookupStats.found++;
        lookupStats.foundBySortedIndex++;
        return block;
      }
      // Blocks without text sort first, at address 0.
      if (!block->text || !addressBelow(address, block->text + block->length))
        lo = mid + 1;
      else
        hi = mid;
    }
    lookupStats.notFound++;
    lookupStats.notFoundBySortedIndex++;
    return nullptr;
  }
  lookupStats.linearScans++;
  for (int32_t i = 0; i < blocksUsed; i++) {
    if (blockHolds(blocks[i], address)) {
      lookupStats.found++;
      return blocks[i];
    }
  }
  lookupStats.notFound++;
  return nullptr;
}

int32_t TextStore::countNameMatches(const char *words) {
  int32_t count = 0;
  for (int32_t i = 0; i < blocksUsed; i++) {
    const char *name = blocks[i]->fileName();
    if (name && matchesAnyWord(name, words)) count++;
  }
  return count;
}

int32_t TextStore::textLineCount() const {
  int64_t lines = totalLines;
  int64_t perBlock = 3 * static_cast<int64_t>(blocksUsed);
  // 100 lines in 5 blocks give 100 - 15 + 1 = 86. With 10 lines in 4 blocks the deduction of 12
  // would exceed the total, so the plain 10 is returned.
  if (lines < perBlock) return totalLines;
  return static_cast<int32_t>(lines - perBlock + 1);
}

const char *TextStore::getPrefix(uint8_t *outPrefixMode, uint8_t *outSameLine) const {
  if (outPrefixMode) *outPrefixMode = prefixMode;
  if (outSameLine) *outSameLine = sameLinePrefix;
  return prefix;
}

void TextStore::logMemoryTotals() const {
  const int64_t mb = 1048576;
  logMessage("atext=%ld utext=%ld alin=%ld ulin=%ld",
             static_cast<long>(allocatedTextBytes / mb), static_cast<long>(usedTextBytes / mb),
             static_cast<long>(allocatedLineEntries * 8 / mb),
             static_cast<long>(usedLineEntries * 8 / mb));
}

int32_t TextStore::unsavedEditCount() {
  // The blocks are counted again only when editsDirty is set, so code that changes an editor state
  // has to set it or the old count is returned.
  if (editsDirty) {
    int32_t count = 0;
    for (int32_t i = 0; i < blocksUsed; i++)
      if (blocks[i]->editorState() == 2) count++;
    unsavedEdits = count;
    editsDirty = 0;
  }
  return unsavedEdits;
}

// Null counts as an empty text. With keepLeading 0, " abc" and "abc " both shrink to 3 characters
// and are equal; with keepLeading 1 the lengths are 4 and 3, which gives 1. The result says only
// equal or not and cannot be used for sorting.
int compareTrimmed(const char *a, const char *b, int keepLeading) {
  if (!a) a = "";
  if (!b) b = "";
  if (!keepLeading) {
    while (isWhite(*a)) a++;
    while (isWhite(*b)) b++;
  }
  size_t lengthA = strlen(a);
  size_t lengthB = strlen(b);
  while (lengthA > 0 && isWhite(a[lengthA - 1])) lengthA--;
  while (lengthB > 0 && isWhite(b[lengthB - 1])) lengthB--;
  if (lengthA != lengthB) return 1;
  return compareLeading(a, b, static_cast<int>(lengthA), 0) == 0 ? 0 : 1;
}

bool matchesAnyWord(const char *name, const char *words) {
  if (!name || !words) return false;
  const char *p = words;
  while (*p) {
    while (isWhite(*p)) p++;
    if (!*p) break;
    const char *start = p;
    // A quoted word runs to the next quote, or to the end of the list if there is none. The list
    // foo "my file" thus matches the name "my file.txt" by its second word.
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') p++;
    } else {
      while (*p && !isWhite(*p)) p++;
    }
    size_t length = static_cast<size_t>(p - start);
    if (*p == '"') p++;
    // An empty pair of quotes would match every name, so it is passed over; a name shorter than
    // the word cannot begin with it.
    if (length > 0 && strlen(name) >= length &&
        compareLeadingNoCase(name, start, static_cast<int>(length)) == 0)
      return true;
  }
  return false;
}
