#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class Coi;
struct PreparedText;
class TextBlock;
class TextStore;

// Where the lines of a load go: a whole store, or one block during a single-file reload. Exactly
// one of the two is set while a load runs; both are null otherwise.
struct LoadTarget {
  TextBlock *block = nullptr;
  TextStore *store = nullptr;
  int64_t targetStartTick = 0;
};
extern LoadTarget loadTarget;

// The header state of the line sink: 1 a fresh load (the text must begin with a document
// header), 2 append (an incoming document header is dropped), 3 after a dropped header (lines
// without a printable character are dropped), 0 everything passes.
enum : int32_t { LOAD_PASS = 0, LOAD_FRESH = 1, LOAD_APPEND = 2, LOAD_AFTER_HEADER = 3 };
extern std::atomic<int32_t> loadState;

// The load statistics. The loading thread writes them, the painter reads them.
extern std::atomic<int32_t> loadedFiles;
extern std::atomic<int64_t> loadedLines;
// The row of the folder display that the next folder text goes to.
extern int32_t loadFolderRow;
// The load stopped at the load-limit question.
extern std::atomic<uint8_t> loadLimitStop;
// Once the user let a load pass the limit, the question is not asked again in this run.
extern std::atomic<uint8_t> loadLimitConfirmed;
extern int64_t loadStartTick;
// 0 unless the user stopped at the load-limit question.
extern std::atomic<int64_t> loadStopTick;
extern int32_t loadCounter;
// A single-file reload runs: no progress display.
extern std::atomic<uint8_t> singleReload;
// The diagnostic lines of the summary are written once per run.
extern uint8_t summaryFirst;
// The last folder text shown by the progress rows.
extern char lastFolderText[1010];

// The text flowing past while loading, painted faintly behind the progress rows.
class LoadShowBuffer {
 public:
  static constexpr int32_t kSize = 100000;
  LoadShowBuffer();
  // Appends the printable characters (length -1: the whole text); a run of LF, CR and TAB
  // becomes one blank.
  void append(const char *text, int32_t length);
  int64_t elapsed() const;
  // The start of the n-th slice of the width; when it would pass the end the width becomes 0
  // and the buffer start is given.
  const char *slice(int32_t n, int32_t *width) const;

  char text[kSize];
  int32_t fill = 0;
  // That many following appends are ignored (set by the painter).
  int32_t skip = 0;
  int32_t mode = 0;
  int64_t startTick = 0;
};
extern LoadShowBuffer loadShowBuffer;

// Indentation statistics of the loaded lines that choose the default TAB size.
class TabSizeDetector {
 public:
  void feed(const char *line);
  // The same for a line of that many leading blanks (at most 60 count).
  void feedIndent(int32_t blanks);
  // The best divisor of the indents when it is 3, 4, 5, 6 or 8; else 3.
  int32_t result() const;
  int64_t lineCount() const { return scanned; }

  int32_t histogram[100] = {};
  // Indexed by the divisor, 3 to 8.
  int32_t counts[10] = {};
  int32_t best = 0;
  int32_t bestCount = 0;
  int64_t scanned = 0;
};
extern TabSizeDetector tabSizeDetector;

// The file layer's hooks.
int onSnapLine(const char *text, int length, int addLineEnd);
// A file's block made on a helper (PreparedText): taken into the target store as its lines would
// have been, or -1 when the target cannot take it so (no store, another text format).
int onPreparedText(PreparedText *prepared);
// Installs the line sink and, for a load into a store, the whole-file way beside it.
void useLoadSinks();
int onLoadFile(const char *fileName, int64_t *outLines, int64_t *outBytes);
int onLoadProgress(Coi *coi, int32_t files, int64_t lines, int32_t megabytes, int32_t skipped,
                   const char *skippedExtensions);
// Around an archive whose entries load while it is read: the target store's block count, -1
// without one; and the taking back of every block behind that mark when the archive is damaged,
// with a message that names it.
int64_t markLoadTarget();
void dropLoadTargetSince(int64_t mark, const char *archiveName);

// 0 to go on, 19 to stop; asks once when the load reaches the configured limit.
int askLoadLimit(int32_t megabytes);
void reportLoadSummary();
// The lines of reportLoadSummary that count what the load left out, by kind.
void reportLoadOmissions();
void resetLoadStats(int32_t mode);
void armLoadTimers();
int32_t nextLoadNumber();

// What the progress rows are made of.
struct ProgressFigures {
  int32_t files = 0;
  // The file count shown beside the lines.
  int32_t filesShown = 0;
  int64_t lines = 0;
  int32_t megabytes = 0;
  int32_t skipped = 0;
  const char *skippedExtensions = "";
  int32_t middleRow = 0;
  bool showSpeed = false;
  // The whole seconds changed since the speed row was last written.
  bool speedDue = false;
  bool miles = false;
  int64_t elapsedMs = 0;
  // Null when not shown: the first root with more than one root, the file and the folder
  // filter when they are other than empty or "*".
  const char *rootPath = nullptr;
  const char *fileFilter = nullptr;
  const char *dirFilter = nullptr;
  // The current file, null when none.
  const char *fileName = nullptr;
  int64_t openedMs = 0;
  int32_t charWidth = 0;
  int32_t frameWidth = 0;
  int32_t folderRow = 0;
  const char *lastFolder = "";
};
struct ProgressRow {
  int32_t row;
  std::string text;
  std::string attrs;
};
struct ProgressRows {
  std::vector<ProgressRow> rows;
  // The rows left for the rotating folder display.
  int32_t width = 0;
  // The folder row was written with this text.
  bool folderWritten = false;
  std::string folderText;
};
void buildProgressRows(const ProgressFigures &figures, ProgressRows *out);

// Whether the name begins with "http://" or "ftp://".
bool isNetUrl(const char *name);
// The callback for FileSet::describe when the start-up lists the file set.
void describeFileSetLine(int kind, const char *text);
// The document header from the first line, as the store reads it, then the syntax family of
// the file section of every line; lines before the first file header get 0. Returns the number
// of file header lines.
int32_t classifyLines(const char *const *lines, uint8_t *families, int32_t count, char *prefix,
                      int32_t prefixSize, uint8_t *prefixMode, uint8_t *sameLine);
// The size by opening the file and seeking to its end; -1 cannot be opened, -2 the seek failed,
// -3 the position cannot be read.
int64_t fileSizeByOpen(const char *fileName);
