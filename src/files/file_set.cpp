/*
 * Stores which folders to walk and which files to take, and tests names against that choice.
 * RootDirs has three rows indexed by root: path, command number and layer. A layer owns the row of
 * its number in DirMasks and FileMasks. beginLayer, addRootDir, addDirMask and addFileMask fill
 * the set; autocomplete and checkLayerOrder then complete and check it. selectRoot must run before
 * names are tested, as matchFileMasks and matchDirMasks read the current mask rows of the global
 * fileSet. Methods that build text share one scratch buffer, so such a result lasts only until its
 * next use.
 */
#include "files/file_set.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/file_set_parms.h"
#include "files/general_options.h"
#include "files/selection_trace.h"

char maskNotChar = '!';
FileSet fileSet;

// Declared with the archive name test; it lives here, beside the negation character it reads.
bool isArchiveMask(const char *mask) {
  if (!mask || mask[0] == maskNotChar) return false;
  return isArchiveName(mask);
}

namespace {

constexpr int kScratchSize = 4106;
constexpr int kMaskMax = 4086;
constexpr int kRootMax = 4096;
constexpr int kLayerTextMax = 3996;
constexpr int kJoinMax = 4096;
constexpr int kMaskPartMax = 498;

// Equal over n characters ignoring case (A-Z).
bool equalsNoCaseN(const char *a, const char *b, size_t n) {
  return compareLeading(a, b, static_cast<int>(n), 0) == 0;
}

// "\" + text + "\" without doubling a backslash the text already has at either end.
void framedText(char *out, size_t outSize, const char *text) {
  size_t n = strlen(text);
  // src becomes \src\, so a mask can use the backslashes to ask for the start or end of a name. An
  // empty text gives a single backslash.
  const char *lead = (n > 0 && text[0] == '\\') ? "" : "\\";
  const char *tail = (n > 0 && text[n - 1] == '\\') ? "" : "\\";
  if (n == 0) tail = "";
  snprintf(out, outSize, "%s%s%s", lead, text, tail);
}

}  // namespace

FileSet::FileSet() : scratch(new char[kScratchSize]) { scratch[0] = '\0'; }

FileSet::~FileSet() { release(); }

char *FileSet::scratchBuffer() {
  // Released sets are not used again, but a late caller must not write through null.
  if (!scratch) {
    scratch.reset(new char[kScratchSize]);
    scratch[0] = '\0';
  }
  return scratch.get();
}

// Opens the next layer and makes its mask rows current. The number follows currentLayerIndex,
// which selectRoot moves to the layer of its root, so layers need to be added before a root is
// selected. The order rules of addFileMask start afresh with each layer.
int FileSet::beginLayer(bool withCommand) {
  allFilesGiven = positiveGiven = negativeGiven = 0;
  while (!RootDirs.hasRow(2)) {
    if (RootDirs.addRow(__LINE__)) return 9;
  }
  // Roots are always read and written through row 0 being current.
  RootDirs.setRow(0, __LINE__);
  int32_t layer = currentLayerIndex + 1;
  for (RowArray *masks : {&DirMasks, &FileMasks}) {
    if (!masks->hasRow(layer)) {
      if (masks->addRow(__LINE__)) return 9;
    }
    // The first row of a fresh array exists implicitly; make sure the new layer's row is current.
    if (masks->setRow(layer, __LINE__)) return 9;
  }
  currentLayerIndex = layer;
  layerCount = layer + 1;
  maskRow = layer;
  if (withCommand) {
    // This 0 takes the command place of the first root that has none yet, so setRootCommand no
    // longer reaches that root.
    if (RootDirs.addLongAt(1, 0, __LINE__)) return 9;
  }
  return 0;
}

int FileSet::addRootDir(const char *path, int tline, bool noPad) {
  if (toolSettings.debug)
    printOut("] add root dir: %s, referencing layer: %d [tline %d]\n", path, currentLayerIndex,
             tline);
  char *text = scratchBuffer();
  snprintf(text, kRootMax + 1, "%s", path);
  size_t n = strlen(text);
  // C:\ stays a drive root, and a lone backslash stays the root of the current drive.
  bool driveRoot = n == 3 && text[1] == ':';
  if (n > 1 && text[n - 1] == '\\' && !driveRoot) text[n - 1] = '\0';
  if (currentLayerIndex < 0) {
    if (toolSettings.debug) printOut("] impl. create first fileset layer\n");
    // beginLayer does not touch the scratch buffer.
    if (beginLayer(true)) return 9;
  }
  if (!noPad) {
    // Older roots still without a command get 0 now, so a later setRootCommand leaves them alone.
    // With noPad they stay open and share the command given later.
    while (RootDirs.numberOfEntriesAt(1) < RootDirs.numberOfEntriesAt(0)) {
      if (RootDirs.addLongAt(1, 0, __LINE__)) return 9;
    }
  }
  // Row 2 must be as long as row 0 here, or the layer number added below would belong to an older
  // root.
  if (RootDirs.numberOfEntriesAt(2) < RootDirs.numberOfEntriesAt(0)) {
    printError("internal #20\n");
    return 9;
  }
  if (RootDirs.addStringAt(0, text)) return 9;
  if (RootDirs.addLongAt(2, currentLayerIndex, __LINE__)) return 9;
  if (isArchiveName(text)) {
    toolSettings.arc = 1;
    toolSettings.archiveSupport = 1;
  }
  return 0;
}

int FileSet::setRootCommand(int32_t n) {
  if (!RootDirs.hasRow(2)) return 0;  // no layer, so no roots yet
  while (RootDirs.numberOfEntriesAt(1) < RootDirs.numberOfEntriesAt(0)) {
    if (RootDirs.addLongAt(1, n, __LINE__)) return 9;
  }
  return 0;
}

const char *FileSet::withTrailingBackslash(const char *mask, bool starDotToo) {
  bool dotted = mask[0] == '.' || (mask[0] == maskNotChar && mask[1] == '.') ||
                (starDotToo && mask[0] == '*' && mask[1] == '.');
  if (!dotted || endsWithBackslash(mask)) return mask;
  char *out = scratchBuffer();
  // At most kMaskMax characters with the backslash; memmove as the mask may be the buffer.
  size_t n = strlen(mask);
  if (n > kMaskMax - 1) n = kMaskMax - 1;
  memmove(out, mask, n);
  out[n] = '\\';
  out[n + 1] = '\0';
  return out;
}

int FileSet::addDirMask(const char *mask) {
  if (currentLayerIndex < 0 && beginLayer(true)) return 9;
  const char *stored = withTrailingBackslash(mask, true);
  return DirMasks.addStringAt(currentLayerIndex, stored) ? 9 : 0;
}

int FileSet::addFileMask(const char *maskIn) {
  if (currentLayerIndex < 0 && beginLayer(true)) return 9;
  char mask[kMaskMax + 1];
  snprintf(mask, sizeof mask, "%s", withTrailingBackslash(maskIn, false));

  if (toolSettings.archiveSupport && toolSettings.arc && !toolSettings.quickArc &&
      isArchiveMask(mask)) {
    const char *ext = strrchr(mask, '.');
    if (!ext) ext = mask;
    printNote("file mask \"%s\" may produce no results, because\n", mask);
    printNote("option -arc is set, treating %s files as directories.\n", ext);
    printNote("say -dir ... %c%s -file ... instead to use %s as a path mask.\n", '*', ext, mask);
  }

  const char *stored = mask;
  // The order within a layer is all files, then positive masks, then exclusions. A * after a
  // positive mask only warns, while a repeated *, or anything but an exclusion after an exclusion,
  // fails before it is stored.
  if (!strcmp(mask, "-all") || !strcmp(mask, "*")) {
    if (allFilesGiven) {
      printError("-all or %s supplied multiple times.\n", "*");
      return 9;
    }
    if (positiveGiven) {
      if (strictOrderWording)
        printWarning(
            "wrong sequence: positive file pattern already given, specify \"%s\" before this.\n",
            mask);
      else
        printWarning("positive file pattern already given, \"%s\" is unexpected.\n", mask);
    }
    if (negativeGiven) {
      printError(
          "wrong sequence: negative file pattern already given, specify \"%s\" before this.\n",
          mask);
      return 9;
    }
    allFilesGiven = 1;
    stored = "*";
  } else if (mask[0] == maskNotChar) {
    // An exclusion-only list means all files except the excluded ones.
    if (!allFilesGiven && !positiveGiven && !negativeGiven) {
      // With !*.obj as the first mask the row becomes * and !*.obj. allFilesGiven stays 0, but
      // negativeGiven, set next, keeps a second exclusion from adding another *.
      if (FileMasks.addStringAt(currentLayerIndex, "*")) return 9;
    }
    negativeGiven = 1;
  } else {
    if (allFilesGiven && !strictOrderWording)
      printWarning("-all or * already given, \"%s\" has no effect.\n", mask);
    if (negativeGiven) {
      printError(
          "wrong sequence: negative file pattern already given, specify \"%s\" before this.\n",
          mask);
      return 9;
    }
    positiveGiven = 1;
  }
  return FileMasks.addStringAt(currentLayerIndex, stored) ? 9 : 0;
}

int FileSet::autocomplete(int flags) {
  if (flags & 1) {
    if (toolSettings.debug) printOut("] autocomplete %d:\n", flags);
    // Gives * to layers without file masks. A layer that addRootDir opens further down comes too
    // late for this loop and keeps an empty row, which matchFileMasks and firstFileMask treat as
    // all files.
    for (int32_t k = 0; k < layerCount; k++) {
      if (FileMasks.numberOfEntriesAt(k) == 0) {
        if (toolSettings.debug) printOut("]  yes, at layer %d\n", k);
        if (FileMasks.addStringAt(k, "*")) return 9;
      }
    }
  }
  if ((flags & 2) && rootCount() == 0) {
    if (toolSettings.debug) printOut("] adding dir .\n");
    if (addRootDir(".", __LINE__, false)) return 9;
  }
  return 0;
}

// Each layer needs a root that refers to it: masks given before their folder sit in a layer with a
// count of 0. Layer 0 may go without a root when anyFlag is set. The second loop goes on after an
// error, so each such layer is named.
int FileSet::checkLayerOrder() {
  int32_t layers = layerCount;
  std::unique_ptr<int32_t[]> roots(new int32_t[layers > 0 ? layers : 1]());
  int32_t n = RootDirs.hasRow(2) ? RootDirs.numberOfEntriesAt(2) : 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t layer = RootDirs.getLongAt(2, i, __LINE__);
    if (layer < 0 || layer >= layers) {
      printError("internal #60 %d\n", layer);
      return 9;
    }
    roots[layer]++;
  }
  int rc = 0;
  for (int32_t k = 0; k < layers; k++) {
    if (roots[k] > 0 || (k == 0 && anyFlag)) continue;
    printError("wrong -dir and -file sequence (%d)\n", k);
    printNote("specify -dir ... before -file\n");
    rc = 9;
  }
  return rc;
}

void FileSet::selectFirstRows() {
  RootDirs.setRow(0, __LINE__);
  DirMasks.setRow(0, __LINE__);
  FileMasks.setRow(0, __LINE__);
  maskRow = 0;
}

void FileSet::clear() {
  RootDirs.reset();
  DirMasks.reset();
  FileMasks.reset();
  currentRootIndex = 0;
  // -1 stands for no layer, so the next root or mask opens layer 0 by itself.
  currentLayerIndex = -1;
  layerCount = 0;
  maskRow = 0;
  allFilesGiven = positiveGiven = negativeGiven = 0;
}

void FileSet::release() {
  clear();
  scratch.reset();
}

int32_t FileSet::rootCount() { return RootDirs.numberOfEntriesAt(0); }

bool FileSet::hasRoot(int32_t i) {
  if (i < 0) return false;
  return RootDirs.isString(i);
}

const char *FileSet::selectRoot(int32_t i) {
  if (toolSettings.debug) printOut("] select root %d\n", i);
  currentRootIndex = static_cast<uint32_t>(i);
  int32_t layer = RootDirs.getLongAt(2, i, __LINE__);
  if (toolSettings.debug) printOut("]  select layer %d\n", layer);
  currentLayerIndex = layer;
  RootDirs.setRow(0, __LINE__);
  if (DirMasks.setRow(layer, __LINE__) == 0 && FileMasks.setRow(layer, __LINE__) == 0)
    maskRow = layer;
  return currentRootPath();
}

const char *FileSet::currentRootPath() {
  if (!RootDirs.isStringAt(0, static_cast<int32_t>(currentRootIndex))) return nullptr;
  return RootDirs.getStringAt(0, static_cast<int32_t>(currentRootIndex));
}

const char *FileSet::currentRootOrEmpty(bool nullIfNone) {
  if (hasRoot(static_cast<int32_t>(currentRootIndex))) return currentRootPath();
  return nullIfNone ? nullptr : "";
}

int32_t FileSet::currentRootCommand() {
  int32_t i = static_cast<int32_t>(currentRootIndex);
  // A root whose command has not been set counts as command 0.
  if (!RootDirs.hasRow(1) || !RootDirs.isLongAt(1, i)) return 0;
  return RootDirs.getLongAt(1, i, __LINE__);
}

const char *FileSet::firstFileMask() {
  if (FileMasks.numberOfEntries() == 0) return "*";
  const char *mask = FileMasks.getString(0);
  return mask ? mask : "*";
}

// An exclusion counts as a real mask too; only * does not.
bool FileSet::hasRealFileMasks() {
  int32_t n = FileMasks.numberOfEntries();
  for (int32_t j = 0; j < n; j++) {
    const char *mask = FileMasks.getString(j);
    if (mask && strcmp(mask, "*")) return true;
  }
  return false;
}

bool FileSet::hasAnyRoot() { return RootDirs.numberOfEntries() > 0; }

void FileSet::joinMasks(RowArray &masks, int32_t layer, char *out, int outSize, bool skipStar) {
  out[0] = '\0';
  size_t used = 0;
  int32_t n = masks.numberOfEntriesAt(layer);
  int limit = skipStar ? kLayerTextMax : outSize - 1;
  for (int32_t j = 0; j < n; j++) {
    if (static_cast<int>(used) > limit) break;
    if (!masks.isStringAt(layer, j)) continue;
    const char *mask = masks.getStringAt(layer, j);
    if (skipStar && !strcmp(mask, "*")) continue;
    int room = outSize - static_cast<int>(used);
    if (room <= 1) break;
    int w = snprintf(out + used, static_cast<size_t>(room), "%.*s ", limit, mask);
    if (w < 0) break;
    // snprintf returns the length the text would have had. With 116 places left and a result of
    // 200 only 115 characters were stored, so used grows by 115 and the next round stops.
    used += (w >= room) ? static_cast<size_t>(room - 1) : static_cast<size_t>(w);
  }
}

// Text for one side of the selected root: 1 its path, 2 its folder masks, 3 its file masks. A * is
// left out, so a layer with nothing else gives an empty text, as does a set without a layer or
// root. The caller gets the scratch buffer.
const char *FileSet::layerMaskText(int kind) {
  char *text = scratchBuffer();
  text[0] = '\0';
  if (currentLayerIndex < 0 || !hasRoot(static_cast<int32_t>(currentRootIndex))) return text;
  switch (kind) {
    case 1:
      snprintf(text, kScratchSize, "%s", currentRootPath());
      break;
    case 2:
      joinMasks(DirMasks, maskRow, text, kScratchSize, true);
      break;
    case 3:
      joinMasks(FileMasks, maskRow, text, kScratchSize, true);
      break;
    default:
      break;
  }
  return text;
}

// The first callback argument tells the kind of text: 1 heading of a root, 2 its path, 3 and 4
// heading and list of the folder masks, 5 and 6 the same for the file masks. Headings and lists
// are rebuilt in the same two buffers, so the callback must copy what it wants to keep.
void FileSet::describe(DescribeFn callback) {
  if (!callback) return;
  char line[64];
  std::unique_ptr<char[]> joined(new char[kJoinMax + 1]);
  for (int32_t i = 0; RootDirs.isStringAt(0, i); i++) {
    snprintf(line, sizeof line, "directory tree %d:", i + 1);
    callback(1, line);
    callback(2, RootDirs.getStringAt(0, i));
    int32_t layer = RootDirs.isLongAt(2, i) ? RootDirs.getLongAt(2, i, __LINE__) : 0;
    struct {
      RowArray *masks;
      const char *some;
      const char *none;
      int headKind;
    } groups[] = {{&DirMasks, "... uses %d dir masks:", "... uses no dir masks.", 3},
                  {&FileMasks, "... uses %d file masks:", "... uses no file masks.", 5}};
    for (auto &g : groups) {
      int32_t n = g.masks->hasRow(layer) ? g.masks->numberOfEntriesAt(layer) : 0;
      if (n <= 0) {
        callback(g.headKind, g.none);
        continue;
      }
      snprintf(line, sizeof line, g.some, n);
      callback(g.headKind, line);
      joinMasks(*g.masks, layer, joined.get(), kJoinMax + 1, false);
      callback(g.headKind + 1, joined.get());
    }
  }
}

// Walks roots and layers separately, so a layer that no root refers to shows up too.
void FileSet::dump() {
  printOut("=== fileset begin ===\n");
  for (int32_t i = 0; RootDirs.isStringAt(0, i); i++) {
    int32_t cmd = RootDirs.isLongAt(1, i) ? RootDirs.getLongAt(1, i, __LINE__) : 0;
    int32_t layer = RootDirs.isLongAt(2, i) ? RootDirs.getLongAt(2, i, __LINE__) : 0;
    printOut("] ROOT %s -> layer %d, cmd %d\n", RootDirs.getStringAt(0, i), layer, cmd);
  }
  for (int32_t k = 0; k < layerCount; k++) {
    printOut("] layer %d:\n", k);
    printOut("]  dmsk:\n");
    int32_t n = DirMasks.numberOfEntriesAt(k);
    for (int32_t j = 0; j < n; j++) {
      const char *mask = DirMasks.isStringAt(k, j) ? DirMasks.getStringAt(k, j) : "";
      printOut("]   %s\n", mask);
    }
    printOut("]  fmsk:\n]   ");
    n = FileMasks.numberOfEntriesAt(k);
    for (int32_t j = 0; j < n; j++) {
      const char *mask = FileMasks.isStringAt(k, j) ? FileMasks.getStringAt(k, j) : "";
      printOut("%s, ", mask);
    }
    printOut("\n");
  }
  printOut("=== fileset end ===\n");
}

// ---------------------------------------------------------------------------------------------
// Mask tests

bool equalsAsFolder(const char *text, const char *maskPart) {
  size_t textLen = strlen(text), partLen = strlen(maskPart);
  if (partLen > 0 && maskPart[partLen - 1] == '\\') return equalsNoCase(text, maskPart);
  return textLen == partLen + 1 && equalsNoCaseN(text, maskPart, partLen) &&
         text[textLen - 1] == '\\';
}

// While set, the mask tests of this thread print no trace lines; other threads are not affected.
thread_local bool maskTraceMuted = false;

// Returns 1 on a match, else 0. The parts between the stars must occur in order, each searched
// behind the one before, and a leading maskNotChar turns the result round. pos and length reach
// from the first hit to the end of the last: ab*ef on xabcdef hits at 1 and 5, so pos is 1 and
// length 7 - 1 = 6. Without a hit they are -1 and 0. anyFound is only set to true here, so the
// caller must clear it first.
int matchMask(const char *text, const char *mask, bool *anyFound, int flags, int *pos,
              int *length) {
  const bool trace3 = toolSettings.verbose >= 3 && !maskTraceMuted;
  const bool trace4 = toolSettings.verbose >= 4 && !maskTraceMuted;
  if (trace4) printOut("\nmname %s %s\n", mask, text);
  bool negated = false;
  const char *m = mask;
  if (*m == maskNotChar) {
    negated = true;
    m++;
  }
  const size_t textLen = strlen(text);
  size_t cursor = 0;
  bool starSeen = false, afterPart = false, allFound = true;
  int first = -1, last = -1;
  auto found = [&](size_t start, size_t len) {
    if (anyFound) *anyFound = true;
    if (first < 0) first = static_cast<int>(start);
    last = static_cast<int>(start + len);
  };
  auto report = [&](int result) {
    if (pos) *pos = first;
    if (length) *length = first >= 0 ? last - first : 0;
    return result;
  };

  while (*m) {
    if (*m == '*') {
      // A star that separates two parts leaves the extension rule in force for the last part.
      if (!afterPart) starSeen = true;
      afterPart = false;
      m++;
      continue;
    }
    const char *end = strchr(m, '*');
    size_t partLen = end ? static_cast<size_t>(end - m) : strlen(m);
    // A part that does not fit the buffer gives 0 even for a negated mask.
    if (partLen > kMaskPartMax) {
      if (trace3) printOut("0 = MATCH (msk %.100s, str %s) r2\n", mask, text);
      return report(0);
    }
    char part[kMaskPartMax + 2];
    memcpy(part, m, partLen);
    part[partLen] = '\0';
    m += partLen;
    afterPart = true;
    if (trace4) printOut("PART %s neg %d\n", part, negated);
    const char *rest = text + cursor;
    const size_t restLen = textLen - cursor;

    if (part[0] == '.' && !end && !starSeen) {
      if (trace4) printOut("CHK0 bneg %d (msk %s,str %s)\n", negated, mask, text);
      bool partHasSlash = part[partLen - 1] == '\\';
      size_t span = partHasSlash ? partLen : partLen + 1;
      bool matched = false;
      if (restLen >= span) {
        const char *tail = rest + restLen - span;
        // With MASK_AS_FOLDER the character behind the extension has to be a backslash; without it
        // any character will do.
        if (flags & MASK_AS_FOLDER)
          matched = tail[0] == '.' && equalsAsFolder(tail, part);
        else
          matched = tail[0] == '.' && equalsNoCaseN(tail, part, partLen);
        if (matched) found(static_cast<size_t>(tail - text), partLen);
      }
      int result = matched != negated;
      if (trace3)
        printOut("%d = MATCH (msk %s, str %s) %d^%d r3 %p\n", result, mask, text, matched,
                 negated, static_cast<const void *>(rest));
      return report(result);
    }

    bool hit;
    int index = -1;
    // Unless MASK_PLAIN_BACKSLASH is set, a leading backslash is not compared but ties the part to
    // the cursor: \src fits src\main.c at 0 with length 3.
    if (!(flags & MASK_PLAIN_BACKSLASH) && part[0] == '\\') {
      size_t n = partLen - 1;
      hit = restLen >= n && equalsNoCaseN(rest, part + 1, n);
      index = 0;
      partLen = n;
    } else {
      if (trace4) printOut("CHK2 bneg %d (msk %s,str %s)\n", negated, mask, text);
      hit = findTextWildNoCase(rest, part, &index);
    }
    // A positive mask fails with its first missing part. A negated one goes on from the same
    // cursor, so hits of later parts still reach anyFound, pos and length.
    if (!hit) {
      if (!negated) {
        if (trace3) printOut("0 = MATCH (msk %s, str %s) r4\n", mask, text);
        return report(0);
      }
      allFound = false;
      if (trace4) printOut("CNT2 bneg %d\n", negated);
      continue;
    }
    found(cursor + static_cast<size_t>(index), partLen);
    cursor += static_cast<size_t>(index) + partLen;
  }
  int result = allFound != negated;
  if (trace3)
    printOut("%d = MATCH (msk \"%s\", str \"%s\") %d^%d\n", result, mask, text, allFound, negated);
  return report(result);
}

// Tests the bare file name, framed with backslashes, against the current file mask row: 0 drop, 1
// keep, 2 keep because a mask without wildcards matched. An exclusion that matches decides at
// once, whatever matched before it. Without a positive mask the file is kept unless excluded.
int matchFileMasks(const char *name) {
  const char *base = strrchr(name, '\\');
  if (base) {
    base++;
  } else if ((base = strrchr(name, ':')) != nullptr) {
    // C:a.txt has no backslash, so its name starts after the colon.
    base++;
  } else {
    base = name;
  }
  char built[kRootMax + 4];
  framedText(built, sizeof built, base);
  const bool trace = (selectionTrace & 1) && !maskTraceMuted;
  const bool verbose = toolSettings.verbose > 3 && !maskTraceMuted;

  int hits = 0, positives = 0, negatives = 0, result = 1;
  int32_t n = fileSet.FileMasks.numberOfEntries();
  for (int32_t j = 0; j < n; j++) {
    const char *mask = fileSet.FileMasks.getString(j);
    if (!mask) continue;
    if (mask[0] == maskNotChar) {
      negatives++;
      if (matchMask(built, mask + 1)) {
        if (trace) traceExcluded("file-exclud: %s due to \"%s\"\n", built, mask);
        return 0;
      }
      if (verbose) printOut("1 = msbm (msk %s, str %s)\n", mask, built);
      continue;
    }
    positives++;
    if (matchMask(built, mask)) {
      hits++;
      if (trace) traceIncluded("file-wmatch: %s to \"%s\"\n", built, mask);
      if (!hasWildcard(mask)) result = 2;
    } else if (verbose) {
      printOut("0 = mswm (msk %s, str %s)\n", mask, built);
    }
  }
  if (positives > 0 && hits == 0) result = 0;
  if (trace) {
    if (result)
      traceIncluded("file-keep  : %s (wmask=%d/%d bmask=0/%d)\n", built, hits, positives,
                    negatives);
    else
      traceExcluded("file-exclud: %s (wmask=%d/%d bmask=0/%d)\n", built, hits, positives,
                    negatives);
  }
  return result;
}

int matchDirMasks(const char *name, bool wholeName, bool checkPositive) {
  char folder[kRootMax + 1];
  if (wholeName) {
    snprintf(folder, sizeof folder, "%s", name);
  } else {
    const char *cut = strrchr(name, '\\');
    int len = cut ? static_cast<int>(cut - name) : 0;
    snprintf(folder, sizeof folder, "%.*s", len, name);
  }
  char built[kRootMax + 4];
  framedText(built, sizeof built, folder);
  const bool trace = (selectionTrace & 1) && !maskTraceMuted;

  int hits = 0, positives = 0, negatives = 0;
  int32_t n = fileSet.DirMasks.numberOfEntries();
  for (int32_t j = 0; j < n; j++) {
    const char *mask = fileSet.DirMasks.getString(j);
    if (!mask) continue;
    if (mask[0] == maskNotChar) {
      negatives++;
      if (matchMask(built, mask + 1)) {
        if (trace) traceExcluded("dir-exclude: %s due to \"%s\"\n", built, mask);
        return 0;
      }
      continue;
    }
    if (!checkPositive) continue;
    positives++;
    // A leading '+' only marks the mask as one for sub-folders (the walk then skips the files
    // directly in the root); the folder text is matched against the rest.
    const char *text = mask;
    while (*text == '+') text++;
    if (matchMask(built, text)) {
      hits++;
      if (trace) traceIncluded("dir-wmatch : %s to \"%s\"\n", built, mask);
    }
  }
  int result = (positives > 0 && hits == 0) ? 0 : 1;
  if (trace) {
    if (result)
      traceIncluded("dir-keep   : %s (wmask=%d/%d bmask=0/%d)\n", built, hits, positives,
                    negatives);
    else
      traceExcluded("dir-exclude: %s (wmask=%d/%d bmask=0/%d)\n", built, hits, positives,
                    negatives);
  }
  return result;
}
