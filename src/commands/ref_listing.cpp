/*
 * Finds out which source files mention which target names, and prints chains of such mentions.
 * Each target is a column of refDst: row 0 holds its stored name, row 1 its number of hits, and
 * the rows from 2 on the sources that mention it. A scan brings a source's text into the same form
 * as the stored names and searches it for each target. The targets must therefore be added before
 * the first scan; printRefChain comes last and follows the recorded lines from name to name.
 */
#include "commands/ref_listing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "files/relative_names.h"
#include "files/coi.h"
#include "files/coi_cache.h"

RowArray refDst("RefDst");
StringTable refSources, refSecondSources;
// Marks each byte that occurs in a stored target name; the filter in scanSourceForRefs keeps only
// these.
uint8_t refNameChars[256];
int32_t refSourceCount = 0, refTargetCount = 0;
// Sources kept per target. The rows of refDst are made to fit it when a target is added, so it has
// to be settled before that.
int32_t maxRefs = 10;
uint8_t refOverflow = 0;
uint8_t refFileNamesOnly = 1, refBaseNames = 0, refFilterChars = 0, refDetails = 0,
        refAsFiles = 0, refSecondList = 0;

namespace {

const size_t kMaxName = 4096;

// Changes only A to Z, so bytes of other alphabets stay the same in names and in texts, whatever
// the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// The stored form of a name: backslashes, lower case unless -case.
std::string storedName(const char *name) {
  std::string s(name, strnlen(name, kMaxName));
  for (char &c : s) {
    if (c == '/') c = '\\';
    if (!toolSettings.caseSensitive) c = lowerAscii(c);
  }
  return s;
}

// Two head rows and maxRefs source rows are needed, numbered 0 to maxRefs + 1: 12 rows for the
// default of 10.
int ensureRows() {
  while (!refDst.hasRow(maxRefs + 1))
    if (refDst.addRow(__LINE__) != 0) return 9;
  return 0;
}

const char *relativeOrSelf(const char *name, const char *root) {
  const char *rel = relativeToCurrentRoot(name, root);
  return rel ? rel : name;
}

}  // namespace

// Decides how far scanSourceForRefs widens a hit to the path around it; a blank, a quote or a
// bracket ends the word.
bool isRefNameChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '#' || c == '-' || c == '.' || c == '/' || c == ':' || c == '\\' || c == '_';
}

bool listContains(StringTable *table, const char *text) {
  for (int32_t i = 0; i < table->numberOfEntries(); i++) {
    const char *e = table->getEntry(i, __LINE__);
    if (e && !strcmp(e, text)) return true;
  }
  return false;
}

int addRefTarget(Coi *coi) {
  char info[40];
  snprintf(info, sizeof info, "%u targets", (unsigned)(refTargetCount + 1));
  progressLine.setStatus("scan", coi->name(), info, 0);
  const char *name = toolSettings.rel ? relativeOrSelf(coi->name(), coi->root()) : coi->name();
  std::string stored = storedName(name);
  for (unsigned char c : stored) refNameChars[c] = 1;
  if (ensureRows() != 0) return 9;
  refDst.addStringAt(0, stored.c_str());
  refDst.addLongAt(1, 0, __LINE__);
  // Each row gets a cell for the new target, so that one column number means the same target in
  // all rows; scans later fill these cells in place.
  for (int32_t row = 2; row <= maxRefs + 1; row++) refDst.addNullAt(row);
  refTargetCount++;
  return 0;
}

int addRefSource(const char *name) {
  refSourceCount++;
  char info[40];
  snprintf(info, sizeof info, "%u sources", (unsigned)refSourceCount);
  progressLine.setStatus("scan", name, info, 0);
  refSources.addEntry(name);
  if (refSecondList) refSecondSources.addEntry(name);
  return 0;
}

// A source that is empty, too large or unreadable gives 0, so the caller can go on with the next
// one. The 9 is kept for a user break, a failed internal check or a name that cannot be made
// relative.
int scanSourceForRefs(const char *source, const char *root, int32_t index, int32_t count) {
  if (userAbortRequested(toolSettings.quiet != 0, false)) return 9;
  char info[40];
  snprintf(info, sizeof info, "%d files of %d", (int)index, (int)count);
  progressLine.setProgress(count, index, "");
  progressLine.setStatus("scan", source, info, 2);

  FsStatRecord st;
  if (fsStat(source, &st) != 0 || st.size <= 0) return 0;
  if (st.size >= memLimit) {
    printWarning("file too large, skipping: %s\n", source);
    return 0;
  }
  FILE *f = fsOpen(source, "rb");
  if (!f) {
    printError("cannot read.8: %s\n", source);
    return 0;
  }
  size_t size = (size_t)st.size;
  char *content = (char *)malloc(size + 1);
  if (!content) {
    fclose(f);
    printError("cannot read: %s (%d %d)\n", source, 0, (int)size);
    return 0;
  }
  size_t got = fread(content, 1, size, f);
  fclose(f);
  if (got != size) {
    printError("cannot read: %s (%d %d)\n", source, (int)got, (int)size);
    free(content);
    return 0;
  }

  if (refFilterChars) {
    // Only characters of target names matter; every run of others becomes one 0xFF.
    size_t kept = 0;
    bool inOther = false;
    // The text shrinks in place, which works because no more than one byte is written for each
    // byte read. With "a.h" as the only target, "x(a.h)" becomes 0xFF, "a.h", 0xFF. Zero bytes
    // count as others, so the search below is not cut short by them.
    for (size_t i = 0; i < size; i++) {
      char c = content[i];
      if (c == '/') c = '\\';
      if (!toolSettings.caseSensitive) c = lowerAscii(c);
      if (c && refNameChars[(unsigned char)c]) {
        content[kept++] = c;
        inOther = false;
      } else if (!inOther) {
        content[kept++] = (char)0xFF;
        inOther = true;
      }
    }
    if (kept > size) {
      printError("internal #278242039\n");
      free(content);
      return 9;
    }
    content[kept] = 0;
  } else {
    for (size_t i = 0; i < size; i++) {
      char &c = content[i];
      // A zero byte would end the text for strstr, so it becomes a blank.
      if (!c) c = ' ';
      else if (c == '/') c = '\\';
      else if (!toolSettings.caseSensitive) c = lowerAscii(c);
    }
    content[size] = 0;
  }

  const char *shown = source;
  if (toolSettings.rel) {
    shown = relativeToCurrentRoot(source, root);
    if (!shown) {
      free(content);
      return 9;
    }
  }
  std::string shownSource = shown;
  std::string self = storedName(shownSource.c_str());
  int32_t targets = refDst.numberOfEntriesAt(0);
  for (int32_t column = 0; column < targets; column++) {
    const char *target = refDst.getStringAt(0, column);
    // A file that names itself is not recorded as a reference.
    if (!target || self == target) continue;
    const char *search = target;
    std::string part;
    // The target "src\base\a.h" is searched as "a.h", and with refBaseNames as "a".
    if (refFileNamesOnly) {
      const char *slash = strrchr(target, '\\');
      if (slash) search = slash + 1;
      if (toolSettings.debug) printOut("REL *%s* \n", search);
    }
    if (refBaseNames) {
      part = search;
      size_t dot = part.rfind('.');
      if (dot != std::string::npos) part.resize(dot);
      search = part.c_str();
      if (toolSettings.debug) printOut("BAS *%s* \n", search);
    }
    // A name such as ".h" has nothing left before its dot, and strstr would find an empty text in
    // every source.
    if (!*search) continue;
    // The first hit is enough: a source counts once per target, however often it mentions it.
    const char *hit = strstr(content, search);
    if (!hit) continue;
    int32_t before = refDst.getLongAt(1, column, __LINE__);
    refDst.setLongAt(1, column, before + 1);
    // The word around the hit; backwards only a drive letter follows a ':'.
    size_t searchLength = strlen(search);
    const char *start = hit, *end = hit + searchLength;
    while (*end && isRefNameChar((unsigned char)*end)) end++;
    // For a hit on "a.h" in "xc:\inc\a.h" the walk back reaches the ':', takes one more character
    // and stops, which leaves "c:\inc\a.h".
    bool colon = false;
    while (start > content && isRefNameChar((unsigned char)start[-1])) {
      if (colon) {
        start--;
        break;
      }
      start--;
      if (*start == ':') colon = true;
    }
    int wordLength = (int)(end - start);
    // The count in row 1 has already been raised and may pass maxRefs, while the rows end there.
    // That is why printRefChain limits the count before it reads.
    if (before >= maxRefs) {
      refOverflow = 1;
      continue;
    }
    char line[3 * kMaxName + 64];
    const char *stored = shownSource.c_str();
    if (refDetails) {
      // Equal lengths mean that the hit is a whole word; otherwise the word around it is shown as
      // well.
      if ((size_t)wordLength == searchLength)
        snprintf(line, sizeof line, "%s\t%s\t[by text \"%.*s\"]", shownSource.c_str(), target,
                 wordLength, start);
      else
        snprintf(line, sizeof line, "%s\t%s\t[by text \"%s\" within \"%.*s\"]",
                 shownSource.c_str(), target, search, wordLength, start);
      stored = line;
    }
    refDst.setStringAt(2 + before, column, stored);
  }
  free(content);
  return 0;
}

// Prints an entry, then looks for it among the recorded sources and calls itself for each target
// it mentions. The visited names stop circles and repeats. The source is read up to a tab, so the
// lines must have been recorded with refDetails; a line without a tab ends the run with 9.
int printRefChain(StringTable *visited, const char *entry, int depth, int showAll,
                  uint8_t *flags) {
  char name[200];
  const char *tab = strchr(entry, '\t');
  // Names are limited to 196 characters, or 190 without a tab, to fit name with its terminator.
  size_t length = tab ? (size_t)(tab - entry) : strnlen(entry, 190);
  if (tab && length > 196) {
    printError("buffer overflow #ld01 %d %d\n", (int)length, 196);
    return 9;
  }
  memcpy(name, entry, length);
  name[length] = 0;

  if (depth > 0 || showAll) {
    if (refAsFiles && commandChain.collectFiles) {
      Coi coi(name);
      commandChain.addFile(&coi);
    } else {
      chainPrintAttr(&commandChain, ' ', 0, "%s", name);
      *flags |= 1;
    }
  }
  // The starting name has to take the relative form in which the sources were recorded; deeper
  // entries are stored targets and have it already.
  if (depth == 0 && toolSettings.rel) {
    const char *rel = relativeToCurrentRoot(name, nullptr);
    if (!rel) return 9;
    snprintf(name, sizeof name, "%s", rel);
  }
  visited->addEntry(name);

  int32_t targets = refDst.numberOfEntriesAt(0);
  for (int32_t column = 0; column < targets; column++) {
    int32_t refs = refDst.getLongAt(1, column, __LINE__);
    if (refs > maxRefs) refs = maxRefs;
    for (int32_t r = 0; r < refs; r++) {
      const char *line = refDst.getStringAt(2 + r, column);
      if (!line) {
        printError("internal: unexpected NULL in RefDst %d %d %d\n", (int)column, (int)r,
                   (int)refs);
        return 9;
      }
      const char *sep = strchr(line, '\t');
      if (!sep) return 9;
      size_t first = (size_t)(sep - line);
      if (first > 196) {
        printError("buffer overflow #ld02 %d %d\n", (int)first, 196);
        return 9;
      }
      const char *target = refDst.getStringAt(0, column);
      // The lengths are compared as well, so "a.h" does not match a line of "a.hpp".
      if (first != strlen(name) || strncmp(line, name, first) != 0 || !target ||
          listContains(visited, target))
        continue;
      // Bit 0 says that a name was printed and needs a separator before the next one. Bit 1 makes
      // that separator a tab; both are then cleared, so later separators are blanks.
      if (*flags & 1) {
        chainPrintAttr(&commandChain, ' ', 0, "%s", (*flags & 2) ? "\t" : " ");
        *flags &= (uint8_t)~3;
      }
      if (printRefChain(visited, target, depth + 1, showAll, flags) != 0) return 9;
      // The target has been visited now, so the other sources of this column have nothing to add.
      break;
    }
  }
  return 0;
}
