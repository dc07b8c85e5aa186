/*
 * Finds the line a bookmark belongs to after the text has changed. relocateSpot turns a file name
 * and relative line into a line of the whole text, then tries wider and wider searches: the exact
 * line text in the file, the label in the file and, where the settings allow, the label across all
 * files. Each search prepares one SpotSearch and runs it over lines from the store, comparing
 * without white space. The result travels in the SpotPlace, whose spotLine, topLine and block
 * change together when a match is found on another line.
 */
#include "marks/bookmark_relocate.h"

#include <cstdlib>
#include <cstring>

#include "text/char_classes.h"
#include "base/app_log.h"
#include "text/message_list.h"
#include "text/neighbours.h"
#include "text/text_store.h"

namespace {

// Both sides of a comparison are cut at this length, so lines that differ only beyond it count as
// equal. Buffers need one more byte for the terminator.
constexpr int32_t kSqueezedMax = 4086;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The text without white space, at most kSqueezedMax characters.
void squeeze(const char *text, char *out) {
  int32_t n = 0;
  for (const char *p = text ? text : ""; *p && n < kSqueezedMax; ++p)
    if (!isSpace(*p)) out[n++] = *p;
  out[n] = '\0';
}

// The search text prepared once for many candidate lines.
struct SpotSearch {
  char text[kSqueezedMax + 1];
  uint32_t signature = 0;
  bool exact = false;
  const char *shown = "";

  // The chosen text must not be null. shown points into it, past the leading white space, so that
  // string must outlive this object.
  SpotSearch(const SpotPlace &spot, bool byLine) : exact(byLine) {
    shown = byLine ? spot.lineText : spot.label;
    while (isSpace(*shown)) ++shown;
    squeeze(shown, text);
    signature = charClassSignature(text) & 0xFFFFFF00u;
  }
  // A candidate must have every class bit of the search text, which holds for contained text as
  // well as for equal text.
  bool matches(TextStore &store, int32_t line) const {
    uint32_t flags = 0;
    const char *candidate = store.lineWithClasses(line, &flags);
    // The class signature rejects most lines before the comparison.
    if ((flags & signature) != signature) return false;
    char squeezed[kSqueezedMax + 1];
    squeeze(candidate, squeezed);
    return exact ? strcmp(squeezed, text) == 0 : strstr(squeezed, text) != nullptr;
  }
};

int32_t topFor(int32_t line, const RelocateSettings &settings) {
  const int32_t top = line - settings.contextRows;
  return top < 0 ? 0 : top;
}

// A block counts only when the store also reports an index for it; otherwise the line has no file.
const TextBlock *blockOf(TextStore &store, int32_t line) {
  int32_t index = -1;
  TextBlock *block = store.blockForLine(line, nullptr, &index, 8106);
  return index < 0 ? nullptr : block;
}

bool inBlock(const TextBlock *block, int32_t line) {
  return block && line >= block->firstLine && line < block->endLine;
}

// The bookmark was not found near its place: it goes to its file's first line.
int reportNotFound(SpotPlace &spot, const SpotSearch &search, const char *which) {
  logMessage("[note] bookmark text not found:");
  logMessage("[error] %s", search.shown);
  if (spot.block) {
    spot.topLine = spot.spotLine = spot.block->firstLine;
  } else {
    spot.topLine = spot.spotLine = 0;
    logError(2, "unexpected: missing ptext (%s)", which);
  }
  return RELOCATE_NOT_FOUND;
}

}  // namespace

// Null texts count as empty, and without exact an empty search matches every candidate.
bool matchSpotText(const char *candidate, const char *search, bool exact) {
  char a[kSqueezedMax + 1], b[kSqueezedMax + 1];
  squeeze(candidate, a);
  squeeze(search, b);
  return exact ? strcmp(a, b) == 0 : strstr(a, b) != nullptr;
}

// Makes two full passes, so an equal name late in the list wins over a matching path ending
// earlier in it. The name must not be null.
const TextBlock *findBookmarkFile(TextStore &store, const char *name) {
  size_t nameLength = strlen(name);
  while (nameLength > 0 && isSpace(name[nameLength - 1])) --nameLength;
  for (int32_t i = 0; i < store.blockCount(); ++i) {
    const TextBlock *block = store.blockAt(i);
    if (block->fileName() && compareTrimmed(block->fileName(), name, 1) == 0) return block;
  }
  for (int32_t i = 0; i < store.blockCount(); ++i) {
    const TextBlock *block = store.blockAt(i);
    const char *own = block->fileName();
    if (!own) continue;
    size_t ownLength = strlen(own);
    while (ownLength > 0 && isSpace(own[ownLength - 1])) --ownLength;
    if (ownLength == nameLength) continue;  // pass 1 compared these whole
    const char *longer = ownLength > nameLength ? own : name;
    const char *shorter = ownLength > nameLength ? name : own;
    // The length difference is where the shorter name would start inside the longer one. For
    // dir\b.txt (9 characters) and b.txt (5) it is 4, and the character before it, at index 3, is
    // the backslash.
    const size_t cut = (ownLength > nameLength ? ownLength : nameLength) -
                       (ownLength > nameLength ? nameLength : ownLength);
    // Only a whole last part of a path counts: b.txt finds dir\b.txt, not ab.txt.
    if (cut == 0 || (longer[cut - 1] != '\\' && longer[cut - 1] != ':')) continue;
    if (compareTrimmed(longer + cut, shorter, 1) != 0) continue;
    if (traceMode) {
      if (ownLength > 40)
        logMessage("found \"...%s\"", own + ownLength - 40);
      else
        logMessage("found \"%s\"", own);
    }
    return block;
  }
  return nullptr;
}

int relocateSpotNearby(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                       const char *, bool byLine, bool withinFile, bool report) {
  // Remarks and lost bookmarks are left as they are and count as success.
  if (spot.remark || spot.lost) return 0;
  const SpotSearch search(spot, byLine);
  const int32_t count = store.lineCount();
  if (spot.spotLine >= 0 && spot.spotLine < count && search.matches(store, spot.spotLine)) {
    spot.topLine = topFor(spot.spotLine, settings);
    return 0;
  }
  int32_t start = 0, end = count;
  if (withinFile) {
    if (!spot.block) {
      logMessage("missing spot text");
      return RELOCATE_NO_BLOCK;
    }
    start = spot.block->firstLine;
    end = spot.block->endLine < count ? spot.block->endLine : count;
    if (!inBlock(spot.block, spot.spotLine)) {
      logMessage("spotline beyond file, readjusting:");
      logMessage("\"%.50s\"", search.shown);
      spot.spotLine = spot.block->firstLine;
    }
  }
  // Each scan stops at its first match, so up and down are the nearest ones on their side; -1
  // means none.
  int32_t up = -1, down = -1;
  for (int32_t line = spot.spotLine - 1; line >= start; --line)
    if (search.matches(store, line)) {
      up = line;
      break;
    }
  for (int32_t line = spot.spotLine + 1; line < end; ++line)
    if (search.matches(store, line)) {
      down = line;
      break;
    }
  if (up < 0 && down < 0) {
    // Without report nothing is moved here, so relocateSpot can go on to a wider search from the
    // same spot.
    if (!report) return RELOCATE_NOT_FOUND;
    return reportNotFound(spot, search, withinFile ? "2" : "1");
  }
  bool takeUp;
  if (up < 0 || down < 0) {
    takeUp = up >= 0;
  } else if (spot.block && inBlock(spot.block, up) != inBlock(spot.block, down)) {
    // A match in the bookmark's own file wins over a nearer one in another file.
    takeUp = inBlock(spot.block, up);
  } else {
    // A tie goes down.
    takeUp = spot.spotLine - up < down - spot.spotLine;
  }
  // With the spot at 50 and matches at 44 and 53 in the same file, the distances are 6 and 3, so
  // 53 is taken.
  const int32_t found = takeUp ? up : down;
  const TextBlock *block = blockOf(store, found);
  spot.spotLine = found;
  spot.topLine = topFor(found, settings);
  if (block != spot.block) {
    logMessage(takeUp ? "[note] bookmark moved across files:" : "[note] :bookmark moved across files:");
    logMessage("[note] %s", search.shown);
  } else if (traceMode) {
    logMessage(takeUp ? "[blue] :bookmark readjusted (up,%s):" : "[blue] :bookmark readjusted (down,%s):",
               byLine ? "by line" : "by title");
    logMessage("%s", search.shown);
  }
  spot.block = block;
  return 0;
}

int relocateSpotGlobally(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                         const char *, bool byLine, bool report) {
  if (spot.remark || spot.lost) return 0;
  const SpotSearch search(spot, byLine);
  // Held in 64 bits so that the differences below cannot overflow.
  const int64_t old = spot.spotLine;
  const int32_t count = store.lineCount();
  int32_t best = -1;
  int64_t bestDistance = 0;
  bool done = false;
  for (int32_t b = 0; b < store.blockCount() && !done; ++b) {
    const TextBlock *block = store.blockAt(b);
    // Relies on blocks in ascending line order: once a block starts farther away than the best
    // match, no later line can be nearer.
    if (best >= 0 && llabs(old - block->firstLine) > bestDistance) break;
    const int32_t end = block->endLine < count ? block->endLine : count;
    for (int32_t line = block->firstLine; line < end; ++line) {
      if (!search.matches(store, line)) continue;
      const int64_t distance = llabs(old - line);
      // Only a smaller distance replaces the best, so on a tie the upper line stays, unlike in
      // relocateSpotNearby. With old 100 and matches at 90, 97 and 104, the best distance goes
      // from 10 to 3, and 104 at distance 4 ends the scan.
      if (best < 0 || distance < bestDistance) {
        best = line;
        bestDistance = distance;
      } else if (distance > bestDistance) {
        // From here the distances only grow.
        done = true;
        break;
      }
    }
  }
  if (best < 0) {
    if (report) {
      logMessage("[note] bookmark text not found anywhere:");
      logMessage("[error] %s", search.shown);
      spot.topLine = spot.spotLine = 0;
    }
    return RELOCATE_NOT_FOUND;
  }
  logMessage("[note] bookmark relocated by global search:");
  logMessage("[blue] %s", search.shown);
  spot.block = blockOf(store, best);
  spot.spotLine = best;
  spot.topLine = best >= settings.contextRows ? best - settings.contextRows : best;
  return 0;
}

int relocateSpot(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                 const char *fileName, int32_t relativeLine) {
  spot.block = nullptr;
  int64_t line = relativeLine;
  if (settings.prefixMode && fileName && fileName[0]) {
    spot.block = findBookmarkFile(store, fileName);
    if (!spot.block) {
      const int32_t first = store.blockCount() > 0 ? store.blockAt(0)->firstLine : 0;
      spot.topLine = spot.spotLine = first;
      logMessage("[note] bookmark lost, file not present:");
      logMessage("[error] %s", spot.label);
      logMessage("[note] %s", fileName);
      collectMessageQuiet("bookmark adjustment failed: subfile not found:\n%s", fileName);
      return RELOCATE_FILE_MISSING;
    }
    if (line >= spot.block->lineCount) {
      if (traceMode) logMessage("bookmark outside text, readjusting");
      line = spot.block->lineCount < 2 ? 0 : spot.block->lineCount - 2;
    }
    line += spot.block->firstLine;
  }
  // Catches negative lines and lines past the loaded text before they reach the store; the spot's
  // own lines are not set yet.
  if (line >= store.lineCount() || line < 0) {
    logMessage("[note] bookmark lost, no such line:");
    logMessage("[note] %s", spot.label);
    logMessage("[note] %s", fileName ? fileName : "");
    collectMessageQuiet("bookmark adjustment failed: text not found");
    return RELOCATE_NOT_FOUND;
  }
  spot.spotLine = static_cast<int32_t>(line);
  spot.topLine = topFor(spot.spotLine, settings);
  // An empty line text is not tried, since an exact comparison could only hit blank lines.
  if (spot.block && spot.lineText[0] &&
      relocateSpotNearby(store, spot, settings, "import", true, true, false) == 0)
    return 0;
  if (settings.farBookSearch != 0) {
    if (spot.block && relocateSpotNearby(store, spot, settings, "import", false, true, false) == 0)
      return 0;
    // Mode 1 asks only above the threshold and only when a question function is set; otherwise it
    // goes ahead like mode 2. A refusal repeats the search within the file, this time with report,
    // so that the failure gets logged.
    if (settings.farBookSearch == 1 && store.lineCount() > settings.askThreshold && settings.ask &&
        !settings.ask(settings.askContext, spot.label))
      return relocateSpotNearby(store, spot, settings, "import", false, true, true);
    return relocateSpotGlobally(store, spot, settings, "import", false, true);
  }
  // With the far search off this is the last try, so it reports.
  if (spot.block) return relocateSpotNearby(store, spot, settings, "import", false, true, true);
  logMessage("[error] bookmark lost, local search failed");
  return RELOCATE_NOT_FOUND;
}
