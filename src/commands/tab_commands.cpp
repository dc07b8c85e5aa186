// TAB scan, expansion and compression.
#include "commands/tab_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/line_reader.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "base/write_errors.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_set.h"
#include "files/file_status.h"

// scantabFile adds one per text file it has read. Entry 0 counts the files in which no line voted
// for a width of 3 to 8.
int32_t indentWidthFiles[10] = {};

namespace {

uint8_t tabListHeaderShown = 0;

const char *withoutDotPrefix(const char *name) {
  return (name[0] == '.' && name[1] == '\\') ? name + 2 : name;
}

// Calls fn(line, length) for each line: split at LF, cut at the first CR, a last line without
// LF included.
template <class Fn>
bool forEachLine(const char *text, size_t size, Fn fn) {
  // "a\r\nb" gives "a" and "b", both of length 1. Empty text gives no call, and a final LF does
  // not add an empty line. The result is false only when fn asked to stop.
  size_t pos = 0;
  while (pos < size) {
    const char *start = text + pos;
    const char *lf = static_cast<const char *>(memchr(start, '\n', size - pos));
    size_t end = lf ? static_cast<size_t>(lf - text) : size;
    const char *cr = static_cast<const char *>(memchr(start, '\r', end - pos));
    size_t length = cr ? static_cast<size_t>(cr - start) : end - pos;
    if (!fn(start, length)) return false;
    pos = end + 1;
  }
  return true;
}

// Writes a whole piece; false (after the error message) when the stream took less.
bool writeChecked(FILE *out, const char *bytes, size_t n, const char *name) {
  if (n && fwrite(bytes, 1, n, out) != n) {
    printWriteError("fwrite", "failed to write %s   \n", name);
    return false;
  }
  return true;
}

bool closeChecked(FILE *out, const char *name) {
  // Buffered bytes may reach the disk only here, so a full disk can show up at the close although
  // each fwrite succeeded.
  if (fclose(out) != 0) {
    printWriteError("fwrite", "failed to write %s   \n", name);
    return false;
  }
  return true;
}

}  // namespace

void detabLine(const char *line, char *destination, int size, int tabWidth) {
  if (size <= 0) return;
  // A width of 0 or less acts as 1, which also keeps the modulo below from dividing by zero.
  if (tabWidth <= 0) tabWidth = 1;
  int out = 0;
  for (const char *p = line; *p && out < size - 1; p++) {
    if (*p == '\t') {
      // The first blank is written before the column is tested, so a TAB standing on a tab stop
      // still advances: with width 8, a TAB at column 2 fills up to 8 and one at column 8 fills up
      // to 16.
      do destination[out++] = ' ';
      while (out % tabWidth != 0 && out < size - 1);
    } else {
      destination[out++] = *p;
    }
  }
  destination[out] = '\0';
}

int scantabFile(const char *name) {
  ToolSettings &ts = toolSettings;
  ts.filesScanned++;
  FILE *f = fsOpen(name, "rb");
  if (!f) {
    printError("cannot read.9: %s\n", name);
    return 9;
  }
  resetFileLineReader();
  static thread_local char line[4106];
  int32_t widthLines[9] = {};
  int32_t mainWidth = 0;
  bool hasTabs = false;
  int nul = 0;
  for (;;) {
    int n = readFileLine(line, 4106, f, &nul);
    if (n <= 0) break;
    // A line with a null byte makes the file binary: it leaves the width and TAB counts alone and
    // is no error.
    if (nul) {
      fclose(f);
      if (ts.verbose) printOut("binary  : %s\n", name);
      return 0;
    }
    stripLineEnd(line);
    // Each width that divides the number of leading blanks gets a vote, so 12 blanks vote for 3, 4
    // and 6. Lines with 4 and then 8 blanks give width 4 two votes and width 8 one, so 4 stays the
    // main width. Counting stops at 60 blanks.
    int blanks = 0;
    while (line[blanks] == ' ' && blanks < 60) blanks++;
    if (blanks > 0)
      for (int w = 3; w <= 8; w++)
        if (blanks % w == 0) {
          widthLines[w]++;
          // A width becomes the main one only by passing the best count, so a tie keeps the
          // width that got there first.
          if (widthLines[w] > widthLines[mainWidth]) mainWidth = w;
        }
    if (!hasTabs && strchr(line, '\t')) {
      hasTabs = true;
      // Unless the indentation is always wanted, the first TAB ends the scan, and the main width
      // then rests on the lines up to and including this one.
      if (!ts.scanIndentAlways) break;
    }
  }
  fclose(f);
  indentWidthFiles[mainWidth]++;
  if (hasTabs) ts.filesWithTabs++;
  // With a width filter, only the names of matching files are printed; the TAB list and the
  // command chain are skipped.
  if (ts.indentFilter) {
    if (mainWidth == ts.indentFilter) printOut("%s\n", name);
    return 0;
  }
  if (hasTabs && !ts.verbose && !ts.quiet) {
    if (!tabListHeaderShown++ && !ts.pure) printOut("list of files containing tabs:\n");
    printMarkup("<file>%s<def>\n", withoutDotPrefix(name));
  }
  if (hasTabs && commandChain.collectFiles) {
    Coi coi(name, fileSet.currentRootOrEmpty(true));
    commandChain.addFile(&coi);
  }
  if (ts.verbose) {
    printOut("indent %d: %s\n", mainWidth, name);
    if (ts.verbose > 1) {
      std::string row = "   ";
      char cell[32];
      for (int w = 3; w <= 8; w++) {
        snprintf(cell, sizeof cell, "%2.2d/%3.3d ", w, widthLines[w]);
        row += cell;
      }
      printOut("%s\n", row.c_str());
    }
  }
  return 0;
}

// Returns 5 for a file that is skipped (empty, too large, unreadable or with null bytes), 9 for a
// failure that should stop the work, else 0. The whole text is in memory before the target is
// opened, so the file can be written over itself.
int detabFile(const char *name, const char *outName) {
  ToolSettings &ts = toolSettings;
  int64_t size = getFileSize(name);
  if (size <= 0) return 5;
  if (size >= memLimit) {
    printWarning("[nopre] skip: %s - file too large\n", name);
    ts.overMemLimit = 1;
    return 5;
  }
  char *text = static_cast<char *>(malloc(static_cast<size_t>(size) + 10));
  if (!text) return 9;
  FILE *in = fsOpen(name, "rb");
  if (!in) {
    free(text);
    printWarning("cannot read.10: %s\n", name);
    return 5;
  }
  size_t got = fread(text, 1, static_cast<size_t>(size), in);
  fclose(in);
  // The file is opened in binary mode so that the bytes read can be compared with its size; text
  // mode could deliver fewer.
  if (static_cast<int64_t>(got) != size) {
    free(text);
    printWarning("cannot read: %s (%d %d)\n", name, static_cast<int>(got), static_cast<int>(size));
    return 5;
  }
  text[got] = '\0';
  // Searches just the bytes read; the terminator behind them would otherwise be found in every
  // file.
  if (memchr(text, '\0', got)) {
    free(text);
    printWarning("[nopre] skip: %s - text contains null byte(s)\n", name);
    return 5;
  }
  ts.filesScanned++;
  // A file without TABs ends here, before any target is opened, so it is neither rewritten nor
  // copied to outName.
  if (!memchr(text, '\t', got)) {
    free(text);
    return 0;
  }
  ts.filesWithTabs++;
  if (ts.tabListOnly) {
    if (!tabListHeaderShown++) printOut("list of files containing tabs:\n");
    printMarkup("<file>%s<def>\n", withoutDotPrefix(name));
    free(text);
    return 0;
  }
  const char *target = outName ? outName : name;
  if (outName && ts.yes && createParentDirs(outName) != 0) {
    free(text);
    return 9;
  }
  progressLine.setStatus("detab", target, "", 0);
  // Without ts.yes the stream stays null and the loop below runs as a preview: it counts the TABs
  // and writes nothing.
  FILE *out = nullptr;
  if (ts.yes) {
    out = fsOpen(target, "w");
    if (!out) {
      free(text);
      printError("cannot %swrite %s\n", outName ? "" : "over", target);
      return 9;
    }
  }
  int32_t fileTabs = 0;
  int tabWidth = ts.tabSize > 0 ? ts.tabSize : 8;
  std::string row;
  bool ok = forEachLine(text, got, [&](const char *line, size_t length) {
    row.clear();
    for (size_t i = 0; i < length; i++) {
      if (line[i] == '\t') {
        // The length of the output row is the current column, so earlier TABs are already
        // accounted for. With width 4, "ab" and a TAB gives two blanks.
        do row += ' ';
        while (row.size() % tabWidth != 0);
        ts.tabsConverted++;
        fileTabs++;
      } else {
        row += line[i];
      }
    }
    // A last line without a line end gets one here.
    row += '\n';
    return !out || writeChecked(out, row.data(), row.size(), target);
  });
  free(text);
  // The stream is closed even when a write has failed, and a failing close turns success into 9.
  if (out && !closeChecked(out, target)) ok = false;
  if (!ok) return 9;
  progressLine.setInfo("% 5d tabs", fileTabs);
  progressLine.finish(0);
  return 0;
}

int entabFile(const char *name) {
  ToolSettings &ts = toolSettings;
  char *text = loadFile(name, false);
  if (!text) return 9;
  ts.filesScanned++;
  ts.filesWithTabs++;
  printOut("entab: %s\n", name);
  FILE *out = nullptr;
  if (ts.yes) {
    out = fsOpen(name, "w");
    if (!out) {
      free(text);
      printError("cannot overwrite %s\n", name);
      return 9;
    }
  }
  int tabWidth = ts.tabSize > 0 ? ts.tabSize : 8;
  std::string row;
  bool ok = forEachLine(text, strlen(text), [&](const char *line, size_t length) {
    row.clear();
    size_t i = 0;
    while (i < length) {
      if (line[i] == ' ') {
        // The next tab stop after column i: with width 8, i = 5 gives 8 and i = 8 gives 16.
        size_t stop = static_cast<size_t>(tabWidth) * (i / tabWidth + 1);
        size_t j = i;
        while (j < stop && j < length && line[j] == ' ') j++;
        // Blanks become a TAB only when they reach the stop, anywhere in the line. With width 8,
        // ten leading blanks give one TAB and two blanks.
        if (j == stop) {
          row += '\t';
          ts.tabsConverted++;
          i = stop;
          continue;
        }
      }
      row += line[i++];
    }
    row += '\n';
    return !out || writeChecked(out, row.data(), row.size(), name);
  });
  free(text);
  if (out && !closeChecked(out, name)) ok = false;
  return ok ? 0 : 9;
}
