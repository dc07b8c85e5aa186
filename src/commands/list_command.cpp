// The list step: one entry per file (and folder), a folder size listing, sorted entries, and
// the alias batch listing.
#include "commands/list_command.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/progress.h"
#include "base/time_text.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "files/coi.h"
#include "files/coi_table.h"

int32_t listMode = 2;
int64_t minSize = 0;
int32_t sizeWidth = 12;
uint8_t quoteNames = 0;
int32_t listedFiles = 0;
int32_t listedFolders = 0;
int32_t hiddenFilesListed = 0;
int32_t hiddenFoldersListed = 0;
int64_t listedBytes = 0;

namespace {

// Source of the indentation: "%.*s" prints the first blanks of this text, so indentOf caps its
// result at the text's length.
const char kPadding[] =
    "                                                                                                ";

// Levels deeper than 10 are indented like level 10, and a negative depth counts as 0.
int indentOf(int depth) {
  int n = depth < 10 ? depth : 10;
  int most = static_cast<int>(sizeof kPadding) - 1;
  return n < 0 ? 0 : (n < most ? n : most);
}

// The sort letter: time, then size, then name; a later non-zero setting overrides.
char sortLetter() {
  // A negative setting gives the lower-case letter, a positive one the upper-case letter, and 0
  // leaves the choice made so far.
  const ToolSettings &ts = toolSettings;
  char letter = 0;
  if (ts.sortByTime) letter = ts.sortByTime < 0 ? 't' : 'T';
  if (ts.sortBySize) letter = ts.sortBySize < 0 ? 's' : 'S';
  if (ts.sortByName) letter = ts.sortByName < 0 ? 'n' : 'N';
  return letter;
}

void printColoured(int code, const char *text) {
  setTextColor(code);
  printOut("%s", text);
  setTextColor(-1);
  printOut("\n");
}

}  // namespace

// The result stays valid only until the next call in the same thread, which is why formatListEntry
// copies it into a string. The width is held to 190 so that a padded size fits the 200 characters
// of the buffer.
const char *sizeColumn(int64_t size, int flags) {
  static thread_local char buffer[200];
  int width = sizeWidth < 1 ? 1 : (sizeWidth > 190 ? 190 : sizeWidth);
  if (flags & LIST_DIR)
    snprintf(buffer, sizeof buffer, "%*s", width, "[dir]");
  else
    snprintf(buffer, sizeof buffer, "%s", numToTextBlank64(size, width));
  return buffer;
}

void padToColumn(char *buffer, size_t size, char fill, int column) {
  // The column itself must be a valid index because the terminator is written there. With "ab",
  // fill '.' and column 5 the text becomes "ab...".
  if (column < 0 || static_cast<size_t>(column) >= size) return;
  size_t length = strlen(buffer);
  if (length >= static_cast<size_t>(column)) return;
  memset(buffer + length, fill, column - length);
  buffer[column] = '\0';
}

// The format and its arguments make only the columns; prefix, quotes and name are added here. The
// entry then goes to exactly one place, tried in this order: the sorted list, the chain's files,
// the chain's text, the terminal. The first three count the entry here, while a printed file is
// counted by listOneFile.
int printListEntry(const char *prefix, const char *name, Coi *coi, int flags, const char *format,
                   ...) {
  char columns[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(columns, sizeof columns, format, args);
  va_end(args);
  const char *quote = quoteNames ? "\"" : "";
  bool handedOn = false;
  char letter = sortLetter();
  if (letter) {
    std::string entry(4096 + 64, '\0');
    // A sorted entry begins with the length of its columns in five digits, which tells where the
    // name part starts: columns of 13 characters give "00013 ". The prefix is not part of this
    // text.
    int n = snprintf(&entry[0], entry.size(), "%05u %s%s%.*s%s",
                     static_cast<unsigned>(strlen(columns)), columns, quote, 4006, name, quote);
    entry.resize(n > 0 ? static_cast<size_t>(n) : 0);
    coi->setListText(entry.c_str());
    if (flist.addSorted(coi, letter, toolSettings.caseSensitive != 0) != 0) return 9;
    handedOn = true;
  } else if (commandChain.collectFiles) {
    commandChain.addFile(coi);
    handedOn = true;
  } else if (commandChain.collectText) {
    std::string line = std::string(prefix) + columns + quote + name + quote;
    commandChain.addText(line.c_str(), nullptr, 0);
    handedOn = true;
  } else {
    std::string line = std::string(prefix) + columns + quote + name + quote;
    // An entry can carry several flags but gets one colour, so the order decides: no-follow, then
    // hidden, added and time.
    if (flags & LIST_NOFOLLOW)
      printColoured(colorCodes.link, line.c_str());
    else if (flags & LIST_HIDDEN)
      printColoured(colorCodes.file, line.c_str());
    else if (flags & LIST_ADDED)
      printColoured(colorCodes.warn, line.c_str());
    else if (flags & LIST_TIME)
      printColoured(colorCodes.time, line.c_str());
    else
      printOut("%s%s%s%s%s\n", prefix, columns, quote, name, quote);
  }
  if (handedOn) {
    listedFiles++;
    if (!toolSettings.quiet && !toolSettings.noHead) {
      char info[32];
      snprintf(info, sizeof info, "%u files", static_cast<unsigned>(listedFiles));
      progressLine.setStatus("scan", name, info, 0);
    }
  }
  return 0;
}

// Completes the flags from the entry itself, picks prefix, name and columns, and leaves the output
// to printListEntry. The result is 9 when there is no name to show.
int formatListEntry(int depth, Coi *coi, bool isFolder, int flags) {
  const ToolSettings &ts = toolSettings;
  if (isFolder) flags |= LIST_DIR;
  if (coi->isHidden()) flags |= LIST_HIDDEN;
  if (coi->isNoFollow()) flags |= LIST_NOFOLLOW;
  const char *prefix = "";
  if (!ts.pure) {
    // A content difference wins over a time difference, and "added" replaces either of them.
    if (flags & LIST_DIFF)
      prefix = "[dif] ";
    else if (flags & LIST_TIME)
      prefix = "[tim] ";
    if (flags & LIST_ADDED) prefix = "[add] ";
  }
  const char *name = ts.rel ? coi->rootrelname() : coi->name();
  if (!name) return 9;
  int64_t size = isFolder ? 0 : coi->getSize();
  if (listMode == 1) {
    // The size listing shows single files only when a smallest size is set and the file reaches
    // it; its folder lines come from listDirSize.
    if (ts.quiet || minSize <= 0 || size < minSize) return 0;
    int indent = indentOf(depth);
    // Units are decimal and cut off, not rounded: 2,600,000 bytes appear as 2600 kb or as 2 mb.
    if (ts.sizeUnit == 'b')
      return printListEntry(prefix, name, coi, flags, "%s,              %.*s%s%s",
                            numToTextBlank64(size, 12), indent, kPadding, "", "");
    if (ts.sizeUnit == 'k')
      return printListEntry(prefix, name, coi, flags, "%s kb,              %.*s%s%s",
                            numToTextBlank64(size / 1000, 10), indent, kPadding, "", "");
    return printListEntry(prefix, name, coi, flags, "%5d mb,               %.*s%s%s",
                          static_cast<int>(size / 1000000), indent, kPadding, "", "");
  }
  char separator = ts.tabSeparated ? '\t' : ' ';
  int timeFlags = (ts.compactTime ? (TIME_COMPACT | TIME_BLANK) : 0) |
                  (ts.tabSeparated ? TIME_TAB : 0);
  std::string sizeText = sizeColumn(size, flags);
  std::string timeText = timeAsText(coi->getTime(), timeFlags);
  // The value holds two column codes, the first column in the higher byte, with 1 for size and 2
  // for time. So 258 is 1 * 256 + 2, size then time, and 513 is 2 * 256 + 1, time then size. Other
  // values list the name alone.
  switch (ts.listColumns) {
    case 1:
      return printListEntry(prefix, name, coi, flags, "%s%c%s", sizeText.c_str(), separator, "");
    case 2:
      return printListEntry(prefix, name, coi, flags, "%s%c%s", timeText.c_str(), separator, "");
    case 258:
      return printListEntry(prefix, name, coi, flags, "%s%c%s%c%s", sizeText.c_str(), separator,
                            timeText.c_str(), separator, "");
    case 513:
      return printListEntry(prefix, name, coi, flags, "%s%c%s%c%s", timeText.c_str(), separator,
                            sizeText.c_str(), separator, "");
    default:
      return printListEntry(prefix, name, coi, flags, "%s", "");
  }
}

// Lists one file and adds it to the totals. Both time results keep the latest time seen, so the
// caller sets their starting value; a null pointer means that this result is not wanted.
int listOneFile(Coi *coi, int depth, int32_t *, int32_t *, int64_t *bytes, int64_t *commandValue,
                int64_t *newest, int compareFlags) {
  int64_t size = coi->getSize();
  int64_t time = coi->getTime();
  int rc = formatListEntry(depth, coi, false, compareFlags & (LIST_TIME | LIST_DIFF | LIST_ADDED));
  // Entries handed on were counted by printListEntry already.
  if (!sortLetter() && !commandChain.collectFiles && !commandChain.collectText) listedFiles++;
  // The totals also take in files that formatListEntry did not show, such as those below the
  // smallest size.
  if (size > 0) listedBytes += size;
  if (coi->isHidden()) hiddenFilesListed++;
  if (commandValue && time > *commandValue) *commandValue = time;
  if (newest && time > *newest) *newest = time;
  if (bytes && size > 0) *bytes += size;
  return rc;
}

// Takes the file count and byte total as sums already made for this folder and only reads them; a
// null pointer counts as 0. Mode 1 prints the sums, mode 2 prints the folder as an entry if
// folders are wanted.
int listDirSize(Coi *coi, int depth, int32_t *files, int32_t *, int64_t *bytes, int64_t *,
                int64_t *) {
  const ToolSettings &ts = toolSettings;
  const char *name = coi->name();
  int32_t fileCount = files ? *files : 0;
  int64_t total = bytes ? *bytes : 0;
  if (listMode == 1 && !ts.noDirSizeLines) {
    char line[4300];
    line[0] = '\0';
    if (ts.quiet) {
      // Quiet mode leaves one line, for the starting folder, and drops a leading ".\" from its
      // name.
      if (depth == 0) {
        const char *shown = (name[0] == '.' && name[1] == '\\') ? name + 2 : name;
        printOut("%5d mb %s\n", static_cast<int>(total / 1000000), shown);
      }
    } else if (total >= minSize) {
      int indent = indentOf(depth);
      if (ts.sizeUnit == 'b')
        snprintf(line, sizeof line, "%s, %5d files, %.*s%s", numToTextBlank64(total, 12),
                 fileCount, indent, kPadding, name);
      else if (ts.sizeUnit == 'k')
        snprintf(line, sizeof line, "%s kb, %5d files, %.*s%s", numToTextBlank64(total / 1000, 10),
                 fileCount, indent, kPadding, name);
      else
        snprintf(line, sizeof line, "%5ld mb, %5d files, %.*s%s",
                 static_cast<long>(total / 1000000), fileCount, indent, kPadding, name);
      // Collected text goes to the chain without colour; on the terminal only folders down to
      // colourDepth are coloured.
      if (commandChain.collectText)
        commandChain.addText(line, nullptr, 0);
      else if (depth <= ts.colourDepth)
        printColoured(colorCodes.file, line);
      else
        printOut("%s\n", line);
    }
  } else if (listMode == 2 && (ts.withDirs || ts.justDirs) && strcmp(name, ".") != 0) {
    formatListEntry(depth, coi, true, 0);
  }
  listedFolders++;
  if (coi->isHidden()) hiddenFoldersListed++;
  return 0;
}

// The first line decides: a file counts as an alias batch if it starts with the 20 characters
// compared below. The result is 1 for a file that cannot be opened or has no line, and 0
// otherwise, so isAlias is what tells an alias batch from another file.
int listAliasBatch(const char *name, uint8_t *isAlias) {
  if (isAlias) *isAlias = 0;
  FILE *f = fsOpen(name, "r");
  if (!f) return 1;
  char line[4106];
  if (!fgets(line, sizeof line, f)) {
    fclose(f);
    return 1;
  }
  if (strncmp(line, "@rem zmt alias batch", 20) != 0) {
    fclose(f);
    return 0;
  }
  if (isAlias) *isAlias = 1;
  // The alias name is the file name without folder and ".bat": "C:\bin\gs.bat" gives "gs".
  const char *leaf = strrchr(name, '\\');
  leaf = leaf ? leaf + 1 : name;
  const char *bat = strstr(leaf, ".bat");
  int leafLength = bat ? static_cast<int>(bat - leaf) : static_cast<int>(strlen(leaf));
  char head[4200];
  snprintf(head, sizeof head, "%.*s\t= ", leafLength, leaf);
  std::string text = head;
  const char *joint = "";
  // At most ten lines follow the marker. Each loses one leading '@', and they are joined by " , ":
  // for gs.bat the lines "@echo off" and "dir" give "gs", a tab and "= echo off , dir".
  for (int i = 0; i < 10 && fgets(line, sizeof line, f); i++) {
    line[strcspn(line, "\r\n")] = '\0';
    const char *body = line[0] == '@' ? line + 1 : line;
    char piece[4200];
    snprintf(piece, sizeof piece, "%s%.*s", joint, 4096, body);
    text += piece;
    joint = " , ";
  }
  fclose(f);
  if (commandChain.collectText)
    commandChain.addText(text.c_str(), nullptr, 0);
  else
    printOut("%s\n", text.c_str());
  return 0;
}
