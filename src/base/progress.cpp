/*
 * Keeps one status line on standard output and redraws it in place by ending it with a carriage
 * return. Callers store action, object, info and percent texts; setStatus and setProgress then
 * draw if 500 ms have passed, while drawNow and finish do not wait. printedChars remembers how
 * many cells are in use, so that later output can blank them. The other parts decide when a file
 * scan is due for a redraw, total the transferred bytes, work out the usable console columns and
 * time the updates for a single file.
 */
#include "base/progress.h"

#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/console.h"
#include "base/messages.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"

ProgressLine progressLine;
ScanCounter scanCounter;
TransferStats transferStats;
int32_t consoleWidth = 0;
uint8_t consoleWidthFixed = 0;

// ---- ProgressLine

ProgressLine::ProgressLine() {
  setWidth(80);
  lastDrawTick = currentTick();
  fixedInfo = 1;
}

// 80 columns give a line of 77 and an object part of 57.
void ProgressLine::setWidth(int columns) {
  lineWidth = columns - 3;
  objectWidth = columns - 23;
}

void ProgressLine::setActionWidth(int width) {
  actionWidth = width;
  // On a line of 77, an action width of 20 leaves 47 for the object. From 37 on the object keeps
  // its old width instead of shrinking further.
  if (width + 40 < lineWidth) objectWidth = lineWidth - width - 10;
}

// The width grows but does not shrink back, so the columns do not jump between short and long
// actions.
void ProgressLine::fitActionWidth() {
  int len = static_cast<int>(strlen(action));
  if (len > actionWidth) setActionWidth(len);
}

// A line of 77 gives 33 each to action and info and 34 to the object. Clearing fixedInfo lets draw
// hand the info part to a long object.
void ProgressLine::splitEvenly() {
  actionWidth = infoWidth = (lineWidth - 10) / 2;
  objectWidth = lineWidth - actionWidth - 10;
  fixedInfo = 0;
}

// Flag 1 drops the percent text, 2 keeps the old info when none is given, 4 stores without drawing
// and 0x10 restarts the 500 ms wait. The info "00" shows "... " in place of a percentage.
void ProgressLine::setStatus(const char *actionText, const char *objectText,
                             const char *infoText, int flags) {
  copyBounded(action, actionText, sizeof action);
  copyBounded(object, objectText, sizeof object);
  if (flags & 1) percent[0] = '\0';
  if (infoText && strcmp(infoText, "00") == 0) {
    copyBounded(percent, "... ", sizeof percent);
    info[0] = '\0';
  } else if (infoText) {
    copyBounded(info, infoText, sizeof info);
  } else if (!(flags & 2)) {
    info[0] = '\0';
  }
  fitActionWidth();
  if (flags & 0x10) lastDrawTick = currentTick();
  if (!(flags & 4)) printIfDue();
}

void ProgressLine::setStatusWithProgress(const char *actionText, const char *objectText,
                                         int64_t maximum, int64_t current, const char *unit) {
  copyBounded(action, actionText, sizeof action);
  copyBounded(object, objectText, sizeof object);
  info[0] = '\0';
  setProgress(maximum, current, unit);
}

void ProgressLine::setProgress(int64_t maximum, int64_t current, const char *) {
  // Avoids a division by zero when the total is unknown.
  if (maximum <= 0) maximum = 1;
  int64_t perc = current * 100 / maximum;
  // 50 of 200 shows as "25% " and 5 of 100 as "05% "; below one percent the text is "... ".
  if (perc >= 1 && perc <= 100) {
    snprintf(percent, sizeof percent, "%02d%% ", static_cast<int>(perc));
  } else {
    copyBounded(percent, perc > 100 ? "100% " : "... ", sizeof percent);
    if (toolSettings.debug)
      printOut("[progress: cur=%lld max=%lld perc=%lld]\n", static_cast<long long>(current),
               static_cast<long long>(maximum), static_cast<long long>(perc));
  }
  printIfDue();
}

void ProgressLine::setInfo(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(info, sizeof info, format, args);
  va_end(args);
  fitActionWidth();
}

bool ProgressLine::canDraw() const {
  return consolePresent && toolSettings.quiet == 0 && !toolSettings.noProg;
}

void ProgressLine::printIfDue() {
  if (canDraw() && currentTick() - lastDrawTick >= 500) draw();
}

void ProgressLine::drawNow() {
  if (canDraw()) draw();
}

void ProgressLine::setStatusAndDraw(const char *actionText, const char *objectText,
                                    const char *infoText, int flags) {
  // Flag 4 keeps setStatus from drawing, so the line is not drawn twice.
  setStatus(actionText, objectText, infoText, flags | 4);
  drawNow();
}

void ProgressLine::finish(int flags) {
  if (toolSettings.quiet || toolSettings.noProg) {
    printedChars = 0;
    return;
  }
  // Flag 2 replaces the status line by the object text alone, which is printed even without a
  // console. Flag 4 closes the line with no percentage shown.
  if (flags & 2) {
    eraseLine();
    printOutOem("%s\n", object);
  } else {
    if (flags & 4) copyBounded(percent, " ", sizeof percent);
    // Without a console there is no line to close: redirected output gets no progress junk.
    if (consolePresent) {
      draw();
      printOut("\n");
      fflush(stdout);
    }
  }
  // The cursor has left the line, so nothing remains for a later eraseLine to blank.
  printedChars = 0;
}

void ProgressLine::clear() {
  eraseLine();
  action[0] = object[0] = info[0] = percent[0] = '\0';
}

void ProgressLine::clearAndPrint(const char *format, ...) {
  va_list args;
  va_start(args, format);
  // Formatting comes before clear, because the arguments may point to the texts that clear
  // empties.
  vsnprintf(messageBuffer, sizeof messageBuffer, format, args);
  va_end(args);
  clear();
  printOutOem("%s", messageBuffer);
}

void ProgressLine::eraseLine() {
  // Blanks cover the old line and the carriage return goes back to its start. A count outside 1 to
  // 395 prints nothing.
  if (printedChars >= 1 && printedChars <= 395) {
    printOut("%*s\r", static_cast<int>(printedChars), "");
    fflush(stdout);
  }
  printedChars = 0;
}

void ProgressLine::draw() {
  if (toolSettings.quiet || toolSettings.noProg) return;
  if (!object[0]) {
    eraseLine();
    return;
  }
  // A percentage such as "25% " makes the action part two cells longer than the blinking dot does;
  // the two extra columns make up for it and keep the info in place.
  int column = objectWidth + (percent[0] ? 0 : 2);
  // A long object is shown as "..." and its last column - 3 characters, so at column 10 the last
  // 7; below 3 that count would be negative.
  if (column < 3) column = 3;
  int objectLen = static_cast<int>(strlen(object));
  bool showInfo = true;
  if (objectLen > column && !fixedInfo) {
    column += infoWidth;
    showInfo = false;
  }
  // Leaves room for the blank after the object and for the terminator.
  if (column > static_cast<int>(sizeof lineBuffer) - 2) column = sizeof lineBuffer - 2;

  drawCount++;
  int printed = 0;
  if (action[0]) {
    int n = static_cast<int>(strlen(action));
    // The action is cut to five characters, and trailing blanks are then dropped down to a length
    // of three.
    if (n > 5) n = 5;
    while (n > 3 && action[n - 1] == ' ') n--;
    if (percent[0]) {
      const char *shown = strcmp(percent, " ") == 0 ? "" : percent;
      printMarkup("<head>%-*.*s %s<def>", n, n, action, shown);
      printed += n + 1 + static_cast<int>(strlen(shown));
    } else {
      printMarkup("<head>%-*.*s <time>%c<def> ", n, n, action, (drawCount & 1) ? '.' : ' ');
      printed += n + 3;
    }
  }
  if (objectLen > column)
    snprintf(lineBuffer, sizeof lineBuffer, "...%s ", object + objectLen - (column - 3));
  else
    snprintf(lineBuffer, sizeof lineBuffer, "%-*.*s ", column, column, object);
  printOutOem("%s", lineBuffer);
  printed += column + 1;
  if (showInfo && info[0]) {
    setTextColor(colorCodes.time);
    printOutOem("%s", info);
    setTextColor(-1);
    printed += static_cast<int>(strlen(info));
  }
  // Blanks out what a longer previous line left behind.
  if (printed < printedChars) printOut("%*s", static_cast<int>(printedChars - printed), "");
  printOut("\r");
  fflush(stdout);
  printedChars = printed;
  lastDrawTick = currentTick();
}

// ---- ScanCounter

void ScanCounter::reset() {
  loaded = 0;
  skipped = 0;
  fileStep = skipStep = 1;
  fileCountAtRedraw = skipCountAtRedraw = 0;
  countdown = 10;
  memset(extensions, ' ', sizeof extensions - 1);
  extensions[sizeof extensions - 1] = '\0';
  // The first new extension then goes to slot 0.
  lastSlot = 2;
}

bool ScanCounter::countFile() {
  int32_t count = ++loaded;
  // The step grows with each redraw by count, so on their own these come at files 1, 3, 6 and 10,
  // and long scans redraw less often.
  if (count >= fileCountAtRedraw + fileStep) {
    fileStep++;
    markRedraw();
    return true;
  }
  return redrawDue();
}

bool ScanCounter::countSkipped(const char *name) {
  int32_t count = ++skipped;
  const char *ext = name ? strrchr(name, '.') : nullptr;
  if (!ext) ext = name ? name : "";
  size_t len = strlen(ext);
  // Keeps the last four characters: ".html" becomes "html", ".txt" stays whole. A name without a
  // dot is treated the same way.
  if (len > 4) {
    ext += len - 4;
    len = 4;
  }
  bool known = false;
  for (int slot = 0; slot < 3 && len; slot++)
    if (memcmp(extensions + slot * 5, ext, len) == 0) known = true;
  if (len && !known) {
    // The slots are filled in turn, so a new extension replaces the oldest of the three.
    lastSlot = (lastSlot + 1) % 3;
    char *slot = extensions + lastSlot * 5;
    int room = lastSlot == 2 ? 4 : 5;  // the last slot gives its fifth byte to the terminator
    for (int i = 0; i < room; i++) slot[i] = i < static_cast<int>(len) ? ext[i] : ' ';
    extensions[sizeof extensions - 1] = '\0';
  }
  if (count >= skipCountAtRedraw + skipStep) {
    skipStep++;
    markRedraw();
    return true;
  }
  return redrawDue();
}

bool ScanCounter::redrawDue() {
  // Spares clock reads: from a countdown of 10, ten calls return here and the eleventh looks at
  // the time.
  if (countdown-- >= 1) return false;
  countdown = 10;
  tickLastRead = currentTick();
  if (tickLastRead - redrawTick > 1000) {
    markRedraw();
    return true;
  }
  return false;
}

void ScanCounter::markRedraw() {
  // Takes the last tick read rather than a new one, so a redraw by count needs no clock call.
  redrawTick = tickLastRead;
  fileCountAtRedraw = loaded;
  skipCountAtRedraw = skipped;
  countdown = 10;
}

void resetScanCounter() {
  scanCounter.reset();
  toolSettings.snapLineCount = 0;
}

bool scanRedrawDue() { return scanCounter.redrawDue(); }

// ---- TransferStats

void TransferStats::restart(const char *activity) {
  // An empty name marks that no activity is running. The byte totals stay; clearTransferTotals
  // resets them.
  name[0] = '\0';
  if (activity && activity[0]) {
    copyBounded(name, activity, sizeof name);
    startTick = currentTick();
  } else {
    startTick = 0;
  }
}

void addTransferBytes(int64_t count) { transferStats.bytes += count; }

void setTransferSize(int64_t total) { transferStats.expected = total; }

const char *getTransferStatus(int64_t *elapsedMs, int64_t *bytesDone, int64_t *expectedTotal) {
  // Without an activity the three outputs are left untouched.
  if (!transferStats.name[0]) return nullptr;
  int64_t start = transferStats.startTick;
  int64_t elapsed = 0, bytes = 0, expected = 0;
  if (start != 0) {
    elapsed = currentTick() - start;
    bytes = transferStats.bytes;
    expected = transferStats.expected;
  }
  if (elapsedMs) *elapsedMs = elapsed;
  if (bytesDone) *bytesDone = bytes;
  if (expectedTotal) *expectedTotal = expected;
  return transferStats.name;
}

void resetTransferStats() {
  transferStats.restart(nullptr);
  clearTransferTotals();
}

void clearTransferTotals() {
  transferStats.bytes = 0;
  transferStats.expected = 0;
}

// ---- console width

int consoleColumnsForDesktop(int desktopPixels) {
  if (desktopPixels <= 0) return 78;
  int quotient = desktopPixels / 10;
  // 1920 pixels give 192 and a result of 190; 640 give 64, raised to 80, and a result of 78.
  int used = quotient < 80 ? 80 : quotient;
  if (toolSettings.verbose > 1)
    printOut("wdesk %d col.calc %d used %d\n", desktopPixels, quotient, used);
  return used - 2;
}

int consoleColumns() {
  // A width that has been set wins over the desktop estimate and also loses two columns.
  if (consoleWidth) {
    if (toolSettings.verbose > 1) printOut("ConsoleColumns=%d\n", static_cast<int>(consoleWidth));
    return consoleWidth - 2;
  }
  return consoleColumnsForDesktop(desktopWidthPixels());
}

finfo::~finfo() { free(name); }

int finfo::start(const char *fileName, int shownWidth, int64_t totalBytes) {
  // Allows start to be called again for the next file. The object owns the copy made by strdup,
  // hence free here and in the destructor.
  free(name);
  name = strdup(fileName ? fileName : "");
  if (!name) {
    printError("out of memory: finfo\n");
    return 9;
  }
  nameLength = static_cast<int32_t>(strlen(name));
  width = shownWidth;
  total = totalBytes;
  startTick = currentTick();
  nextTick = startTick + 1000;
  return 0;
}

bool finfo::timeToUpdate() {
  int64_t now = currentTick();
  if (now < nextTick) return false;
  // Counts from now and not from the missed tick, so a late call is not followed by a burst of
  // updates.
  nextTick = now + 1000;
  return true;
}

const char *finfo::cutMark() const { return (name && nameLength > width) ? "..." : ""; }

const char *finfo::shownName() const {
  if (!name) return "";
  // Shows the end of a long name: with width 10 and 14 characters the first 4 are skipped. cutMark
  // adds three cells in front.
  return nameLength > width ? name + (nameLength - width) : name;
}

void finfo::clearLine(int count) const {
  printOut("%*s\r", count, "");
}
