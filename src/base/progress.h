#pragma once
#include <atomic>
#include <cstdint>

#include "base/printf_format.h"

// The console progress line of the file-tool layer: an action, an object and an info column,
// redrawn in place at most every 500 ms. It draws only on a console (consolePresent), never in
// quiet mode or with -noprog; the texts are kept up all the same.
class ProgressLine {
 public:
  static constexpr int kTextSize = 191;  // action, object and info: 190 characters each

  int32_t lineWidth = 0;
  int32_t objectWidth = 0;
  int32_t actionWidth = 0;
  int32_t printedChars = 0;  // on the current console line
  int64_t lastDrawTick = 0;
  uint8_t fixedInfo = 0;  // 1: the info is always shown
  int32_t infoWidth = 0;
  int32_t drawCount = 0;
  char action[kTextSize] = {};
  char object[kTextSize] = {};
  char info[kTextSize] = {};
  char lineBuffer[401] = {};
  char messageBuffer[391] = {};
  char percent[20] = {};

  ProgressLine();
  void setWidth(int columns);
  void setActionWidth(int width);
  void fitActionWidth();
  void splitEvenly();
  // Flags: 1 empties the percent text, 2 keeps the info when none is given, 4 does not draw,
  // 0x10 restarts the drawing timer. An info "00" shows "... " as the percent.
  void setStatus(const char *actionText, const char *objectText, const char *infoText,
                 int flags);
  void setStatusWithProgress(const char *actionText, const char *objectText, int64_t maximum,
                             int64_t current, const char *unit);
  // The percent of current in maximum; the unit is not shown.
  void setProgress(int64_t maximum, int64_t current, const char *unit);
  void setInfo(const char *format, ...) ZMT_PRINTF(2, 3);
  void printIfDue();
  void drawNow();
  void setStatusAndDraw(const char *actionText, const char *objectText, const char *infoText,
                        int flags);
  // Flags: 2 puts the object on a line of its own, 4 draws without the percent.
  void finish(int flags);
  void clear();
  void clearAndPrint(const char *format, ...) ZMT_PRINTF(2, 3);
  void eraseLine();
  void draw();

 private:
  bool canDraw() const;
};
extern ProgressLine progressLine;

// The count of loaded and skipped files that loaders update and views display. Redraws are due
// at 1, 3, 6, 10, 15 ... files, and otherwise once a second; the clock is read on every
// eleventh call at most.
class ScanCounter {
 public:
  std::atomic<int32_t> loaded{0};
  std::atomic<int32_t> skipped{0};
  int64_t tickLastRead = 0;
  int32_t fileStep = 1;
  int32_t fileCountAtRedraw = 0;
  int32_t skipStep = 1;
  int32_t skipCountAtRedraw = 0;
  int64_t redrawTick = 0;
  int32_t countdown = 10;
  // Three slots of 5 characters for the extensions of skipped files; the last byte ends them.
  char extensions[15] = "              ";
  int32_t lastSlot = 2;

  void reset();
  bool countFile();
  bool countSkipped(const char *name);
  bool redrawDue();
  void markRedraw();
  int32_t fileCount() const { return loaded; }
  int32_t skipCount() const { return skipped; }
  const char *skippedExtensions() const { return extensions; }
};
extern ScanCounter scanCounter;

// Also clears snapLineCount of the live settings; the viewer calls it before each load.
void resetScanCounter();
bool scanRedrawDue();

// Transfer statistics of network reads, shown in the viewer's status line.
class TransferStats {
 public:
  char name[201] = {};
  std::atomic<int64_t> startTick{0};  // 0 while not running
  std::atomic<int64_t> bytes{0};
  std::atomic<int64_t> expected{0};

  // A new activity (null: none) starting now; bytes and expected total stay.
  void restart(const char *activity);
};
extern TransferStats transferStats;

// Restarts the transfer statistics under an activity name for the scope's work.
class TransferScope {
 public:
  explicit TransferScope(const char *activity) { transferStats.restart(activity); }
  TransferScope(const TransferScope &) = delete;
  TransferScope &operator=(const TransferScope &) = delete;
};

void addTransferBytes(int64_t count);
void setTransferSize(int64_t total);
// The activity's name, or null when none is named; the three values are 0 while it has no
// start tick.
const char *getTransferStatus(int64_t *elapsedMs, int64_t *bytesDone, int64_t *expectedTotal);
void resetTransferStats();
void clearTransferTotals();

// The console width found by consoleSetup (0: none), and whether ZMT_CONFIG fixed it.
extern int32_t consoleWidth;
extern uint8_t consoleWidthFixed;
// The usable output width.
int consoleColumns();
// The same for a desktop of the given width in pixels (-1: unknown).
int consoleColumnsForDesktop(int desktopPixels);

// The per-file transfer record of the file commands: the progress of one file on one console
// line, with the name cut to a shown width.
struct finfo {
  uint8_t flag = 0;
  char *name = nullptr;
  int32_t nameLength = 0;
  int32_t width = 0;
  int64_t startTick = 0;
  int64_t nextTick = 0;
  int64_t total = 0;

  finfo() = default;
  explicit finfo(uint8_t flagValue) : flag(flagValue) {}
  ~finfo();
  finfo(const finfo &) = delete;
  finfo &operator=(const finfo &) = delete;

  // Copies the name ("out of memory: finfo\n" and 9 when that fails); the next update is due a
  // second from now. 0.
  int start(const char *fileName, int shownWidth, int64_t totalBytes);
  // True once the next update is due; the one after is then a second later.
  bool timeToUpdate();
  // "..." when the name is longer than the width.
  const char *cutMark() const;
  // The last width characters of the name ("" without one).
  const char *shownName() const;
  // Prints that many blanks and a carriage return.
  void clearLine(int count) const;

  bool hasTotal() const { return total >= 0; }
  int64_t percent(int64_t amount) const { return total == 0 ? 100 : amount * 100 / total; }
};
