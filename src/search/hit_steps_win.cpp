// Stepping from hit to hit and from file to file within the path selection, and the copy of a
// text with a short line flash.
#include <cstdio>
#include <cstring>

#include "config/settings_store.h"
#include "marks/clip_record.h"
#include "text/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "view/gui_seams.h"
#include "view/text_view.h"

namespace {

// A longer copy is cut to this length; the extra byte holds the terminator.
constexpr int32_t kCopyBufferMax = 4096;
char copyBuffer[kCopyBufferMax + 1];

TextStore &storeOf(TextView *view) { return view->store ? *view->store : mainText; }

// Messages that name the path selection when there is one to name.
bool withinSelection(TextView *view) {
  return settingsStore.getFlag(SET_ASSIST) && view->pos.pathMask[0];
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void TextView::visibleLineRange(int64_t *first, int64_t *last) {
  int64_t count = lineCount(1);
  // The lines on the text rows, not those the header and title rows cover.
  *first = firstVisibleLine();
  // With topLine 100 and 40 rows the last line is 137, or 119 when the text has 120 lines. An
  // empty text gives 0.
  int64_t end = static_cast<int64_t>(pos.topLine) + rows - 3;
  if (end > count - 1) end = count > 0 ? count - 1 : 0;
  *last = end;
}

int TextView::nextHit() {
  if (!pos.findMask[0]) {
    if (settingsStore.getFlag(SET_ASSIST))
      showStatus("no next result. please type a word to search.", 1, 0);
    return 1;
  }
  // A negative start means the line after the current result line.
  if (filterMode == VIEW_NORMAL) return stepToNextHit(-1);
  // From a filtered view the first step goes back to the full text and runs the search there. The
  // file list does so even without hits; another filtered view without hits returns 1.
  if (filterMode == VIEW_FILE_LIST || pos.hitCount > 0) {
    leaveFilter();
    runSearch(autoFilter ? 1 : 0);
    return 0;
  }
  return 1;
}

int TextView::prevHit() {
  if (!pos.findMask[0]) {
    if (settingsStore.getFlag(SET_ASSIST))
      showStatus("no previous result. please type a word to search.", 1, 0);
    return 1;
  }
  if (filterMode != VIEW_NORMAL) {
    if (filterMode != VIEW_FILE_LIST && pos.hitCount == 0) return 1;
    // The filter has to go first: stepToPrevHit refuses to work in a filtered view, and the line
    // count is read after the change.
    leaveFilter();
    int64_t last = lineCount(1) - 1;
    if (last < 0) last = 0;
    // The screen moves along with the result line, because prepareStep pulls a result line that is
    // off screen back to the edge of the screen.
    pos.topLine = topLineForFocus(last);
    pos.resultLine = static_cast<int32_t>(last);
  }
  return stepToPrevHit();
}

namespace {

// The common start of both steps: the result line brought to what the user sees, so that a step
// forward starts at the first line on screen and a step back at the last; the masks compiled and
// the file selection built.
void prepareStep(TextView *v) {
  int64_t first = 0, last = 0;
  v->visibleLineRange(&first, &last);
  v->prepareSearch(false);
  if (v->pos.resultLine < first)
    v->setResultLine(first - 1);
  else if (v->pos.resultLine > last)
    v->setResultLine(last + 1);
  v->buildFileSelection(0);
}

// i counts from the start of the block. prepareStep must have run before, as the match uses the
// search it prepares.
bool lineMatches(TextView *v, TextBlock *block, int32_t i) {
  uint32_t flags = 0;
  const char *text = block->lineWithClasses(i, &flags);
  return v->search.matchLine(text, flags, v->pos.findExpr, v->search.searchMap, nullptr, nullptr, 0) != 0;
}

int showHit(TextView *v, int64_t hit, const char *wrongLine) {
  // A hit past the end of the text means that block and line count disagree, so it is logged and
  // the view stays where it is.
  if (hit >= v->lineCount(1)) return logError(0, "%s", wrongLine) + 9;
  v->setResultLine(hit);
  v->pos.topLine = v->topLineForFocus(hit);
  v->fillScreen();
  v->redraw();
  return 0;
}

int showNoHit(TextView *v, const char *withinText, const char *plainText) {
  v->showStatus(withinSelection(v) ? withinText : plainText, 0, 0);
  v->fillScreen();
  v->redraw();
  return 1;
}

}  // namespace

// Returns 0 when the view moved to a hit, 1 when there is none and 5 in a filtered view. A start
// of 0 or more is itself the first line tested.
int TextView::stepToNextHit(int64_t start) {
  if (filterMode != VIEW_NORMAL) {
    showStatus("close filtered view first.", 1, 0);
    return 5;
  }
  prepareStep(this);
  TextStore &text = storeOf(this);
  int64_t from = start >= 0 ? start : static_cast<int64_t>(pos.resultLine) + 1;
  uint8_t missing = 0;
  int32_t b = text.blockIndexForLine(static_cast<int32_t>(from), &missing);
  TextBlock *block = missing ? nullptr : text.blockAt(b);
  if (!block) return logError(0, "gnm: missing index") + 9;
  int32_t local = static_cast<int32_t>(from - block->firstLine);
  // One past the last line is allowed: the inner loop then finds nothing to test and the search
  // goes on with the next selected file.
  if (local < 0 || local > block->lineCount) return logError(0, "gnm: wrong llnum") + 9;
  for (;;) {
    for (int32_t i = local; i < block->lineCount; i++)
      if (lineMatches(this, block, i)) return showHit(this, block->firstLine + i, "gnm: wrong glnum");
    b = nextSelectedFile(b);
    if (b < 0 || !(block = text.blockAt(b))) break;
    local = 0;
  }
  return showNoHit(this, "no further hits within path selection.", "no further hits.");
}

int TextView::stepToPrevHit() {
  if (filterMode != VIEW_NORMAL) {
    showStatus("close filtered view first.", 1, 0);
    return 5;
  }
  prepareStep(this);
  if (pos.resultLine == 0) {
    int64_t line = lineAtFocusRow();
    int64_t count = lineCount(1);
    pos.resultLine = static_cast<int32_t>(line >= count ? (count > 0 ? count - 1 : 0) : line);
  }
  TextStore &text = storeOf(this);
  int64_t from = static_cast<int64_t>(pos.resultLine) - 1;
  uint8_t missing = 0;
  int32_t b = text.blockIndexForLine(static_cast<int32_t>(from), &missing);
  TextBlock *block = missing ? nullptr : text.blockAt(b);
  if (!block) return logError(0, "gpm: missing index") + 9;
  int32_t local = static_cast<int32_t>(from - block->firstLine);
  if (local < 0 || local >= block->lineCount) return logError(0, "gpm: wrong llnum") + 9;
  for (;;) {
    for (int32_t i = local; i >= 0; i--)
      if (lineMatches(this, block, i)) return showHit(this, block->firstLine + i, "gpm: wrong glnum");
    // Files without lines are passed over, so local is at least 0 when the search goes on from a
    // file's last line.
    do {
      b = prevSelectedFile(b);
      block = b >= 0 ? text.blockAt(b) : nullptr;
    } while (block && block->lineCount <= 0);
    if (!block) break;
    local = block->lineCount - 1;
  }
  return showNoHit(this, "no previous hits within path selection.", "no previous hits.");
}

// Goes to the start of the file at the top of the screen. If that file is another than the one on
// the focus row and is not selected, the selected file before it is taken.
int TextView::prevFile() {
  buildFileSelection(1);
  TextStore &text = storeOf(this);
  int32_t topBlock = text.findBlock(static_cast<int32_t>(pos.topLine));
  int32_t focusBlock = text.findBlock(static_cast<int32_t>(lineAtFocusRow()));
  if (topBlock < 0) return 1;
  int32_t target = topBlock;
  if (topBlock != focusBlock && !isFileSelected(topBlock)) {
    target = prevSelectedFile(topBlock);
    if (target < 0) {
      showStatus(withinSelection(this) ? "no previous file within path selection" : "no previous selected file", 1, 0);
      return 1;
    }
  }
  TextBlock *block = target >= 0 ? text.blockAt(target) : nullptr;
  if (!block) return 1;
  // The top goes two lines above the file: a first line of 200 gives 198. The top line then lies
  // in the file before, so the next call moves on to that one instead of staying here.
  int64_t top = block->firstLine < 2 ? block->firstLine : block->firstLine - 2;
  if (top < lineCount(1)) pos.topLine = static_cast<uint32_t>(top);
  fillScreen();
  redraw();
  return 0;
}

int TextView::nextFileEnd() {
  buildFileSelection(1);
  TextStore &text = storeOf(this);
  const int32_t r = rows;
  const int64_t count = lineCount(1);
  int64_t probe = static_cast<int64_t>(pos.topLine) + r - 5;
  if (probe < 0 || probe >= count) {
    showStatus(withinSelection(this) ? "no further file within path selection" : "no further file", 1, 0);
    return 1;
  }
  int32_t lower = text.findBlock(static_cast<int32_t>(probe));
  int32_t middle = text.findBlock(static_cast<int32_t>(pos.topLine) + (r - 2) / 2);
  int32_t target = lower;
  if (lower != middle && !isFileSelected(lower)) {
    target = nextSelectedFile(lower);
    if (target < 0) {
      showStatus(withinSelection(this) ? "no further file within path selection" : "no further selected file", 1, 0);
      return 1;
    }
  }
  TextBlock *block = target >= 0 ? text.blockAt(target) : nullptr;
  if (!block) return 1;
  // Puts endLine on the probed row: an endLine of 500 with 40 rows gives d = 467 and a topLine of
  // 465, and 465 + 35 is 500 again. When d is 2 or less the top line stays as it is.
  int64_t d = static_cast<int64_t>(block->endLine) - (r - 5) + 2;
  if (d > 2 && d < count) pos.topLine = static_cast<uint32_t>(d - 2);
  if (traceMode) logMessage("topline %ld", static_cast<long>(pos.topLine));
  fillScreen();
  redraw();
  return 0;
}

int gln(TextView *v) {
  v->buildFileSelection(1);
  TextStore &text = storeOf(v);
  int64_t probe = static_cast<int64_t>(v->pos.topLine) + 2;
  if (probe >= v->lineCount(1)) {
    v->showStatus(withinSelection(v) ? "no further file within path selection" : "no further file", 1, 0);
    return 1;
  }
  uint8_t missing = 0;
  int32_t b = text.blockIndexForLine(static_cast<int32_t>(probe), &missing);
  if (missing) return logError(0, "gln: wrong index") + 9;
  int32_t next = v->nextSelectedFile(b);
  TextBlock *block = next >= 0 ? text.blockAt(next) : nullptr;
  if (!block) {
    v->showStatus(withinSelection(v) ? "no further file within path selection" : "no further selected file", 1, 0);
    return 1;
  }
  v->pos.topLine = static_cast<uint32_t>(block->firstLine < 3 ? block->firstLine : block->firstLine - 2);
  v->fillScreen();
  v->redraw();
  return 0;
}

// A null or wholly blank text returns 1 before anything is copied.
int TextView::copyTrimmedText(const char *text, int64_t flashAt, int flags) {
  if (!text) return 1;
  while (*text && isBlank(*text)) text++;
  size_t n = strlen(text);
  while (n > 0 && isBlank(text[n - 1])) n--;
  if (n == 0) return 1;
  if (n > kCopyBufferMax) n = kCopyBufferMax;
  memcpy(copyBuffer, text, n);
  copyBuffer[n] = '\0';
  clipRecord.copyText(copyBuffer);
  // The line end asked for by flag 4 goes only into pos.clipText, not into the text given to
  // clipRecord; snprintf cuts what does not fit.
  snprintf(pos.clipText, sizeof pos.clipText, "%s%s", copyBuffer, (flags & 4) ? "\n" : "");
  // A negative flashAt copies without a flash. The timer needs a window, so without one only
  // flashLine is set.
  if (flashAt >= 0) {
    flashLine = flashAt;
    if (window) armTimer(window, 19, 800);
  }
  showCopyStatus();
  return 0;
}
