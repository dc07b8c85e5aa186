/*
 * Takes in what the loaders deliver, stores it in loadTarget and keeps the user informed
 * meanwhile. Single lines arrive at onSnapLine, whole files at onLoadFile and finished blocks at
 * onPreparedText; all three first settle loadState, which decides whether a snapshot header must
 * be written or dropped. useLoadSinks has to install the hooks before a load, while resetLoadStats
 * and armLoadTimers set counters and intervals. During the load onLoadProgress paints the figures
 * and asks at the size limit. A set userBreak makes the sinks return 19, and reportLoadSummary
 * logs the outcome.
 */
#include "load/load_target.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/byte_scan.h"
#include "base/clock.h"
#include "base/message_box.h"
#include "base/progress.h"
#include "base/user_break.h"
#include "files/archive_entry.h"
#include "files/coi.h"
#include "files/coi_io.h"
#include "files/file_set.h"
#include "base/file_system.h"
#include "files/snapshot_loader.h"
#include "files/walk_checks.h"
#include "base/app_log.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "text/file_type.h"
#include "load/loader_thread.h"
#include "load/message_pump.h"
#include "text/neighbours.h"
#include "text/snapshot_format.h"
#include "text/text_block.h"
#include "text/text_speed.h"
#include "text/text_store.h"
#include "text/timing.h"

// Holds a store or a single block; when both are set the store wins. With neither, the line and
// file sinks log an error and return 19.
LoadTarget loadTarget;
// FRESH waits for the very first line, APPEND for the first line of text joining a loaded
// document, AFTER_HEADER skips the empty lines behind a dropped header, and PASS stores what
// comes.
std::atomic<int32_t> loadState{LOAD_FRESH};
std::atomic<int32_t> loadedFiles{0};
std::atomic<int64_t> loadedLines{0};
int32_t loadFolderRow = 0;
std::atomic<uint8_t> loadLimitStop{0};
// Set once the user agrees to go past the limit, after which askLoadLimit stays silent.
// resetLoadStats does not clear it, so the answer outlasts the load.
std::atomic<uint8_t> loadLimitConfirmed{0};
int64_t loadStartTick = 0;
std::atomic<int64_t> loadStopTick{0};
int32_t loadCounter = 0;
std::atomic<uint8_t> singleReload{0};
uint8_t summaryFirst = 1;
// Holds the folder text last painted, cut to 1000 characters, so that onLoadProgress writes a
// folder row only when the text changes.
char lastFolderText[1010];
LoadShowBuffer loadShowBuffer;
TabSizeDetector tabSizeDetector;

namespace {

// The whole seconds of the load that the speed row shows last.
int64_t lastSpeedSecond = 0;

bool isDocumentHeader(const char *text) {
  return strncmp(text, ":snapfile zmt,", 14) == 0 || strncmp(text, ":cluster zmt,", 13) == 0;
}

bool hasPrintable(const char *text, int length) {
  for (int i = 0; i < length; i++) {
    // Read as unsigned, so bytes from 128 up count as printable, as letters beyond ASCII need.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c > ' ' && c != 127) return true;
  }
  return false;
}

void writeDefaultHeader() {
  char header[100];
  snprintf(header, sizeof header, "%s\n", kDefaultSnapHeader);
  // The text brings its own LF and addLineEnd adds another, so an empty line follows the header in
  // the target.
  onSnapLine(header, 0, 1);
}

void pumpWhenDue() {
  // Painting and input wait while isLoadingBusy holds; otherwise outputInterval keeps the sinks
  // from pumping at every line.
  if (!isLoadingBusy() && outputInterval.isDue()) processPendingMessages();
}

std::string format(const char *fmt, ...) ZMT_PRINTF(1, 2);
std::string format(const char *fmt, ...) {
  char buffer[4106];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

void addRow(ProgressRows *out, int32_t row, std::string text, std::string attrs) {
  out->rows.push_back({row, std::move(text), std::move(attrs)});
}

}  // namespace

// A length of 0 or less means that the text ends with a NUL and is measured here. Returns 19 to
// stop the load, otherwise the code of the target; a line dropped on purpose gives 0 as well.
int onSnapLine(const char *text, int length, int addLineEnd) {
  if (userBreak) return 19;
  if (length <= 0) length = static_cast<int>(strlen(text));
  if (!fixedTabSize) tabSizeDetector.feed(text);

  switch (loadState.load()) {
    case LOAD_FRESH:
      // The state changes before the header is written, because writeDefaultHeader comes back into
      // this function and would meet the FRESH case again.
      loadState = LOAD_PASS;
      if (!isDocumentHeader(text)) writeDefaultHeader();
      break;
    case LOAD_APPEND:
      // The document being extended keeps its own header, so that of the added text is not stored.
      if (isDocumentHeader(text)) {
        loadState = LOAD_AFTER_HEADER;
        return 0;
      }
      loadState = LOAD_PASS;
      break;
    case LOAD_AFTER_HEADER:
      if (!hasPrintable(text, length)) return 0;
      loadState = LOAD_PASS;
      break;
    default:
      break;
  }

  // Text past 4096 bytes is cut. The line buffer of 4106 then has room for the blank, up to two
  // line ends and the NUL.
  int n = length > 4096 ? 4096 : length;
  int rc;
  static const uint8_t kNul[4] = {0, 0, 0, 0};
  // A result of n means that no NUL lies within the line, so its bytes can go to the store
  // directly. Other lines, and those for a single block, take the copying path below.
  if (loadTarget.store && firstOfFour(text, n, kNul) == n) {
    // The store takes the line and its new end without a copy in between: a CR or LF at the
    // end becomes a blank (an LF stays behind it), a line without either gets a blank.
    char tail[4];
    // For "ab\n" n is 3, k is 2 and the tail is a blank and an LF, so "ab \n" is stored. For
    // "ab\r" with addLineEnd the result is the same.
    int k = n, t = 0;
    if (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) k = n - 1;
    tail[t++] = ' ';
    if (n > 0 && text[n - 1] == '\n') tail[t++] = '\n';
    if (addLineEnd) tail[t++] = '\n';
    rc = loadTarget.store->addLineParts(text, k, tail, t);
    loadShowBuffer.append(text, n);
    pumpWhenDue();
    return rc;
  }
  // The sink runs on one thread at a time, but that may be either of them.
  thread_local char line[4106];
  memcpy(line, text, static_cast<size_t>(n));
  // Builds the same line end as the tail above, but in the copy: a CR is overwritten, while an LF
  // moves one place on to make room for the blank.
  if (n > 0 && line[n - 1] == '\r') {
    line[n - 1] = ' ';
  } else if (n > 0 && line[n - 1] == '\n') {
    line[n - 1] = ' ';
    line[n++] = '\n';
  } else {
    line[n++] = ' ';
  }
  if (addLineEnd) line[n++] = '\n';
  line[n] = '\0';

  if (loadTarget.store) {
    rc = loadTarget.store->addLine(line, 1);
  } else if (loadTarget.block) {
    rc = loadTarget.block->addText(line, 1, -1);
  } else {
    logError(0, "missing load target");
    return 19;
  }
  loadShowBuffer.append(text, length > 4096 ? 4096 : length);
  pumpWhenDue();
  return rc;
}

namespace {

void *makeBlock(char *text, int64_t length, int64_t capacity, const char *prefix,
                uint8_t *stamped) {
  return makeClosedBlock(text, length, capacity, prefix, stamped);
}

void freeBlock(void *block) { delete static_cast<TextBlock *>(block); }

// The indent of the line the sink would have got: the stored line holds a blank more at its end,
// which counts only for a line of blanks.
int32_t sentIndent(const char *line) {
  // Three blanks and then the end count as 2, as one of them was added on storing. The cap of 60
  // matches TabSizeDetector::feed and keeps the value within what feedIndent takes.
  int32_t n = 0;
  while (line[n] == ' ') n++;
  if (line[n] == 0 && n > 0) n--;
  return n < 60 ? n : 60;
}

}  // namespace

// Must run before a load starts. onSnapLine is installed twice, for plain lines and for the lines
// of a prepared file whose block was not accepted.
void useLoadSinks() {
  snapLineSink = onSnapLine;
  preparedBlockHook = makeBlock;
  preparedFreeHook = freeBlock;
  preparedSink = onPreparedText;
  preparedSinkLines = onSnapLine;
}

// Takes over a whole block instead of its lines. The result -1 means not taken, so the file has to
// come line by line; 9 means that the store refused the block, and 19 stops the load.
int onPreparedText(PreparedText *prepared) {
  if (userBreak) return 19;
  TextStore *store = loadTarget.store;
  if (!store || !prepared->block) return -1;
  // The header line is the first line the sink sees of this file.
  if (loadState != LOAD_PASS) {
    // This happens before the checks that may return -1. The header is then in place and the state
    // is PASS, so lines sent afterwards do not write it again.
    if (loadState == LOAD_FRESH) writeDefaultHeader();
    loadState = LOAD_PASS;
  }
  // The block goes in unchanged, so it fits only a store with the same prefix and without coloured
  // text or same-line prefixes.
  if (store->colourText || store->sameLinePrefix || store->prefixText() != prepared->prefix)
    return -1;
  // A full table is left to the lines, which say and count it as they always did.
  if (store->blockCapacity < store->blocksUsed + kBlockReserve) return -1;
  TextBlock *block = static_cast<TextBlock *>(prepared->block);
  if (store->adoptBlock(block)) return 9;
  // From here the store owns the block. Clearing the pointer keeps the loader from freeing it; on
  // the returns above it stays with prepared.
  prepared->block = nullptr;
  if (!prepared->stamped) block->stampFromFile();
  // What the sink does line by line: the indent statistics and the text flowing past.
  for (int32_t j = 0; j < block->lineCount; j++) {
    const bool tabs = !fixedTabSize && tabSizeDetector.lineCount() <= 1000000;
    const bool show = loadShowBuffer.fill < LoadShowBuffer::kSize;
    // Once neither the indent statistics nor the show buffer wants more text, the remaining lines
    // need no visit.
    if (!tabs && !show) break;
    const char *line = j == 0 ? prepared->header : block->lines[j];
    if (tabs) tabSizeDetector.feedIndent(sentIndent(line));
    if (show) loadShowBuffer.append(line, -1);
  }
  return 0;
}

// Taken before an archive is read and given to dropLoadTargetSince if the archive turns out
// damaged. Without a store it is -1, which that function ignores.
int64_t markLoadTarget() { return loadTarget.store ? loadTarget.store->blockCount() : -1; }

// Takes out the blocks added since the mark: with mark 40 and 43 blocks, those from 40 on go. A
// mark above the present count no longer fits the store, so nothing is dropped.
void dropLoadTargetSince(int64_t mark, const char *archiveName) {
  TextStore *store = loadTarget.store;
  if (!store || mark < 0 || mark > store->blockCount()) return;
  int32_t dropped = store->dropBlocksFrom(static_cast<int32_t>(mark));
  logError(0, "damaged archive dropped from the load, %ld files taken out: %s",
           static_cast<long>(dropped), archiveName ? archiveName : "");
}

int onLoadFile(const char *fileName, int64_t *outLines, int64_t *outBytes) {
  if (userBreak) return 19;
  if (loadState != LOAD_PASS) {
    // Set first, because writeDefaultHeader passes through onSnapLine, which would otherwise
    // handle the header under the old state.
    loadState = LOAD_PASS;
    writeDefaultHeader();
  }
  int rc;
  if (loadTarget.store) {
    rc = loadTarget.store->newBlockForFile(fileName, outLines, outBytes);
  } else if (loadTarget.block) {
    rc = loadTarget.block->loadFile(fileName);
    if (outLines) *outLines = loadTarget.block->lineCount;
    if (outBytes) *outBytes = loadTarget.block->length;
  } else {
    logError(0, "missing load target");
    return 19;
  }
  pumpWhenDue();
  return rc;
}

// Only turns figures into rows and touches no view; onLoadProgress copies them to the screen. r is
// the next screen row, and w is the number of rows over which folder names may spread.
void buildProgressRows(const ProgressFigures &f, ProgressRows *out) {
  out->rows.clear();
  out->folderWritten = false;
  out->folderText.clear();
  int32_t r = f.middleRow / 2;
  int32_t w = f.middleRow - 4;

  std::string text;
  if (f.lines == 0)
    text = format("          loading %lu files, %lu mb.", static_cast<unsigned long>(f.files),
                  static_cast<unsigned long>(f.megabytes));
  else if (f.skipped > 0)
    text = format("          loading %lu files, %lu lines, %lu mb.     %ld binary files skipped (%s).",
                  static_cast<unsigned long>(f.filesShown), static_cast<unsigned long>(f.lines),
                  static_cast<unsigned long>(f.megabytes), static_cast<long>(f.skipped),
                  f.skippedExtensions ? f.skippedExtensions : "");
  else
    text = format("          loading %lu files, %lu lines, %lu mb.",
                  static_cast<unsigned long>(f.filesShown), static_cast<unsigned long>(f.lines),
                  static_cast<unsigned long>(f.megabytes));
  std::string attrs(120, '2');
  size_t dot = text.find('.');
  // Six places after the first dot, behind five blanks, the count of skipped files begins, and 50
  // characters from there get another attribute. With the dot at 80 the stretch runs from 86 to
  // 135, so the 120 attributes grow to 136.
  if (dot != std::string::npos && dot + 6 >= 1 && dot + 6 <= 4005) {
    size_t at = dot + 6;
    if (attrs.size() < at + 50) attrs.resize(at + 50, '2');
    attrs.replace(at, 50, 50, 'g');
  }
  addRow(out, r, text, attrs);

  if (f.showSpeed) {
    // The rows are reserved even when no new speed is due, so the lines below do not jump and the
    // old speed text stays visible.
    r += 2;
    if (f.speedDue) {
      double km = 0, kmh = 0, miles = 0, mph = 0, mach = 0;
      textSpeed(f.lines, f.elapsedMs, &km, &kmh, &miles, &mph, &mach);
      int seconds = static_cast<int>(f.elapsedMs / 1000);
      if (mach >= 1)
        text = f.miles ? format("          %.1f miles, %d seconds, mach %.1f", miles, seconds, mach)
                       : format("          %.1f km, %d seconds, mach %.1f", km, seconds, mach);
      else
        text = f.miles ? format("          %.1f miles, %d seconds, %.0f mph", miles, seconds, mph)
                       : format("          %.1f km, %d seconds, %.0f kmh", km, seconds, kmh);
      addRow(out, r, text, std::string(200, 'g'));
    }
  }

  r += 1;
  // The first 24 attributes cover the ten blanks and the label up to its colon, the rest covers
  // the value.
  const std::string filterAttrs = std::string(24, 'g') + std::string(200, '8');
  bool filterRow = false;
  if (f.rootPath) {
    r += 1;
    addRow(out, r, format("          root   folder: %.200s", f.rootPath), filterAttrs);
    filterRow = true;
  }
  if (f.fileFilter) {
    r += 1;
    addRow(out, r, format("          file   filter: %.200s", f.fileFilter), filterAttrs);
    w -= 1;
    filterRow = true;
  }
  if (f.dirFilter) {
    r += 1;
    addRow(out, r, format("          subdir filter: %.200s", f.dirFilter), filterAttrs);
    w -= 1;
    filterRow = true;
  }
  if (filterRow) r += 1;
  r += 1;
  // The caller wraps loadFolderRow at this width. A middleRow of 40 gives 36, and the two filter
  // rows bring it down to 34.
  out->width = w;

  if (f.fileName && w > 0) {
    int32_t m = 100;
    if (f.charWidth > 0 && f.frameWidth > 500) {
      // A frame 1600 wide with characters of 8 leaves 170 characters for the name. One of 600
      // would leave 45, so the minimum of 80 applies.
      m = f.frameWidth / f.charWidth - 30;
      if (m < 80) m = 80;
    }
    const char *name = f.fileName;
    const char *dots = "";
    size_t length = strlen(name);
    if (length > static_cast<size_t>(m)) {
      // Keeps the end of a long name: with m at 100 and 130 characters the tail starts at 33,
      // leaving three places for the dots. It then moves on to the next backslash, if there is
      // one, so that no folder name is shown cut.
      const char *tail = name + length - (m - 3);
      const char *backslash = strchr(tail, '\\');
      name = backslash ? backslash : tail;
      dots = "...";
    }
    text = format("          %s%.*s", dots, m, name);
    // A file open for less than a second shows just its folder; a slow one appears by name. The
    // limit of 16 keeps short paths whole: in "C:\a.txt" the backslash is at 12 after the ten
    // blanks.
    if (f.openedMs < 1000) {
      size_t separator = text.find_last_of("/\\");
      if (separator != std::string::npos && separator >= 16) text.resize(separator);
    }
    // Compared with the text painted last, so many files from one folder take up a single row.
    if (text.compare(0, 1000, f.lastFolder ? f.lastFolder : "") != 0) {
      addRow(out, r + f.folderRow, text, std::string(790, 'g'));
      out->folderWritten = true;
      out->folderText = text.substr(0, 1000);
    }
  }
}

// Returns 0 to go on and 19 to stop. The counters are stored before the early returns, so they are
// right for a single reload and after a break too.
int onLoadProgress(Coi *coi, int32_t files, int64_t lines, int32_t megabytes, int32_t skipped,
                   const char *skippedExtensions) {
  loadedFiles = files;
  loadedLines = lines;
  if (singleReload) return 0;
  if (userBreak) return 19;

  int32_t shownFiles = files;
  // Lines may arrive before any file is counted. After 10000 of them the number of blocks in the
  // store serves as the file count.
  if (files == 0 && loadTarget.store && lines > 10000) shownFiles = loadTarget.store->blockCount();

  TextView *view = busyView ? busyView.load() : firstView();
  if (view && progressInterval.isDue()) {
    ProgressFigures f;
    f.files = files;
    f.filesShown = shownFiles;
    f.lines = lines;
    f.megabytes = megabytes;
    f.skipped = skipped;
    f.skippedExtensions = skippedExtensions;
    f.middleRow = viewMiddleRow(view);
    f.showSpeed = (settingsStore.getFlag(SET_SHOWSPEED) != 0);
    f.miles = (settingsStore.getFlag(SET_SHOWMILES) != 0);
    f.elapsedMs = currentTick() - loadStartTick;
    int64_t second = f.elapsedMs / 1000;
    // The speed is due once for a new whole second, although the rows are painted more often.
    if (second != lastSpeedSecond) {
      f.speedDue = true;
      lastSpeedSecond = second;
    }
    // The figures hold bare pointers into these strings, so the strings must outlive the call of
    // buildProgressRows.
    std::string root, fileFilter, dirFilter;
    if (fileSet.rootCount() > 1) {
      root = fileSet.RootDirs.getStringAt(0, 0);
      f.rootPath = root.c_str();
    }
    const char *masks = fileSet.layerMaskText(3);
    // An empty mask or a plain "*" excludes nothing and gets no row.
    if (masks && masks[0] && strcmp(masks, "*") != 0) {
      fileFilter = masks;
      f.fileFilter = fileFilter.c_str();
    }
    masks = fileSet.layerMaskText(2);
    if (masks && masks[0] && strcmp(masks, "*") != 0) {
      dirFilter = masks;
      f.dirFilter = dirFilter.c_str();
    }
    if (coi) {
      f.fileName = coi->name();
      f.openedMs = coi->openElapsedMs();
    }
    f.charWidth = viewCharWidth(view);
    f.frameWidth = frameWidth();
    f.folderRow = loadFolderRow;
    f.lastFolder = lastFolderText;
    ProgressRows rows;
    buildProgressRows(f, &rows);
    for (const ProgressRow &row : rows.rows) {
      viewSetRowText(view, row.row, row.text.c_str());
      viewSetRowAttrs(view, row.row, row.attrs.c_str());
    }
    if (rows.folderWritten) {
      snprintf(lastFolderText, sizeof lastFolderText, "%.1000s", rows.folderText.c_str());
      // The next folder goes one row lower and starts again at the top when the rows are used up:
      // with a width of 34, row 33 is followed by 0.
      if (rows.width > 0) loadFolderRow = (loadFolderRow + 1) % rows.width;
    }
    if (!isLoadingBusy()) viewRedraw(view);
  }
  // Outside the interval test, so input is handled even when no painting is due. It may set
  // userBreak, which the next call then sees.
  processPendingMessages();
  return askLoadLimit(megabytes);
}

// Asks at most once after a YES. A NO ends the load through userBreak, which makes the sinks
// return 19 from then on.
int askLoadLimit(int32_t megabytes) {
  int32_t limit = configFile.maxLoad;
  if (loadLimitConfirmed || megabytes < limit) return 0;
  char text[600];
  snprintf(text, sizeof text,
           "file tree load limit of %ld mbytes reached.\n\nclick YES to continue, or NO to stop "
           "loading.\n\nto change the load limit permanently,\nset configuration file entry "
           "\"maxload\".\n\ndo you want to continue loading?",
           static_cast<long>(limit));
  if (showMessageBox(text, "LOAD LIMIT REACHED", BOX_YESNO) == ANSWER_YES) {
    loadLimitConfirmed = 1;
    return 0;
  }
  // The time is taken before the stop flag is set, because reportLoadSummary uses it once it sees
  // the flag.
  loadStopTick = currentTick();
  loadLimitStop = 1;
  userBreak = 1;
  return 19;
}

void reportLoadSummary() {
  // After a stop at the limit the time ends with the user's answer, so the winding down afterwards
  // is not counted.
  int64_t elapsed = loadLimitStop && loadStopTick ? loadStopTick - loadStartTick
                                                  : currentTick() - loadStartTick;
  char number[32];
  snprintf(number, sizeof number, "%lld", static_cast<long long>(elapsed));
  logMessage("loaded %lu files, %lu lines, %s msec.", static_cast<unsigned long>(loadedFiles),
             static_cast<unsigned long>(loadedLines), number);
  if ((settingsStore.getFlag(SET_SHOWSPEED) != 0)) {
    double km = 0, kmh = 0, miles = 0, mph = 0, mach = 0;
    textSpeed(loadedLines, elapsed, &km, &kmh, &miles, &mph, &mach);
    if ((settingsStore.getFlag(SET_SHOWMILES) != 0))
      logMessage("%.1f miles, %.0f mph, mach %.1f", miles, mph, mach);
    else
      logMessage("%.1f km, %.0f kmh, mach %.1f", km, kmh, mach);
  }
  // The line before gives the figures of this load; these come from mainText and include what it
  // held already.
  logMessage("total %lu files, %lu lines, %lu mb.", static_cast<unsigned long>(mainText.fileCount()),
             static_cast<unsigned long>(mainText.textLineCount()),
             static_cast<unsigned long>(mainText.totalMegabytes()));
  reportLoadOmissions();
  // The notes below appear with the first summary only; resetLoadStats does not set the flag
  // again.
  if (!summaryFirst) return;
  summaryFirst = 0;
  if (archiveExtractMs > 0)
    logMessage("[silent] zip entry load time %ld msec", static_cast<long>(archiveExtractMs));
  if (!configFile.fastLoad && tabSizeDetector.lineCount() > 0) {
    snprintf(number, sizeof number, "%lld", static_cast<long long>(tabSizeDetector.lineCount() + 1));
    logMessage("[silent] indent scan over %s lines:", number);
    logMessage("[silent] 3=%ld 4=%ld 5=%ld 8=%ld", static_cast<long>(tabSizeDetector.counts[3]),
               static_cast<long>(tabSizeDetector.counts[4]),
               static_cast<long>(tabSizeDetector.counts[5]),
               static_cast<long>(tabSizeDetector.counts[8]));
  }
}

void reportLoadOmissions() {
  // What the load left out, one line a kind; the warnings of each file went to the log before.
  if (int32_t n = loadOmissions.archives)
    logMessage("![note] %ld archives not opened: give -arc, or set loadzips, to load their files",
               static_cast<long>(n));
  if (int32_t n = loadOmissions.folders)
    logMessage("![note] %ld folders could not be read", static_cast<long>(n));
  if (int32_t n = loadOmissions.names)
    logMessage("![note] %ld files not loaded: their names hold %s", static_cast<long>(n),
               loadOmissions.nameReason ? loadOmissions.nameReason : "characters that cannot be used");
  if (int32_t n = loadOmissions.vanished)
    logMessage("![note] %ld files were deleted while the load ran", static_cast<long>(n));
}

// Run this before a load, as the elapsed times count from here. The show buffer gets the same
// start tick, so both clocks agree.
void resetLoadStats(int32_t mode) {
  loadedFiles = 0;
  loadedLines = 0;
  loadFolderRow = 0;
  loadLimitStop = 0;
  loadedBytes = 0;
  preparedFiles = 0;
  loadCounter = 0;
  lastFolderText[0] = '\0';
  loadStartTick = currentTick();
  loadStopTick = 0;
  lastSpeedSecond = 0;
  resetScanCounter();
  resetTransferStats();
  loadOmissions.reset();
  localBytesRead = 0;
  loadShowBuffer.mode = mode;
  loadShowBuffer.startTick = loadStartTick;
}

// The values are milliseconds. Progress has the shortest interval, so its figures move more often
// than the full repaints.
void armLoadTimers() {
  progressInterval.setInterval(100);
  repaintInterval.setInterval(250);
  pumpInterval.setInterval(500);
  outputInterval.setInterval(500);
}

int32_t nextLoadNumber() { return ++loadCounter; }

LoadShowBuffer::LoadShowBuffer() {
  // Blanks everywhere let slice hand out a stretch that has not been filled yet.
  memset(text, ' ', sizeof text);
  startTick = currentTick();
}

// skip counts calls, not characters, so whole lines are passed over. A run of CR, LF and TAB
// becomes one blank and other control characters vanish: "a\r\n\tb" is kept as "a b".
void LoadShowBuffer::append(const char *add, int32_t length) {
  if (fill >= kSize) return;
  if (skip > 0) {
    skip--;
    return;
  }
  if (!add) return;
  if (length < 0) length = static_cast<int32_t>(strlen(add));
  bool inBreak = false;
  for (int32_t i = 0; i < length && fill < kSize - 1; i++) {
    unsigned char c = static_cast<unsigned char>(add[i]);
    if (c == '\n' || c == '\r' || c == '\t') {
      if (!inBreak) text[fill++] = ' ';
      inBreak = true;
      continue;
    }
    inBreak = false;
    if (c >= ' ' && c != 127) text[fill++] = static_cast<char>(c);
  }
}

int64_t LoadShowBuffer::elapsed() const { return currentTick() - startTick; }

// Cuts the text into stretches of the given width: width 80 and n 2 give characters 160 to 239. If
// the stretch does not fit, *width becomes 0, so callers must read the width again before using
// the pointer.
const char *LoadShowBuffer::slice(int32_t n, int32_t *width) const {
  if (*width < 0 || n < 0 ||
      static_cast<int64_t>(*width) + static_cast<int64_t>(n) * *width > kSize) {
    *width = 0;
    return text;
  }
  return text + static_cast<int64_t>(n) * *width;
}

void TabSizeDetector::feed(const char *line) {
  if (scanned > 1000000) return;
  int32_t n = 0;
  while (n < 60 && line[n] == ' ') n++;
  feedIndent(n);
}

// Expects 0 to 60, since n indexes the histogram directly. An indent of 12 counts for 3, 4 and 6;
// after a further one of 4, the count of 4 is 2 and it takes the lead. On a tie the earlier leader
// stays.
void TabSizeDetector::feedIndent(int32_t n) {
  if (scanned > 1000000) return;
  scanned++;
  histogram[n]++;
  // Zero is divisible by every width and would vote for all of them, so it goes into the histogram
  // only.
  if (n == 0) return;
  for (int32_t d = 3; d <= 8; d++) {
    if (n % d) continue;
    if (++counts[d] > bestCount) {
      best = d;
      bestCount = counts[d];
    }
  }
}

int32_t TabSizeDetector::result() const {
  switch (best) {
    case 2: case 3: case 4: case 5: case 6: case 8:
      return best;
    // A width of 7 can win the count but is not offered, so it gives 3, as do other values outside
    // the list.
    default:
      return 3;
  }
}

bool isNetUrl(const char *name) {
  return name && (strncmp(name, "http://", 7) == 0 || strncmp(name, "ftp://", 6) == 0);
}

void describeFileSetLine(int kind, const char *text) {
  switch (kind) {
    case 0:
      logMessage("%s", text);
      break;
    case 1: case 3: case 5:
      logMessage("![blue] %s", text);
      break;
    case 2: case 4: case 6:
      logMessage("![note] %s", text);
      break;
    default:
      break;
  }
}

// Gives each line the type of the file it belongs to and returns the number of file headers.
// families needs room for count entries; lines before the first header get 0.
int32_t classifyLines(const char *const *lines, uint8_t *families, int32_t count, char *prefixOut,
                      int32_t prefixSize, uint8_t *prefixMode, uint8_t *sameLine) {
  char prefix[kPrefixSize];
  uint8_t mode = 0, same = 0;
  int32_t prefixLength = 0;
  // The first line must be the snapshot header, as it defines the prefix. Without a prefix no file
  // header is recognised and all families stay 0.
  if (count > 0) prefixLength = parseSnapshotHeader(lines[0], prefix, &mode, &same);
  else prefix[0] = '\0';
  if (prefixOut && prefixSize > 0) snprintf(prefixOut, static_cast<size_t>(prefixSize), "%s", prefix);
  if (prefixMode) *prefixMode = mode;
  if (sameLine) *sameLine = same;
  int32_t headers = 0;
  uint8_t family = 0;
  for (int32_t j = 0; j < count; j++) {
    const char *line = lines[j];
    if (prefixLength > 0 && strncmp(line, prefix, static_cast<size_t>(prefixLength)) == 0) {
      headers++;
      const char *name = same ? line + prefixLength : j + 1 < count ? lines[j + 1] : "";
      const char *firstContent = same ? (j + 1 < count ? lines[j + 1] : nullptr)
                                      : (j + 2 < count ? lines[j + 2] : nullptr);
      // Stored lines carry an added blank at their end, which would otherwise become part of the
      // file extension.
      std::string trimmed(name);
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      family = detectFileType(trimmed.c_str(), firstContent);
    }
    families[j] = family;
  }
  return headers;
}

// Negative results tell the failures apart: -1 when the file does not open, -2 when seeking to its
// end fails, and -3 when no size can be read.
int64_t fileSizeByOpen(const char *fileName) {
  FILE *file = fsOpen(fileName, "rb");
  if (!file) return -1;
  int64_t size = -2;
  if (fseek(file, 0, SEEK_END) == 0) {
    size = fsSizeBySeek(file);
    if (size < 0) size = -3;
  }
  fclose(file);
  return size;
}
