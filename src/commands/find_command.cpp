// The find step: lines of a file that hold every pattern, with the patterns marked.
#include "commands/find_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/color_markup.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "files/binary_text.h"
#include "files/coi.h"
#include "files/file_set_parms.h"

uint8_t binaryAutoDetect = 1;
uint8_t binaryMode = 0;
uint8_t showLineNumbers = 0;
int32_t findLinesRead = 0;

namespace {

constexpr int kMaxLine = 4096;

// The counts shown are those before this file, because findInFile calls this ahead of its own
// increment.
void showScan(const char *name) {
  char info[64];
  snprintf(info, sizeof info, "%u files, %u dirs", static_cast<unsigned>(toolSettings.scanFileCount),
           static_cast<unsigned>(toolSettings.scanDirCount));
  progressLine.setStatus("scan ", name, info, 0);
}

// A hit needs every pattern somewhere in the line, in any order. An empty pattern list hits
// nothing, and a null entry makes the line a miss.
bool lineIsHit(const char *line, int caseFlag) {
  int32_t n = patternWords.numberOfEntries();
  if (n == 0) return false;
  for (int32_t i = 0; i < n; i++) {
    const char *p = patternWords.getEntry(i, __LINE__);
    if (!p || !findText(line, p, caseFlag)) return false;
  }
  return true;
}

// Blanks, with 'i' over every occurrence of every pattern.
std::string hitAttributes(const char *line, int caseFlag) {
  size_t length = strlen(line);
  std::string attrs(length, ' ');
  for (int32_t i = 0; i < patternWords.numberOfEntries(); i++) {
    const char *p = patternWords.getEntry(i, __LINE__);
    size_t plen = p ? strlen(p) : 0;
    // An empty pattern would leave from where it is and the search below would not end.
    if (plen == 0) continue;
    size_t from = 0;
    int at = -1;
    // The position found counts from line + from, hence the addition. The search goes on behind
    // the marked part: for "abcabc" and the pattern "bc" it marks 1 and 2, continues at 3, then
    // marks 4 and 5.
    while (from < length && findText(line + from, p, caseFlag, &at) && at >= 0) {
      size_t start = from + static_cast<size_t>(at);
      if (start + plen > kMaxLine) break;
      for (size_t k = start; k < start + plen && k < length; k++) attrs[k] = 'i';
      from = start + plen;
    }
  }
  return attrs;
}

void printInFileColour(const char *format, const char *name) {
  setTextColor(colorCodes.file);
  printOut(format, name);
  setTextColor(-1);
}

}  // namespace

// Returns 0 on every path: a file that cannot be opened costs a warning and is left out of
// scanFileCount. Hits are reported through toolSettings.hitFound, not through the result.
int findInFile(Coi *coi) {
  ToolSettings &ts = toolSettings;
  const char *name = coi->name();
  showScan(name);
  bool binary = binaryAutoDetect ? coi->detectBinary() : binaryMode != 0;
  if (binary) {
    if (coi->open("rb") != 0) {
      printWarning("cannot read.20: %s%s\n", name, coi->errorDetail());
      return 0;
    }
    toolSettings.scanFileCount++;
    BinaryTextExtractor extractor(coi);
    extractor.extract(EXTRACT_FIND);
    coi->close();
    return 0;
  }
  if (coi->open("r") != 0) {
    printWarning("cannot read.21: %s%s\n", name, coi->errorDetail());
    return 0;
  }
  toolSettings.scanFileCount++;
  int caseFlag = ts.caseSensitive ? 1 : 0;
  // Static, so that the buffer does not load the stack, and one per thread. Each read overwrites
  // it, so nothing may keep a pointer into it.
  static thread_local char line[kMaxLine + 10];
  bool splitWarned = false, headerDone = false;
  unsigned lineNumber = 0;
  int hits = 0;
  for (;;) {
    int n = coi->readLine(line, static_cast<int>(sizeof line));
    if (n <= 0) break;
    // A full buffer without a line feed at its end is a piece of a longer line. The warning comes
    // once per file.
    if (!splitWarned && n >= kMaxLine && line[n - 1] != '\n') {
      printWarning("max line length %d reached, splitting input line(s) in file %s\n", kMaxLine,
                   name);
      splitWarned = true;
    }
    lineNumber++;
    findLinesRead++;
    // CR and LF go before the search, so that attributes and output cover just the text of the
    // line.
    size_t length = strlen(line);
    while (length && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
    if (!lineIsHit(line, caseFlag)) continue;
    // Set ahead of the mode branches, so that it also holds when only files or names are
    // collected.
    ts.hitFound = 1;
    if (commandChain.collectFiles) {
      commandChain.addFile(coi);
      break;
    }
    // Without countHits the first hit settles the file and reading stops. With it the whole file
    // is read, and the number is reported after the loop.
    if (ts.names) {
      hits++;
      if (!ts.countHits) break;
      continue;
    }
    hits++;
    if (!headerDone && !ts.pure && !ts.noFile) {
      if (commandChain.collectText) {
        std::string header = std::string(":file ") + name;
        commandChain.addText(header.c_str(), std::string(header.size(), 'f').c_str(), 0);
      } else {
        printInFileColour("%s :\n", name);
      }
    }
    headerDone = true;
    char prefix[32] = "";
    if (showLineNumbers)
      snprintf(prefix, sizeof prefix, "   %04u ", lineNumber);
    else if (!ts.noFile)
      snprintf(prefix, sizeof prefix, "   ");
    std::string attrs = hitAttributes(line, caseFlag);
    if (!ts.justRc) {
      if (commandChain.collectText) {
        // The prefix opens the entry and the line is joined to it, each with attributes of its own
        // length, so the marks stay over the hits.
        if (*prefix) {
          commandChain.addText(prefix, std::string(strlen(prefix), ' ').c_str(), 0);
          commandChain.joinText(line, attrs.c_str(), 0);
        } else {
          commandChain.addText(line, attrs.c_str(), 0);
        }
      } else {
        printOut("%s", prefix);
        printAttributed(line, attrs.c_str(), 1);
      }
    }
    if (ts.firstHit) break;
  }
  coi->close();
  // In names mode this is the one output for the file: 3 counted hits in a.txt give "00003 :
  // a.txt".
  if (ts.names && hits > 0 && !commandChain.collectFiles) {
    char text[4200];
    if (ts.countHits)
      snprintf(text, sizeof text, "%05d : %s", hits, name);
    else
      snprintf(text, sizeof text, "%s", name);
    if (commandChain.collectText)
      commandChain.addText(text, ts.countHits ? nullptr : std::string(strlen(text), 'f').c_str(),
                           0);
    else
      printOut("%s\n", text);
  }
  return 0;
}
