/*
 * Carries the results of one file command to the next and decides where formatted output goes.
 * While a command runs, addFile, addText and joinText fill filesOut and textOut. switchToNext then
 * swaps these with filesIn and textIn, empties the new output side and, on request or when the
 * expected side is empty, turns names into text lines or lines into files. The print functions
 * format their text first, then add it to a pipe or a collecting chain, or else print it;
 * emitLines writes to blockFile while printFileBlock has a file open. Nothing can be collected
 * before init.
 */
#include "files/command_chain.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/process_exit.h"
#include "base/progress.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_status.h"

CommandChain commandChain;

namespace {

constexpr int kMaxLine = 4096;
constexpr int kMaxJoined = 4095;
constexpr int kJoinedLimitShown = 4086;

int32_t pipeLines(const TextPipe *pipe) { return pipe ? pipe->lineCount() : 0; }
int32_t listSize(const CoiTable *list) { return list ? list->size() : 0; }

// Formats the arguments into a 4097-byte buffer, the text cut at 4096 characters.
#define FORMAT_TEXT(buffer, format)            \
  char buffer[kMaxLine + 1];                   \
  do {                                         \
    va_list args_;                             \
    va_start(args_, format);                   \
    if (vsnprintf(buffer, sizeof buffer, format, args_) < 0) buffer[0] = 0; \
    va_end(args_);                             \
  } while (0)

// The file of printFileBlock while its block is written.
FILE *blockFile = nullptr;

}  // namespace

int CommandChain::init() {
  // Only missing lists and pipes are made, so a second init keeps the present ones with their
  // contents.
  if (!filesIn) filesIn = new (std::nothrow) CoiTable();
  if (!filesOut) filesOut = new (std::nothrow) CoiTable();
  if (!textIn) textIn = new (std::nothrow) TextPipe();
  if (!textOut) textOut = new (std::nothrow) TextPipe();
  memset(lineBuffer, 0, sizeof lineBuffer);
  memset(attrBuffer, 0, sizeof attrBuffer);
  return 0;
}

int CommandChain::addFile(Coi *coi) {
  if (!filesOut || !coi) return 0;
  return filesOut->insertCopy(coi, -1) != 0 ? 9 : 0;
}

int32_t CommandChain::fileCount() const { return listSize(filesIn); }

Coi *CommandChain::inFile(int32_t index) const {
  if (!filesIn) return nullptr;
  return filesIn->get(index, __LINE__);
}

int CommandChain::addText(const char *text, const char *attributes, int mode) {
  if (!textOut) return 0;
  if (!text) text = "";
  if (!attributes) attributes = "";
  // An empty text is handled here too: the loop below would add no line for it, and the
  // last-character test after the loop would read before its start.
  if (!text[0] || mode == 0) return textOut->addLine(text, attributes);
  size_t textLength = strlen(text), attrLength = strlen(attributes);
  int rc = 0;
  // Example with mode 2: a LF b LF has pieces at 0 and 2, then start = 4 ends the loop, and the
  // lines are a, b and the empty one added afterwards. Mode 1 leaves out that empty line.
  for (size_t start = 0; start < textLength;) {
    const char *lf = strchr(text + start, '\n');
    size_t pieceEnd = lf ? (size_t)(lf - text) : textLength;
    size_t length = pieceEnd - start;
    if (length > (size_t)kMaxLine) length = kMaxLine;
    memcpy(lineBuffer, text + start, length);
    lineBuffer[length] = 0;
    if (char *cr = strchr(lineBuffer, '\r')) *cr = 0;
    length = strlen(lineBuffer);
    attrBuffer[0] = 0;
    // Attributes run in step with the whole text, line ends included, so the slice starts at the
    // same offset. The test keeps the unsigned subtraction from wrapping when the attributes are
    // shorter.
    if (attrLength > start) {
      size_t n = attrLength - start < length ? attrLength - start : length;
      memcpy(attrBuffer, attributes + start, n);
      attrBuffer[n] = 0;
    }
    rc = textOut->addLine(lineBuffer, attrBuffer);
    // Going on from pieceEnd, not from the stored length, drops what was cut off instead of making
    // a further line of it.
    start = pieceEnd + 1;
  }
  if (text[textLength - 1] == '\n' && mode >= 2) rc = textOut->addLine("", "");
  return rc;
}

int CommandChain::joinText(const char *text, const char *attributes, int newLine) {
  if (!textOut) return 0;
  if (!text) text = "";
  if (!attributes) attributes = "";
  if (textOut->lineCount() == 0 || newLine) {
    if (textOut->addLine("", "") != 0) return 9;
  }
  int32_t last = textOut->lineCount() - 1;
  if (last < 0) {
    printError("internal 200706102039\n");
    return 9;
  }
  const char *lastAttrs = nullptr;
  const char *lastText = textOut->getLine(last, &lastAttrs);
  // The line is put together in the chain's own buffers and written back at the end, so a refused
  // join leaves the stored line as it was.
  copyBounded(lineBuffer, lastText, kMaxLine + 1);
  copyBounded(attrBuffer, lastAttrs, kMaxLine + 1);
  size_t current = strlen(lineBuffer), added = strlen(text);
  // A line of 4000 characters has room for 4095 - 4000 = 95 more; 96 are refused. overflowWarned
  // stays set until clear, so further refusals are silent.
  if ((size_t)kMaxJoined - current < added) {
    if (!overflowWarned) {
      overflowWarned = 1;
      printError("line buffer overflow: cannot join \"%s\" and following\n", text);
      printNote("buffered lines may have %d characters max.\n", kJoinedLimitShown);
    }
    return 1;
  }
  memcpy(lineBuffer + current, text, added + 1);
  // The new attributes start at the column of the new text.
  size_t attrLength = strlen(attrBuffer);
  while (attrLength < current) attrBuffer[attrLength++] = ' ';
  size_t newAttrs = strlen(attributes);
  if (newAttrs > added) newAttrs = added;
  memcpy(attrBuffer + current, attributes, newAttrs);
  attrBuffer[current + newAttrs] = 0;
  return textOut->setLine(last, lineBuffer, attrBuffer);
}

int CommandChain::switchToNext(const char *nextName) {
  if (!nextName) nextName = "";
  // Only the pointers change places. The lists the finished command read from are emptied and
  // become the output side of the next one.
  CoiTable *files = filesIn;
  filesIn = filesOut;
  filesOut = files;
  if (filesOut) filesOut->clear();
  haveInFiles = collectFiles;
  TextPipe *pipe = textIn;
  textIn = textOut;
  textOut = pipe;
  if (textOut) textOut->reset();
  haveInText = collectText;
  collectFiles = collectText = 0;

  // Both flags can be set with only one side filled; then the filled side wins. With both sides
  // empty both flags stay, and no automatic conversion starts below.
  if (haveInFiles && haveInText) {
    if (listSize(filesIn) > 0 && pipeLines(textIn) > 0) {
      printError("command chaining: cannot use text data AND filename list in parallel.\n");
      exitProgram(9);
      return 9;
    }
    if (pipeLines(textIn) > 0) haveInFiles = 0;
    if (listSize(filesIn) > 0) haveInText = 0;
  }
  bool verbose = toolSettings.verbose > 0;
  if (verbose)
    printOut("[chain swaps out and in, text2files=%d files2text=%d]\n", textToFiles, filesToText);
  // The requests are taken and cleared, so they count for this one swap only.
  bool toFiles = textToFiles, toText = filesToText;
  textToFiles = filesToText = 0;
  if (toFiles && toText) {
    printError("command chaining stopped: cannot execute text2files AND files2text\n");
    return 9;
  }
  // Without a requested conversion an empty side picks the one that can still feed the next
  // command.
  if (toFiles || toText) {
  } else if (haveInText && !haveInFiles && pipeLines(textIn) == 0) {
    // addFile stores files without looking at collectFiles, so filesIn may hold names although
    // only text was collected.
    toText = true;
    if (verbose) printOut("[chain autoselects ftt from %d filenames.]\n", listSize(filesIn));
  } else if (haveInFiles && !haveInText && listSize(filesIn) == 0) {
    toFiles = true;
    if (verbose) printOut("[chain autoselects ttf from %d text lines.]\n", pipeLines(textIn));
  }
  if (toText) {
    int32_t n = listSize(filesIn);
    for (int32_t i = 0; i < n && textIn; i++) {
      Coi *coi = filesIn->get(i, __LINE__);
      if (coi) textIn->addLine(coi->name(), "");
    }
    if (filesIn) filesIn->clear();
    if (verbose) printOut("[chain converts filename list to text data, %d records]\n", n);
    haveInFiles = 0;
    haveInText = 1;
  } else if (toFiles) {
    // Without text lines there are no files to hand on, so the chain ends with 1 instead of going
    // on to the next command.
    if (pipeLines(textIn) == 0) {
      if (!quietLevel()) printNote("chaining stops before %s: no more filenames\n", nextName);
      return 1;
    }
    textToFileList();
  }
  if (verbose) {
    if (haveInFiles) printOut("[chain passes %d files to %s]\n", listSize(filesIn), nextName);
    if (haveInText) printOut("[chain passes %d text lines to %s]\n", pipeLines(textIn), nextName);
  }
  return 0;
}

// insertCopy takes its own copy, so the Coi built for each line can live on the stack. A failure
// returns before the text is cleared and the flags change; files added so far stay in filesIn.
int CommandChain::textToFileList() {
  if (!textIn || !filesIn) return 0;
  for (int32_t i = 0; i < textIn->lineCount(); i++) {
    std::string name = textIn->getLine(i) ? textIn->getLine(i) : "";
    if (!name.empty() && name.back() == '\n') name.pop_back();
    Coi coi(name.c_str());
    if (filesIn->insertCopy(&coi, -1) != 0) return 9;
  }
  textIn->clear();
  if (toolSettings.verbose > 0) printOut("[chain converts text data to filename list]\n");
  haveInFiles = 1;
  haveInText = 0;
  return 0;
}

void CommandChain::dumpInput() const {
  if (haveInText) {
    printOut("[indata]\n");
    for (int32_t i = 0; i < pipeLines(textIn); i++) {
      const char *attrs = nullptr;
      const char *text = textIn->getLine(i, &attrs);
      printOut("%s\n%s\n", text ? text : "", attrs ? attrs : "");
    }
  }
  if (haveInFiles) {
    printOut("[infiles]\n");
    for (int32_t i = 0; i < listSize(filesIn); i++) {
      Coi *coi = filesIn->get(i, __LINE__);
      printOut("%s\n", coi ? coi->name() : "");
    }
  }
}

void CommandChain::clear() {
  collectFiles = haveInFiles = collectText = haveInText = 0;
  textToFiles = filesToText = 0;
  overflowWarned = 0;
  if (filesIn) filesIn->clear();
  if (filesOut) filesOut->clear();
  if (textIn) textIn->reset();
  if (textOut) textOut->reset();
}

// destroy(1) also deletes the list object itself, so the pointers are set to null; later additions
// are then dropped, and init can build new lists.
void CommandChain::release() {
  for (CoiTable **list : {&filesIn, &filesOut}) {
    if (*list) (*list)->destroy(1);
    *list = nullptr;
  }
  for (TextPipe **pipe : {&textIn, &textOut}) {
    if (*pipe) (*pipe)->destroy(1);
    *pipe = nullptr;
  }
}

int chainAddText(const char *text, const char *attributes, int mode) {
  return commandChain.addText(text, attributes, mode);
}

int printOrPipe(TextPipe *pipe, const char *format, ...) {
  FORMAT_TEXT(text, format);
  if (!pipe) return printOutOem("%s", text);
  size_t n = strlen(text);
  if (n && text[n - 1] == '\n') text[n - 1] = 0;
  return pipe->addLine(text, "");
}

int chainPrintAttr(CommandChain *chain, char attribute, int mode, const char *format, ...) {
  FORMAT_TEXT(text, format);
  std::string attrs(strlen(text), attribute);
  if (chain && chain->collectText) {
    if (mode & 2) chain->addText("", "", 0);
    if (mode & 1) return chain->addText(text, attrs.c_str(), 0);
    // After the empty line newLine must be 1, or joinText would put the text on that empty line
    // and no gap would remain.
    return chain->joinText(text, attrs.c_str(), (mode & 2) ? 1 : 0);
  }
  progressLine.clear();
  if (mode & 2) printOut("\n");
  printAttributed(text, attrs.c_str(), mode & 1);
  return 0;
}

namespace {
// The line end is not part of a piece; each target gets its own. A final LF gives no extra empty
// line, while two LFs in a row give one.
void emitLines(CommandChain *chain, const char *text) {
  bool collecting = chain && chain->collectText;
  if (!collecting && !blockFile) progressLine.clear();
  size_t total = strlen(text);
  for (size_t start = 0; start < total;) {
    const char *lf = strchr(text + start, '\n');
    size_t end = lf ? (size_t)(lf - text) : total;
    std::string line(text + start, end - start > (size_t)kMaxLine ? (size_t)kMaxLine : end - start);
    std::string blanks(line.size(), ' ');
    if (collecting) chain->addText(line.c_str(), blanks.c_str(), 0);
    else if (blockFile) fprintf(blockFile, "%s\n", line.c_str());
    else printAttributed(line.c_str(), blanks.c_str(), 1);
    start = end + 1;
  }
}
}  // namespace

int printLines(CommandChain *chain, const char *format, ...) {
  FORMAT_TEXT(text, format);
  emitLines(chain, text);
  return 0;
}

int printFileBlock(CommandChain *chain, const char *path, int toFile, const char *format, ...) {
  if (blockFile) {
    printError("redirect file already open\n");
    return 9;
  }
  FORMAT_TEXT(text, format);
  if (!toFile) {
    printOut("\n:file:\n%s\n", path);
    emitLines(chain, text);
    return 0;
  }
  int rc = createParentDirs(path);
  if (rc != 0) return rc;
  blockFile = fsOpen(path, "w");
  if (!blockFile) {
    printError("cannot write: %s\n", path);
    return 9;
  }
  // Passing no chain makes emitLines choose blockFile even while the chain collects text.
  emitLines(nullptr, text);
  fclose(blockFile);
  // Back to null, or the next block would be refused and printLines would write to a closed file.
  blockFile = nullptr;
  printOut("written: %s\n", path);
  return 0;
}

// Formatting comes first, so brackets inside an argument are read as markup too. text and attrs
// grow together, one character each: "a[red]b[def]c" gives "abc" with the attributes blank, r,
// blank.
int printColorTags(int noLineEnd, const char *format, ...) {
  FORMAT_TEXT(source, format);
  static const char *const kTags[] = {"[red]", "[green]", "[blue]", "[yellow]", "[cyan]",
                                      "[magenta]"};
  std::string text, attrs;
  char current = ' ';
  for (const char *p = source; *p && text.size() < (size_t)kMaxLine;) {
    if (p[0] == '[' && p[1] == '[') {
      text += '[';
      attrs += current;
      p += 2;
      continue;
    }
    if (p[0] == ']' && p[1] == ']') {
      text += ']';
      attrs += current;
      p += 2;
      continue;
    }
    if (*p == '[') {
      if (!strncmp(p, "[def]", 5)) {
        current = ' ';
        p += 5;
        continue;
      }
      bool matched = false;
      for (const char *tag : kTags) {
        size_t n = strlen(tag);
        if (compareLeadingNoCase(p, tag, (int)n) == 0) {
          // The attribute is the tag's first letter as written: these tags match in any case, so
          // [RED] gives R and [red] gives r. An unknown tag matches nothing and is copied as plain
          // text.
          current = p[1];
          p += n;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    text += *p++;
    attrs += current;
  }
  if (commandChain.collectText) {
    if (noLineEnd) return commandChain.joinText(text.c_str(), attrs.c_str(), 0);
    return commandChain.addText(text.c_str(), attrs.c_str(), 2);
  }
  printAttributed(text.c_str(), attrs.c_str(), noLineEnd ? 0 : 1);
  fflush(stdout);
  return 0;
}
