// The replace commands: the streaming form (equal lengths, in place, block by block) and the
// in-memory form (any lengths, the file rewritten).
#include "commands/replace_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/progress.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "commands/command_interpreter.h"
#include "commands/file_commands.h"
#include "commands/hex_dump.h"
#include "base/write_errors.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_status.h"

// Both replace forms work from this one table. Its entries stay from file to file, while startFile
// resets their found flag and nextPosition, so the table must be filled before either form is
// called.
ReplacePatternTable replacePatterns;
uint8_t contextDump = 0;
uint8_t relDist = 0;
// Goes up once a file has been opened or loaded, so missing, empty and refused files are not in
// it.
int32_t replaceFilesProcessed = 0;
// Goes up by one for a file with hits, however many there are. A simulated run counts here too,
// although nothing is written.
int32_t replaceFilesChanged = 0;

// Copies both texts by length, so a pattern may hold zero bytes. The order of calls is the order
// of application: with a to b added first and b to c second, an "a" ends up as "c".
void ReplacePatternTable::add(const char *source, int32_t sourceLength, const char *target,
                              int32_t targetLength, bool binary) {
  ReplacePattern p;
  p.source.assign(source, source + sourceLength);
  p.target.assign(target, target + targetLength);
  p.sourceLength = sourceLength;
  p.targetLength = targetLength;
  p.patternFlags = binary ? PATTERN_BINARY : 0;
  entries.push_back(std::move(p));
  // Follows the longest source, not the longest target; dumpContext sizes its window by it.
  if (sourceLength > maxPatternLength) maxPatternLength = sourceLength;
}

void ReplacePatternTable::clear() {
  entries.clear();
  // add can only raise the maximum, so it has to go back to 0 together with the entries.
  maxPatternLength = 0;
}

namespace {

// Block size of the streaming form. Successive blocks overlap by a quarter, here 24775 bytes, so a
// match cut by the end of one block lies whole in the next as long as it is no longer than that.
constexpr int64_t kBlockSize = 99100;
constexpr int kShownWidth = 56;

const char *findPattern(const ReplacePattern &p, const char *block, int64_t length) {
  // replaceNoCase wins over both other settings: with it, even a binary pattern is compared
  // without case.
  bool exact = ((p.patternFlags & PATTERN_BINARY) || toolSettings.caseSensitive) &&
               !toolSettings.replaceNoCase;
  return exact ? findBytes(p.source.data(), p.sourceLength, block, length)
               : findBytesNoCase(p.source.data(), p.sourceLength, block, length);
}

const char *countText(int64_t n) {
  // The next call on the same thread overwrites the result, so use it at most once per print call
  // and do not keep the pointer.
  static thread_local char buffer[32];
  snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
  return buffer;
}

// The common start: 0 go on, else the result to give (in *rc).
bool startFile(Coi *coi, finfo &info, int64_t total, int64_t *size, int *rc) {
  const char *name = coi->name();
  *size = coi->exists(false) ? coi->getSize() : -1;
  // A missing file has size -1 and leaves here with result 1. The empty file below leaves with 0,
  // which the callers return as success; past both tests the size is positive, which the percent
  // division in replaceInFile needs.
  if (*size < 0) {
    printError("unable to read: %s - skipping\n", name);
    *rc = 1;
    return false;
  }
  if (*size == 0) {
    printWarning("empty file: %s - skipping\n", name);
    *rc = 0;
    return false;
  }
  if (info.start(name, kShownWidth, total < 0 ? *size : total) != 0) {
    *rc = 9;
    return false;
  }
  // The patterns outlive the file. Without this reset a hit in the previous file would count as
  // found here, and an old nextPosition could make replaceInFile skip text.
  for (ReplacePattern &p : replacePatterns.entries) {
    p.patternFlags &= ~PATTERN_FOUND;
    p.nextPosition = 0;
  }
  return true;
}

// Patterns not found (with verbose) and the per-file summary.
void reportFile(const char *name, const finfo &info, int64_t hits, bool progressShown,
                bool direct) {
  const ToolSettings &ts = toolSettings;
  // Both count patterns, not matches; hits carries the number of matches.
  int found = 0, missing = 0;
  for (const ReplacePattern &p : replacePatterns.entries) {
    if (p.patternFlags & PATTERN_FOUND) {
      found++;
      continue;
    }
    missing++;
    if (!ts.verbose) continue;
    printOut("%s : pattern not found: ", name);
    if (p.patternFlags & PATTERN_BINARY) {
      for (char c : p.source) printOut("%02X", static_cast<uint8_t>(c));
      printOut(" [binary]\n");
    } else {
      printOut("%.*s\n", p.sourceLength, p.source.data());
    }
  }
  if (progressShown) info.clearLine(78);
  if (ts.quiet || (!found && !ts.verbose)) return;
  char hitText[32];
  // Seven hits by two patterns, with a third pattern not found, are shown as [007/2/1].
  snprintf(hitText, sizeof hitText, "%03lld", static_cast<long long>(hits));
  // The direct form leaves the line open, because replaceInMemory appends the change in size and
  // ends the line itself.
  if (direct)
    printOut("[%s/%d/%d] %s%s", hitText, found, missing, info.cutMark(), info.shownName());
  else
    chainPrintAttr(&commandChain, ' ', 1, "[%s/%d/%d] %s%s", hitText, found, missing,
                   info.cutMark(), info.shownName());
}

// The hex context of one match in the streaming form; changes the match in the block. 0, or 9
// for a target of another length outside simulation.
int dumpContext(const char *name, char *block, int64_t blockLength, int64_t blockPosition,
                int64_t offset, const ReplacePattern &p, int64_t *lastChange) {
  const bool wide = wideDump != 0;
  const int64_t row = wide ? 16 : 8;
  const int64_t before = replacePatterns.maxPatternLength + 16 + (wide ? 32 : 0);
  const int64_t after = replacePatterns.maxPatternLength + 18 + (wide ? 48 : 0);
  // The window is cut at the block's start and end, otherwise rounded down to whole rows. With a
  // longest pattern of 4, a match of 4 bytes at offset 100 and narrow rows, it starts at 80 and
  // ends at 126; 46 bytes become 40, so offsets 80 to 119 are shown. The margin after the match
  // exceeds a row, so rounding never cuts the match.
  int64_t start = offset - before < 0 ? 0 : offset - before;
  int64_t end = offset + p.sourceLength + after;
  int64_t length = end >= blockLength ? blockLength - start : (end - start) / row * row;
  // Puts the target into the block. In simulation a target of another length cannot go in, so the
  // matched bytes are inverted instead, which makes them differ from the old image in the dump.
  auto change = [&]() -> int {
    if (p.targetLength == p.sourceLength) {
      memcpy(block + offset, p.target.data(), p.sourceLength);
    } else if (toolSettings.sim) {
      for (int32_t i = 0; i < p.sourceLength; i++) block[offset + i] ^= 0xFF;
    } else {
      printError("int. #58281821");
      return 9;
    }
    return 0;
  };
  // A window that would not fit the image buffer gets no dump, but an equal-length replacement is
  // still made, since the caller leaves the change to this function.
  if (length >= 4096) {
    if (p.targetLength == p.sourceLength) memcpy(block + offset, p.target.data(), p.sourceLength);
    return 0;
  }
  char image[4096];
  // The old bytes must be saved before change() runs, as it overwrites them in the block and
  // compareDump needs both states.
  memcpy(image, block + start, static_cast<size_t>(length));
  if (change() != 0) return 9;
  int64_t fileOffset = blockPosition + offset;
  char hex[32];
  snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(fileOffset));
  char distance[64] = "";
  // A negative lastChange means no earlier change in this file. After a change at 0x100, one at
  // 0x140 shows reldist 64 (0x40).
  if (relDist && *lastChange >= 0) {
    uint32_t d = static_cast<uint32_t>(fileOffset - *lastChange);
    snprintf(distance, sizeof distance, " reldist %u (0x%x)", d, d);
  }
  *lastChange = fileOffset;
  char where[64];
  snprintf(where, sizeof where, "at offset 0x%.20s", hex);
  chainPrintAttr(&commandChain, 'f', 1, "%s : %s %s%s", name, toolSettings.sim ? "hit" : "change",
                 where, distance);
  compareDump(reinterpret_cast<const uint8_t *>(image),
              reinterpret_cast<const uint8_t *>(block + start), length, blockPosition + start);
  return 0;
}

}  // namespace

// Reads overlapping blocks, applies the patterns in table order to each and writes a block back to
// its own place if it had a hit, so memory use does not grow with the file. Returns 0 when done or
// the file is empty, 1 on a file error, 2 on a user break and 9 for a refused pattern or a failed
// start. Blocks written before an error or a break stay changed.
int replaceInFile(Coi *coi) {
  const ToolSettings &ts = toolSettings;
  const char *name = coi->name();
  finfo info(0);
  int64_t size = 0;
  int rc = 0;
  if (!startFile(coi, info, -1, &size, &rc)) return rc;
  // A target of another length cannot be written in place: refuse it before the file is opened
  // for writing, rather than count changes that never happen.
  if (!ts.sim)
    for (const ReplacePattern &p : replacePatterns.entries)
      if (p.targetLength != p.sourceLength) {
        printError("replace: the streaming form needs every target as long as its source: %s\n",
                   name);
        return 9;
      }
  if (coi->open(ts.sim ? "rb" : "r+b") != 0) {
    if (ts.sim)
      printError("failed to read: %s - skipping%s\n", name, coi->errorDetail());
    else
      printError("failed to read+write: %s - skipping\n", name);
    return 1;
  }
  replaceFilesProcessed++;
  const char *damage = ts.sim ? "" : " - stopping write. file may be damaged.";
  const char *word = ts.sim ? "hits" : "changes";
  std::vector<char> buffer(static_cast<size_t>(kBlockSize));
  char *block = buffer.data();
  int64_t position = 0, hits = 0, lastChange = -1;
  int lastPercent = -1;
  bool changed = false, progressShown = false, stopAll = false;
  for (;;) {
    if (userAbortRequested(false, false)) {
      rc = 2;
      break;
    }
    int percent = static_cast<int>(position * 100 / size);
    if (coi->seek(position) != 0) {
      coi->close();
      if (progressShown) printOut("\n");
      printError("failed to seek within %s%s\n", name, damage);
      return 1;
    }
    int64_t got = coi->read(block, kBlockSize);
    if (got <= 0) {
      // A read that yields nothing is the normal end only when position has reached the size;
      // anywhere else the file could not be read in full.
      if (position == size) break;
      coi->close();
      printError("failed to fully read %s%s\n", name, damage);
      return 1;
    }
    bool blockHit = false;
    for (ReplacePattern &p : replacePatterns.entries) {
      if (stopAll) break;
      int64_t at = 0;
      // The overlap brings back bytes this pattern has already handled, so its search resumes
      // behind its last replacement. After a 10-byte match at 90000, nextPosition is 90010; the
      // second block starts at 74325, so at becomes 15685. Without this, hits in the overlap could
      // be counted twice, or a target containing its source replaced again.
      if (p.nextPosition >= position && p.nextPosition < position + got)
        at = p.nextPosition - position;
      while (at + p.sourceLength <= got) {
        const char *match = findPattern(p, block + at, got - at);
        if (!match) break;
        int64_t offset = match - block;
        if (ts.verbose >= 2 && !(p.patternFlags & PATTERN_BINARY))
          printOut("replace @%010llX: %.*s -> %.*s\n",
                   static_cast<unsigned long long>(position + offset), p.sourceLength,
                   p.source.data(), p.targetLength, p.target.data());
        if (contextDump) {
          if (dumpContext(name, block, got, position, offset, p, &lastChange) != 0) {
            rc = 9;
            stopAll = true;
            break;
          }
        } else if (p.targetLength == p.sourceLength) {
          // Done in simulation as well, where the block is never written, so later patterns search
          // the replaced text within this block just as in a real run.
          memcpy(block + offset, p.target.data(), p.sourceLength);
        }
        hits++;
        p.patternFlags |= PATTERN_FOUND;
        p.nextPosition = position + offset + p.sourceLength;
        blockHit = true;
        at = offset + p.sourceLength;
        // One hit ends the work on the whole file, not just on this pattern. stopAll is tested
        // again after the write below, so the changed block still reaches the disk.
        if (ts.firstHit) {
          stopAll = true;
          break;
        }
      }
    }
    // Leaves before the write, so a block whose context dump failed is not stored half changed.
    if (rc == 9) break;
    if (blockHit) {
      changed = true;
      if (commandChain.collectFiles) commandChain.addFile(coi);
      if (!ts.sim) {
        // The read moved the file position behind the block; without going back, the changed bytes
        // would land on the text that follows.
        if (coi->seek(position) != 0) {
          printWriteError("fseek", "failed to seek within %s - stopping write. file may be damaged.\n",
                          name);
          rc = 1;
          break;
        }
        if (coi->write(block, got) != got) {
          printWriteError("fwrite",
                          "failed to write to %s - stopping write. file may be damaged.\n", name);
          rc = 1;
          break;
        }
        if (!ts.quiet) {
          printOut("%02d%% %s%s : %s changes \r", percent, info.cutMark(), info.shownName(),
                   countText(hits));
          fflush(stdout);
          progressShown = true;
        }
      } else if (info.timeToUpdate()) {
        printOut("%02d%% %s%s : %s hits \r", percent, info.cutMark(), info.shownName(),
                 countText(hits));
        progressShown = true;
      }
    }
    position += got;
    // Steps back a quarter of the block unless the end is reached: a full block of 99100 bytes
    // advances by 74325. At the end there is no step back, or position would never equal size and
    // the loop would not finish.
    if (position < size) position -= got / 4;
    if (!ts.quiet && percent != lastPercent) {
      printOut("%02d%% %s%s : %s %s \r", percent, info.cutMark(), info.shownName(), countText(hits),
               word);
      progressShown = true;
      lastPercent = percent;
    }
    if (stopAll) break;
  }
  if (changed) replaceFilesChanged++;
  if (rc != 0) {
    coi->close();
    return rc;
  }
  reportFile(name, info, hits, progressShown, false);
  coi->close();
  return 0;
}

// Loads the whole file, measures how large the text can grow, applies the patterns in a block of
// that size and rewrites the file at the end. Until that rewrite an error or a user break leaves
// the file as it was. Returns 0, 1 for an unreadable file or a failed write, 2 on a break, 9 for
// other failures.
int replaceInMemory(Coi *coi) {
  const ToolSettings &ts = toolSettings;
  const char *name = coi->name();
  finfo info(0);
  int64_t size = 0;
  int rc = 0;
  if (!startFile(coi, info, 0, &size, &rc)) return rc;
  if (size > memLimit) {
    printError("file too large to load: %s, %s mbytes", name, countText(size / 1000000));
    noteMemLimitOnce();
    return 9;
  }
  int64_t loaded = 0;
  char *content = loadFileWithSize(name, &loaded);
  if (!content) {
    printError("cannot load: %s\n", name);
    return 9;
  }
  // Later offsets and the guard position rest on size, so a load of any other length is refused.
  if (loaded != size) {
    free(content);
    printError("cannot load (2): %s\n", name);
    return 9;
  }
  replaceFilesProcessed++;
  const char *word = ts.sim ? "hits" : "changes";
  auto memoryLimitExceeded = [&](int64_t needed) {
    printError("memory limit exceeded: %s requires %s mbytes for processing\n", name,
               countText(needed / 1000000));
    printNote("say \"zmt -memlimit=500m replace ...\" to change the limit to 500 mbytes.\n");
    return 9;
  };

  // Count pass over the loaded text.
  int64_t hits = 0, length = size, largest = size;
  bool hasHits = false, progressShown = false;
  int lastPercent = -1;
  for (ReplacePattern &p : replacePatterns.entries) {
    if (userAbortRequested(false, false)) {
      free(content);
      return 2;
    }
    int64_t at = 0;
    bool stop = false;
    while (at + p.sourceLength <= size) {
      const char *match = findPattern(p, content + at, size - at);
      if (!match) break;
      length += p.targetLength - p.sourceLength;
      if (length > largest) largest = length;
      // A simulation has no apply pass, so its hits are taken here and refer to the text as
      // loaded. In a real run they are counted in the apply pass instead, or they would be counted
      // twice.
      if (ts.sim) {
        hits++;
        p.patternFlags |= PATTERN_FOUND;
        hasHits = true;
      }
      at = (match - content) + p.sourceLength;
      if (ts.firstHit) {
        stop = true;
        break;
      }
    }
    if (stop) break;
  }

  char *block = content;  // the apply pass works here; the guard byte sits at capacity
  int64_t capacity = size;
  if (!ts.sim) {
    // If the text never outgrows its loaded size, the patterns are applied in the loaded buffer
    // itself, and block and content stay the same pointer.
    if (largest > size) {
      if (largest > memLimit) {
        free(content);
        return memoryLimitExceeded(largest);
      }
      capacity = largest + 1023;
      block = static_cast<char *>(calloc(static_cast<size_t>(capacity) + 1, 1));
      if (!block) {
        free(content);
        printError("out of memory: %s\n", name);
        return 9;
      }
      memcpy(block, content, static_cast<size_t>(size));
    }
    // The guard lies one byte past the usable capacity. The calloc above allows for it; when
    // content is used directly, its buffer must own a byte behind the text.
    block[capacity] = static_cast<char>(0xEE);
    length = size;
    // Apply pass: each pattern sees what the earlier ones made of the text, so a target may
    // create matches the count pass never saw; the block grows before any move that would not
    // fit.
    for (ReplacePattern &p : replacePatterns.entries) {
      if (userAbortRequested(false, false)) {
        rc = 2;
        break;
      }
      int64_t at = 0;
      bool stop = false;
      const int64_t diff = p.targetLength - p.sourceLength;
      while (at + p.sourceLength <= length) {
        const char *match = findPattern(p, block + at, length - at);
        if (!match) break;
        int64_t offset = match - block;
        if (length + diff > capacity) {
          int64_t needed = length + diff;
          if (needed > memLimit) {
            rc = memoryLimitExceeded(needed);
            break;
          }
          // Half as much again is added so that a run of growing matches does not copy the block
          // each time: a need of 10000 gives 16024. The cap still leaves room for needed, which
          // was checked against memLimit above.
          int64_t grown = needed + needed / 2 + 1024;
          if (grown > memLimit + 1024) grown = memLimit + 1024;
          char *bigger = static_cast<char *>(calloc(static_cast<size_t>(grown) + 1, 1));
          if (!bigger) {
            printError("out of memory: %s\n", name);
            rc = 9;
            break;
          }
          memcpy(bigger, block, static_cast<size_t>(length));
          // content is freed once at the end of the function, so only a block allocated here may
          // go now.
          if (block != content) free(block);
          block = bigger;
          capacity = grown;
          block[capacity] = static_cast<char>(0xEE);
        }
        // The tail moves first, since a longer target would overwrite its start. Replacing "ab" by
        // "cde" in "xaby" moves "y" from 3 to 4, then fills 1 to 3. The ranges can overlap, hence
        // memmove.
        memmove(block + offset + p.targetLength, block + offset + p.sourceLength,
                static_cast<size_t>(length - offset - p.sourceLength));
        memcpy(block + offset, p.target.data(), static_cast<size_t>(p.targetLength));
        length += diff;
        hits++;
        p.patternFlags |= PATTERN_FOUND;
        hasHits = true;
        // The search goes on behind the target, so a pattern does not match its own output; "a" to
        // "aa" would otherwise never end.
        at = offset + p.targetLength;
        // The text can shrink to nothing, and then there is no length to divide by.
        int percent = length ? static_cast<int>(at * 100 / length) : 100;
        if (!ts.quiet && percent != lastPercent && info.timeToUpdate()) {
          printOut("%02d%% %s%s : %s %s \r", percent, info.cutMark(), info.shownName(),
                   countText(hits), word);
          progressShown = true;
          lastPercent = percent;
        }
        if (ts.firstHit) {
          stop = true;
          break;
        }
      }
      if (rc || stop) break;
    }
  }
  if (rc == 0 && hasHits) {
    replaceFilesChanged++;
    if (commandChain.collectFiles) commandChain.addFile(coi);
    if (!ts.sim) {
      // Opening for writing empties the file, so this waits until every pattern has been applied;
      // from here on a failure can leave it incomplete.
      FILE *out = fsOpen(name, "wb");
      if (!out) {
        printError("cannot rewrite file: %s%s\n", name, "");
        rc = 9;
      } else {
        size_t wrote = fwrite(block, 1, static_cast<size_t>(length), out);
        // Buffered bytes may not reach the disk until the close, so its result counts as part of
        // the write.
        int closed = fclose(out);
        if (wrote != static_cast<size_t>(length) || closed != 0) {
          printWriteError("fwrite", "failed to write to %s - stopping write. file may be damaged.\n",
                          name);
          rc = 1;
        } else if (!ts.quiet) {
          printOut("%02d%% %s%s : %s changes \r", 100, info.cutMark(), info.shownName(),
                   countText(hits));
          progressShown = true;
        }
      }
    } else if (info.timeToUpdate()) {
      printOut("%02d%% %s%s : %s hits \r", 100, info.cutMark(), info.shownName(), countText(hits));
      progressShown = true;
    }
  }
  // Must come before the block is freed. Simulation sets no guard, so it is not tested there.
  if (!ts.sim && static_cast<uint8_t>(block[capacity]) != 0xEE)
    printError(length > size ? "internal: memory overwrite past target block, on expand\n"
                             : "internal: memory overwrite past target block, on shrink\n");
  if (block != content) free(block);
  free(content);
  if (rc != 0) return rc;
  int found = 0;
  for (const ReplacePattern &p : replacePatterns.entries)
    if (p.patternFlags & PATTERN_FOUND) found++;
  reportFile(name, info, hits, progressShown, true);
  // The same condition under which reportFile printed its summary, so the line it left open is
  // ended here and no stray empty line appears otherwise.
  if (!ts.quiet && (found || ts.verbose)) {
    int64_t change = length - size;
    if (!ts.sim && change != 0) {
      setTextColor(colorCodes.time);
      printOut("   %s%s bytes", change > 0 ? "+" : "", countText(change));
      setTextColor(-1);
      printOut("\n");
    } else {
      printOut("\n");
    }
  }
  return 0;
}

namespace {

// Random bytes for a pattern: 5..184 of them, none a '.'.
std::string randomPattern() {
  int n = rand() % 180 + 5;
  std::string out;
  for (int i = 0; i < n; i++) {
    char c;
    // The self test fills the space between patterns with dots; a '.' in a pattern could let it
    // match into that filler.
    do c = static_cast<char>(rand() & 0xFF);
    while (c == '.');
    out += c;
  }
  return out;
}

// Two digits per byte, so 0A FF becomes "0AFF". Without the cast a negative char would print as
// more than two digits.
std::string hexOf(const std::string &bytes) {
  std::string out;
  char pair[3];
  for (char c : bytes) {
    snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(c));
    out += pair;
  }
  return out;
}

}  // namespace

// Builds source and expected file side by side from the same random choices, then lets the tool
// turn the first into a result file and compares digests. The clock seeds the data, so runs
// differ. The tmp directory must exist below the current one, and the files are left there for
// inspection.
int replaceSelfTest(int testNumber) {
  srand(static_cast<unsigned>(time(nullptr)));
  char listName[64], sourceName[64], expectedName[64], resultName[64];
  snprintf(listName, sizeof listName, "tmp%crep%03dpat.txt", '\\', testNumber);
  snprintf(sourceName, sizeof sourceName, "tmp%srep%03dsrc.dat", "\\", testNumber);
  snprintf(expectedName, sizeof expectedName, "tmp%srep%03ddst.dat", "\\", testNumber);
  snprintf(resultName, sizeof resultName, "tmp%srep%03ddst2.dat", "\\", testNumber);

  std::string sources[10], targets[10];
  FILE *list = fsOpen(listName, "w");
  if (!list) {
    printError("cannot write: %s\n", listName);
    return 9;
  }
  bool listOk = fprintf(list, ":binary\n") > 0;
  for (int i = 0; i < 10; i++) {
    sources[i] = randomPattern();
    targets[i] = randomPattern();
    listOk = listOk && fprintf(list, "/%s/%s/\n", hexOf(sources[i]).c_str(),
                               hexOf(targets[i]).c_str()) > 0;
  }
  if (fclose(list) != 0) listOk = false;
  if (!listOk) {
    printError("cannot fully write, disk full: %s\n", listName);
    return 9;
  }

  FILE *source = fsOpen(sourceName, "wb");
  if (!source) {
    printError("cannot write: %s\n", sourceName);
    return 9;
  }
  FILE *expected = fsOpen(expectedName, "wb");
  if (!expected) {
    fclose(source);
    printError("cannot write: %s\n", expectedName);
    return 9;
  }
  ZMTMD5 expectedDigest;
  // Between 5 and 14 million bytes, measured on the source; the expected file differs in size
  // because targets have their own lengths.
  int64_t goal = static_cast<int64_t>(rand() % 10 + 5) * 1000000, written = 0;
  const char *failed = nullptr;
  std::string dots(60, '.');
  while (written < goal && !failed) {
    const char *a, *b;
    size_t na, nb;
    // 118 of 128 values give filler, 5 to 54 dots written alike to both files; the other 10 put a
    // source pattern in one and its target in the other.
    if ((rand() & 0x7F) > 9) {
      na = nb = static_cast<size_t>(rand() % 50 + 5);
      a = b = dots.data();
    } else {
      int k = rand() % 10;
      a = sources[k].data();
      na = sources[k].size();
      b = targets[k].data();
      nb = targets[k].size();
    }
    if (fwrite(a, 1, na, source) != na) failed = sourceName;
    else if (fwrite(b, 1, nb, expected) != nb) failed = expectedName;
    expectedDigest.update(b, nb);
    written += static_cast<int64_t>(na);
  }
  if (fclose(source) != 0 && !failed) failed = sourceName;
  if (fclose(expected) != 0 && !failed) failed = expectedName;
  if (failed) {
    printError("cannot fully write, disk full: %s\n", failed);
    return 9;
  }
  uint8_t want[16];
  memcpy(want, expectedDigest.digest(), 16);

  char command[512];
  snprintf(command, sizeof command, ".%czmt replace -quiet=2 -yes -bylist %s %s -to %s", '\\',
           listName, sourceName, resultName);
  // The return code is not judged, just shown on a mismatch; the verdict rests on the digest of
  // the result file.
  int rc = runCommandLine(command);
  uint8_t got[16];
  if (md5OfFile(resultName, got) != 0) {
    printError("cannot read checksum\n");
    return 9;
  }
  if (memcmp(want, got, 16) != 0) {
    printError("Replace result mismatch:\n");
    printOut("   %d = %s\n", rc, command);
    printOut("   %02X%02X%02X%02X : %s\n", want[0], want[1], want[2], want[3], expectedName);
    printOut("   %02X%02X%02X%02X : %s\n", got[0], got[1], got[2], got[3], resultName);
    return 10;
  }
  return 0;
}
