// Goto line, the same file shown in another view, and the small shell helpers beside them.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/char_classes.h"
#include "search/search_toggles.h"
#include "text/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "view/text_view.h"

// Moves a view to a typed line of a file, or another view to the file under the mouse, and holds
// the text comparisons such jumps need. The dialog procedure leaves its entry in gotoLineText,
// from which gotoLineDialog works out a line within the block last under the mouse. jumpToSameFile
// gets the other view first, since findSameFile ranks blocks by that view's file selection. Names
// are compared reversed and in lower case, so that a common path ending becomes a common
// beginning.
char gotoLineText[500] = {};

namespace {

constexpr int kGotoButton = 631;
constexpr int kGotoEdit = 632;
constexpr int kGotoCancel = 617;
// The most characters taken from the edit field; it stays below the 500 bytes of gotoLineText, so
// the copy is not cut.
constexpr int kGotoTaken = 490;

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// All three ids store the text and close the dialog, cancelling included. The id given to
// EndDialog is what tells the caller which it was.
INT_PTR CALLBACK gotoLineDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    centerDialog(dialog);
    return 1;
  }
  if (msg == WM_COMMAND) {
    int id = LOWORD(wp);
    if (id == IDCANCEL || id == kGotoCancel || id == kGotoButton) {
      // Zeroed, so that a dialog without an edit field yields an empty entry, which is later read
      // as 0.
      char text[kGotoTaken + 1] = {};
      HWND edit = FindWindowExA(dialog, nullptr, "Edit", nullptr);
      if (edit) GetWindowTextA(edit, text, sizeof text);
      snprintf(gotoLineText, sizeof gotoLineText, "%s", text);
      EndDialog(dialog, id);
      return 1;
    }
  }
  return 0;
}

// The number counts within the file block last under the mouse, not within the whole text. Returns
// 1 when refused or cancelled, 2 when no block is found, and otherwise 0, even if the target turns
// out to be out of range.
int TextView::gotoLineDialog() {
  if (filterMode != 0) {
    showStatus("close filtered view first.", 1, 0);
    return 1;
  }
  int32_t mouse = lastMouseLine;
  if (mouse < 0 || mouse >= lineCount()) {
    showStatus("place mouse within visible text first.", 1, 0);
    return 1;
  }
  gotoLineText[0] = 0;
  // Modal: it returns the id passed to EndDialog, or -1 if the dialog could not be created, so
  // anything but the goto button leaves the view where it was.
  INT_PTR ended = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(630), window, gotoLineDialogProc, 0);
  if (window) SetFocus(window);
  if (ended != kGotoButton) return 1;
  // Read as the C library reads a number; a negative entry counts as a very large one.
  uint64_t n = static_cast<uint32_t>(strtol(gotoLineText, nullptr, 10));
  int32_t blockIndex = -1;
  TextBlock *block = blockForLine(mouse, &blockIndex);
  if (!block || blockIndex < 0) {
    logError(2, "unable to find text location");
    return 2;
  }
  // The block's header and name lines come first, so content line n is block line n + 1; past
  // the end, the last content line (the block ends with one blank line).
  n += 1;
  // A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
  // unsigned number.
  uint64_t count = static_cast<uint64_t>(block->lineCount > 0 ? block->lineCount : 0);
  // For a block of 12 lines, entry 5 gives offset 6 and stays. Entry 50 gives 51, which is past
  // the end, so n becomes 12 and then 10, the last line before the closing blank one. The two
  // checks keep n from wrapping below 0 in tiny blocks.
  if (n + 1 > count) {
    n = count;
    if (n > 0) --n;
    if (n > 0) --n;
  }
  int64_t target = static_cast<int64_t>(block->firstLine) + static_cast<int64_t>(n);
  if (target < lineCount()) {
    positionHighlightLine = target;
    // Has to be set before fillScreen, so that the rows are filled for the new position.
    pos.topLine = topLineForFocus(target);
    fillScreen();
    redraw();
    return 0;
  }
  logError(2, "line outside range: %ld", static_cast<long>(target));
  return 0;
}

// Returns 5 without a current file or a match, 6 when the line height or the block is missing, and
// 0 after a jump, but also when there is no other view to use.
int TextView::jumpToSameFile() {
  if (!curFile[0]) {
    showStatus("no current file active for reference.", 1, 0);
    return 5;
  }
  const char *slash = strrchr(curFile, '\\');
  const char *name = slash ? slash + 1 : curFile;
  // Guards the division by lineHeight below.
  if (lineHeight == 0) return 6;
  TextStore *text = store ? store : &mainText;
  // One row less: gotoLineInBlock shows the line one below the offset it is given.
  int64_t line = static_cast<int64_t>(pos.topLine) + (mouseY - textTop) / lineHeight - 1;
  // With topLine 100, rows 16 high and the mouse 40 below textTop, the line is 100 + 2 - 1 = 101.
  // The first row of the text gives -1, which is why the value is clamped.
  int32_t source = static_cast<int32_t>(clampLine(line));
  int32_t blockIndex = -1;
  TextBlock *block = text->blockForLine(source, nullptr, &blockIndex, 5124);
  if (!block || blockIndex < 0) return 6;
  int32_t offset = source - block->firstLine;
  if (offset < 0) offset = 0;
  TextView *target = handToView("", ' ', 18);
  if (!target) {
    showStatus("open another window first.", 1, 0);
    return 0;
  }
  bool outside = false;
  TextBlock *match = findSameFile(text, target, name, source, &outside);
  if (!match) {
    showStatusf("no matching file: \"%s\"", name);
    return 5;
  }
  // Merely a notice: a match outside the target's selection is still shown.
  if (outside) showStatus("file outside target path.", 1, 0);
  if (target->window) ShowWindow(target->window, SW_SHOWNOACTIVATE);
  target->gotoLineInBlock(match, offset);
  if (lineMatchMode) refresh();
  activate(0);
  return 0;
}

// "C:\Src\A.cpp " becomes "ppc.a\crs\:c". Overlong paths keep their end, the part that matters for
// comparing, and null or empty text gives an empty string.
void reverseLowerPath(const char *text, char *buffer, int32_t bufferSize) {
  if (!buffer || bufferSize <= 0) return;
  buffer[0] = 0;
  if (!text || !text[0]) return;
  const char *end = text + strlen(text);
  while (end > text && isspace(static_cast<unsigned char>(end[-1]))) --end;
  int32_t n = 0;
  // bufferSize characters and the terminator: the buffer holds one more than its size.
  while (end > text && n < bufferSize) buffer[n++] = static_cast<char>(tolower(static_cast<unsigned char>(*--end)));
  buffer[n] = 0;
}

namespace {

// How well two reversed names agree from their ends: shared backslashes, and 2 more when both
// end together (1 when that end is a backslash), 1 more when one stops at a backslash of the
// other.
int32_t reversedNameScore(const char *a, const char *b) {
  // For "a.cpp" against "c:\src\a.cpp", the first name ends where the other has a backslash, so
  // the score is 1. Against a bare "a.cpp" it is 2, and against "ba.cpp" 0, so a mere common
  // ending is no match.
  int32_t score = 0;
  char last = 0;
  while (*a && *b && *a == *b) {
    if (*a == '\\') ++score;
    last = *a;
    ++a;
    ++b;
  }
  if (!*a && !*b) return score + (last == '\\' ? 1 : 2);
  if ((!*a && *b == '\\') || (!*b && *a == '\\')) return score + 1;
  return score;
}

}  // namespace

// Keeps two best blocks, one inside the target's file selection and one outside. Any match inside
// wins, even over a higher score outside.
TextBlock *findSameFile(TextStore *text, TextView *target, const char *fileName,
                        int32_t sourceLine, bool *outOutside) {
  if (outOutside) *outOutside = false;
  if (reloadBusy || !target || !text) return nullptr;
  // Must run before the loop, which asks isFileSelected for each block.
  target->buildFileSelection(1);
  int32_t sourceIndex = sourceLine != 0 ? text->blockIndexForLine(sourceLine, nullptr) : 0;
  static char wanted[513], candidate[513];
  reverseLowerPath(fileName, wanted, 512);
  TextBlock *bestIn = nullptr, *bestOut = nullptr;
  int32_t scoreIn = 0, scoreOut = 0;
  int64_t distanceIn = -1, distanceOut = -1;
  for (int32_t i = 0; i < text->blockCount(); ++i) {
    TextBlock *block = text->blockAt(i);
    if (!block || !block->fileName() || !block->fileName()[0]) continue;
    reverseLowerPath(block->fileName(), candidate, 512);
    int32_t score = reversedNameScore(wanted, candidate);
    int64_t distance = i > sourceIndex ? i - sourceIndex : sourceIndex - i;
    bool inside = target->isFileSelected(i) != 0;
    // The references pick which of the two records this block competes in, so one comparison
    // serves both.
    TextBlock *&best = inside ? bestIn : bestOut;
    int32_t &bestScore = inside ? scoreIn : scoreOut;
    int64_t &bestDistance = inside ? distanceIn : distanceOut;
    // A score of 0 never wins. Equal scores go to the block nearest the source: from block 5,
    // block 3 beats block 9, and at equal distance the earlier one stays.
    if (score > bestScore ||
        (score > 0 && score == bestScore && (bestDistance < 0 || distance < bestDistance))) {
      best = block;
      bestScore = score;
      bestDistance = distance;
    }
  }
  if (bestIn) return bestIn;
  // Also set when nothing was found at all, so callers must test the returned block first, as
  // jumpToSameFile does.
  if (outOutside) *outOutside = true;
  return bestOut;
}

// Blanks and tabs at both ends are ignored, but inner ones count. Null or blank lines match
// nothing, not even each other.
int TextView::sameLineText(const char *a, const char *b) {
  if (!a || !b) return 0;
  while (isBlankOrTab(*a)) ++a;
  while (isBlankOrTab(*b)) ++b;
  const char *endA = a + strlen(a), *endB = b + strlen(b);
  while (endA > a && isBlankOrTab(endA[-1])) --endA;
  while (endB > b && isBlankOrTab(endB[-1])) --endB;
  if (endA == a || endB == b || endA - a != endB - b) return 0;
  // Bytes are equal when the search map folds them to the same value, so the comparison follows
  // that map rather than the raw text.
  const uint8_t *fold = search.searchMap.map;
  for (; a < endA; ++a, ++b)
    if (fold[static_cast<uint8_t>(*a)] != fold[static_cast<uint8_t>(*b)]) return 0;
  return 1;
}

bool TextView::findSimilarLine(int32_t line, int32_t *outOffset, int *outCode) {
  if (outCode) *outCode = 29;
  const char *given = lineText(line);
  const char *p = given;
  while (isBlankOrTab(*p)) ++p;
  if (!*p) return true;
  int64_t first = static_cast<int64_t>(pos.topLine) - 10;
  int64_t last = static_cast<int64_t>(pos.topLine) + rows + 10;
  if (first < 0) first = 0;
  if (last >= lineCount()) last = lineCount() - 1;
  int32_t found = 0, at = 0;
  for (int64_t i = first; i <= last; ++i) {
    if (i == line || !sameLineText(given, lineText(static_cast<int32_t>(i)))) continue;
    ++found;
    at = static_cast<int32_t>(i);
  }
  if (found == 0) return false;
  if (found == 1 && outOffset) *outOffset = at - line;
  return true;
}

// The result lies in a static buffer that the next call overwrites, and longer text is cut to 189
// characters.
const char *codePageInfoText(const char *text) {
  static char info[190];
  if (codePageClasses.regionName)
    snprintf(info, sizeof info, "%s\nusing codepage %d (%s)", text ? text : "",
             static_cast<int>(codePageClasses.codePage), codePageClasses.regionName);
  else
    snprintf(info, sizeof info, "%s\nnot supported with your codepage (%d)", text ? text : "",
             static_cast<int>(codePageClasses.codePage));
  return info;
}

// Created on the first call and shared from then on, so callers must not delete it.
HBRUSH lightBrush() {
  static HBRUSH brush = CreateSolidBrush(RGB(0xF5, 0xF5, 0xF5));
  return brush;
}
