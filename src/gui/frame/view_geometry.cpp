/*
 * Derives a view's character grid from font metrics and window size, and answers the layout,
 * hit-test and line-lookup questions that build on it. measureFonts sets charWidth and lineHeight
 * and then calls recalcRowsColumns, which turns them into rows, columns and focus rows; scrolling
 * and wrapping rely on these values. Line lookups go to the text store, or to the filter list
 * while a filter is on, unless the caller forces the store. Row buffers for the screen and a timer
 * that watches a path complete the view's state.
 */
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "text/file_type.h"
#include "gui/paint/help_links.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

static HFONT viewFont(int slot) {
  switch (slot) {
    case 0: return mainfont;
    case 1: return mainfont2;
    case 2: return smallfont;
    case 3: return smallfont2;
    default: return menufont;
  }
}

// The bookmark font mode, 0 to 3; modes 2 and 3 use the second bookmark font.
int32_t bookFontMode = 0;
bool isBookFont2Active() { return bookFontMode == 2 || bookFontMode == 3; }

// Height of the selected font plus its extra spacing; the spacing is dropped when the sum
// would be 0.
static int32_t fontHeight(HDC dc, HFONT font, int32_t spacingId, int32_t *avgWidth) {
  // Without a font, whatever the device context has selected is measured. Height 16 with spacing 2
  // gives 18; with spacing -16 it stays 16.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  if (old) SelectObject(dc, old);
  if (avgWidth) *avgWidth = tm.tmAveCharWidth;
  int32_t h = tm.tmHeight;
  int32_t spacing = settingsStore.get(spacingId);
  if (spacing != 0 && h + spacing != 0) h += spacing;
  return h;
}

void TextView::measureFonts(HDC given) {
  // A context passed in stays the caller's; only one obtained here is released at the end.
  HDC dc = given ? given : (window ? GetDC(window) : nullptr);
  if (!dc) {
    logError(0, "cannot get font size");
    return;
  }
  HFONT main = viewFont(0);
  int32_t spacingId = SET_MAINFONT_SPACING;
  // The second main font needs both the switch and an existing font. Its spacing setting is chosen
  // along with it, so font and spacing always match.
  if (useMainFont2 && viewFont(1)) {
    main = viewFont(1);
    spacingId = SET_MAINFONT2_SPACING;
  }
  HGDIOBJ old = main ? SelectObject(dc, main) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  charWidth = tm.tmAveCharWidth;
  lineHeight = tm.tmHeight;
  // Replaced before the spacing is added, because row calculations divide by lineHeight.
  if (lineHeight == 0) {
    logError(0, "no font height found, using 18");
    lineHeight = 18;
  }
  int32_t spacing = settingsStore.get(spacingId);
  if (spacing != 0 && lineHeight + spacing != 0) lineHeight += spacing;
  // Has to follow the spacing step, since it works from the final lineHeight and charWidth.
  recalcRowsColumns();
  progressCharWidth = charWidth;
  // The original font goes back before fontHeight selects its own and before the context is
  // released.
  if (old) SelectObject(dc, old);
  // The bookmark height follows the font mode, while smallLineHeight below always uses the first
  // small font. Both character widths are fixed at 10, not measured.
  if (isBookFont2Active())
    bookLineHeight = fontHeight(dc, viewFont(3), SET_BOOKFONT2_SPACING, nullptr);
  else
    bookLineHeight = fontHeight(dc, viewFont(2), SET_BOOKFONT_SPACING, nullptr);
  bookCharWidth = 10;
  smallLineHeight = fontHeight(dc, viewFont(2), SET_BOOKFONT_SPACING, nullptr);
  smallCharWidth = 10;
  if (!given) ReleaseDC(window, dc);
}

// An inner height of 618 with lineHeight 20 gives 30 rows after the 18 pixel margin, and focus
// rows 6, 14 and 20. Without usable font sizes the old rows and focus rows remain, but still pass
// the range checks below.
void TextView::recalcRowsColumns() {
  if (innerHeight < 100) innerHeight = 100;
  if (charWidth > 0 && lineHeight > 0) {
    columns = (innerWidth - 18) / charWidth;
    if (columns > kGridColumnsMax) columns = kGridColumnsMax;
    rows = (innerHeight - 18) / lineHeight;
    if (rows > kGridRowsMax) rows = kGridRowsMax;
    if (innerHeight - rows * lineHeight - 18 >= lineHeight) ++rows;
    // Signed throughout, and kept inside the grid: a tall font in a small view must not give
    // a huge or negative focus row.
    int32_t fit = innerHeight / lineHeight;
    topFocusRow = 6;
    middleFocusRow = (fit - 2) / 2;
    bottomFocusRow = fit - 10;
  } else {
    logMessage("recalc.y failed");
  }
  // Checked before the focus rows are limited, because that limit uses rows.
  if (rows < 3 || rows > 700) {
    logError(0, "vertical size overflow");
    rows = 20;
  }
  // In a view 100 high with lineHeight 20 there are 4 rows, so focus rows 6, 1 and -5 become 3, 1
  // and 0.
  auto keep = [this](int32_t r) { return r < 0 ? 0 : (r > rows - 1 ? rows - 1 : r); };
  topFocusRow = keep(topFocusRow);
  middleFocusRow = keep(middleFocusRow);
  bottomFocusRow = keep(bottomFocusRow);
  switch (pos.focusMode) {
    case 0: pos.focusRow = topFocusRow; break;
    case 1: pos.focusRow = middleFocusRow; break;
    case 2: pos.focusRow = bottomFocusRow; break;
    default: pos.focusRow = 0; break;
  }
}

// Assumes 80 columns until a font has been measured. An inner width of 830 with 8 pixel characters
// gives 97 columns in the wide layout and 100 otherwise.
int32_t TextView::wrapWidth() {
  if (charWidth <= 0) return 80;
  return (innerWidth - (isWideLayout() ? 50 : 30)) / charWidth;
}

// Stacked views work from the current rows instead of the stored focus row: 30 rows give 6, 15 or
// 22.
int32_t TextView::resultFocusRow() {
  if (masterFrame.stacked && rows > 0) {
    switch (pos.focusMode) {
      case 0: return 6;
      case 1: return rows / 2;
      case 2: return rows - 8;
      default: return 0;
    }
  }
  return pos.focusRow;
}

bool TextView::isWideLayout() {
  return masterFrame.stacked || maximised || winWidth >= masterFrame.usableWidth * 3 / 4;
}

bool TextView::isUnstacked() { return !masterFrame.stacked || maximised; }

bool TextView::isTwoThirdsWide() { return winWidth >= 2 * masterFrame.thirdWidth; }

// Without exact, a window up to 10 pixels narrower than half still counts.
bool TextView::isHalfWide(int exact) {
  if (exact) return winWidth == masterFrame.halfWidth;
  return winWidth >= masterFrame.halfWidth - 10;
}

bool TextView::hasScrollBar() {
  return settingsStore.getFlag(SET_SCROLLALL) != 0 || isTwoThirdsWide();
}

// The first tests reject a bar that has no area yet. The strip is 21 pixels wide, both edges
// included, but barBottom itself is outside.
bool TextView::isOnScrollBar(int32_t x, int32_t y) {
  return hasScrollBar() && barLeft > 0 && barTop < barBottom && y >= barTop && y < barBottom &&
         x >= barLeft && x <= barLeft + 20;
}

// 5 means no bar, 6 a thumb without a position, 7 and 8 left and right of the thumb, and 1, 2, 3
// above, on and below it. The sides are tested first, so a point both left of and above the thumb
// gives 7.
int TextView::scrollBarZone(int32_t x, int32_t y) {
  if (!hasScrollBar()) return 5;
  if (thumbRect.left < 0) return 6;
  if (x < thumbRect.left) return 7;
  if (x > thumbRect.right) return 8;
  if (y < thumbRect.top) return 1;
  if (y <= thumbRect.bottom) return 2;
  return 3;
}

extern int32_t activeBookmarkSet;
extern uint8_t bookmarksHidden;
extern int32_t bookmarkDropView;

bool TextView::bookmarksShown() { return activeBookmarkSet != -1 && !bookmarksHidden; }

// 0 means no bar. Unless maximised, only the last view carries one, with mode 2 if it is at least
// two thirds wide.
int TextView::bookmarkBarMode() {
  if (viewCount == 0) return 0;
  if (maximised) return 1;
  if (index == viewCount - 1) return isTwoThirdsWide() ? 2 : 1;
  return 0;
}

// The view a dragged bookmark would drop into shows its frame highlighted.
bool TextView::isBookmarkDropTarget() { return bookmarkDropView >= 0 && bookmarkDropView == index; }

bool TextView::showsBookmarkBar() {
  return bookmarksShown() && (masterFrame.stacked || bookmarkBarMode() != 0);
}

bool TextView::hasNamedFileHeaders() {
  TextStore *s = store ? store : &mainText;
  return !showingIntro() && prefixMode && s->prefixText()[0] && !s->colourText;
}

// column is relative to the current scroll offset. With 80 usable columns, column 79 raises the
// offset by 2 and so lands on 77; column 1 at offset 10 lowers it to 8 and lands on 3.
void TextView::keepColumnVisible(int32_t column, int32_t line) {
  if (charWidth <= 0) {
    pos.hOffset = 0;
    return;
  }
  int32_t widthCols = innerWidth / charWidth - 3;
  int32_t bandTop = (line - static_cast<int32_t>(pos.topLine)) * lineHeight;
  int32_t bandBottom = bandTop + lineHeight;
  if (showsBookmarkBar() && bandTop < barTop) widthCols = barLeft / charWidth;
  for (int i = 0; i < 8; ++i) {
    // A button limits the width if its vertical span contains the row's lower edge. Later matches
    // replace earlier ones.
    const HitRect &r = buttonRects[i];
    if (r.left > 100 && r.top <= bandTop + lineHeight && r.bottom >= bandBottom)
      widthCols = r.left / charWidth;
  }
  // Too narrow to keep a margin of three columns, so the view goes back to the left edge.
  if (widthCols < 3) {
    pos.hOffset = 0;
    return;
  }
  int32_t old = pos.hOffset;
  if (column < 3) {
    pos.hOffset += column - 3;
    if (pos.hOffset < 0) pos.hOffset = 0;
  } else if (column > widthCols - 3) {
    pos.hOffset += column + 3 - widthCols;
  }
  if (traceMode && old != pos.hOffset)
    logMessage("[blue] off.old=%ld off.new=%ld curu=%ld rmax=%ld", static_cast<long>(old),
               static_cast<long>(pos.hOffset), static_cast<long>(column + old),
               static_cast<long>(widthCols + old));
}

void centerDialog(HWND dialog) {
  RECT r;
  if (!GetWindowRect(dialog, &r)) return;
  // Each axis is centred on its own: a dialog 400 wide in a usable width of 1000 starts 300 from
  // the frame's left. An axis on which the dialog does not fit keeps its coordinate.
  int32_t dx = masterFrame.usableWidth - (r.right - r.left);
  int32_t dy = masterFrame.dialogHeight - (r.bottom - r.top);
  int32_t nx = dx > 0 ? masterFrame.x + dx / 2 : r.left;
  int32_t ny = dy > 0 ? masterFrame.y + dy / 2 : r.top;
  if (dx > 0 || dy > 0) SetWindowPos(dialog, nullptr, nx, ny, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Cuts text at kRowTextMax. Trimming affects row 0 only and leaves at least one character. Padding
// includes padColumn itself, so "abc" padded to 10 becomes 11 characters.
void TextView::setRowText(int32_t row, const char *text, int trim, int32_t padColumn) {
  if (row < 0 || row >= kScreenRows) return;
  char *slot = rowText[row];
  int32_t n = 0;
  while (n < kRowTextMax && text[n]) {
    slot[n] = text[n];
    ++n;
  }
  slot[n] = 0;
  if (trim && row == 0)
    while (n > 1 && slot[n - 1] == ' ') slot[--n] = 0;
  if (padColumn > 0) {
    while (n <= padColumn && n < 795) slot[n++] = ' ';
    slot[n] = 0;
  }
  // Can only be cleared here: an empty row does not prove that the other rows are empty.
  if (screenBlank)
    for (int32_t i = 0; i < n; ++i)
      if (slot[i] != ' ') {
        screenBlank = 0;
        break;
      }
}

void TextView::setRowAttrs(int32_t row, const char *attrs, uint8_t kind) {
  if (row < 0 || row > kScreenRows - 1) return;
  // The whole slot is cleared first, as a shorter attribute string would otherwise leave the end
  // of the previous one behind.
  memset(rowAttrs[row], 0, kRowSlot);
  for (int32_t i = 0; i < kRowTextMax && attrs[i]; ++i) rowAttrs[row][i] = attrs[i];
  rowKind[row] = kind;
}

// In a filtered view i indexes the filter list, not the text, and a bad index gives a marker
// string instead of null.
const char *TextView::lineText(int32_t i, int forced) {
  if (forced || filterMode == 0) return (store ? store : &mainText)->line(i);
  if (i < 0 || i >= filteredCount || !filteredLines) return "[null5]";
  return filteredLines[i];
}

const char *TextView::lineTextFlags(int32_t i, uint32_t *flags, int forced) {
  if (forced || filterMode == 0) return (store ? store : &mainText)->lineWithClasses(i, flags);
  if (flags) *flags = 0;
  if (i < 0 || i >= filteredCount || !filteredLines) return "[null6]";
  return filteredLines[i];
}

// For a filtered row the result points at one word shared by all rows, which the next such call
// overwrites; read it before asking for another row.
const uint32_t *TextView::lineFlags(int32_t i, int forced) {
  if (forced || filterMode == 0) return (store ? store : &mainText)->lineAttributes(i);
  if (i < 0 || i >= filteredCount || !filterMarks) return spareFlags;
  // A row of the list carries only its line's syntax family.
  filterFlagWord = filterMarks[i] & 0xffu;
  return &filterFlagWord;
}

uint32_t *TextView::lineFlagsAlt(int32_t i, int forced) {
  if (forced || filterMode == 0) return (store ? store : &mainText)->lineAttributesAlt(i);
  return spareFlags + 1;
}

int32_t TextView::lineCount(int forced) {
  if (forced || filterMode == 0) return (store ? store : &mainText)->lineCount();
  return filteredCount;
}

// flags is passed on as the forced argument of lineTextFlags. A decorated help line sits in a
// reused buffer and lasts only until the next one is built.
const char *TextView::displayLineText(int32_t i, int flags) {
  uint32_t word = 0;
  const char *text = lineTextFlags(i, &word, flags);
  if ((word & 0x3F) == kFamilyHelp && decorateHelpLinks(this, i, text, helpLineBuffer, sizeof helpLineBuffer))
    return helpLineBuffer;
  return text;
}

TextBlock *TextView::blockForLine(int32_t line, int32_t *outIndex) {
  return (store ? store : &mainText)->blockForLine(line, nullptr, outIndex, 5105);
}

int32_t TextView::blockIndexForLine(int32_t line) {
  return (store ? store : &mainText)->blockIndexForLine(line, nullptr);
}

// The old timer is stopped first, so a restart begins a full new interval. Delays below 300 ms are
// raised to 300. Without a window the fields are set but no timer runs.
void TextView::startMonitor(const char *path, int32_t delayMs) {
  if (window) killTimer(window, 16);
  copyBounded(monitorPath, path ? path : "", sizeof monitorPath);
  memset(monitorChange, 0, sizeof monitorChange);
  monitorDelay = delayMs < 300 ? 300 : delayMs;
  monitorStart = currentTick();
  if (window) armTimer(window, 16, static_cast<UINT>(monitorDelay));
}

void TextView::stopMonitor() {
  if (window) killTimer(window, 16);
  monitorPath[0] = 0;
  // Repaints only if the icon was on screen, to take it off again.
  if (monitorIconShown) redraw();
}

bool TextView::anyMonitoring() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i]->isMonitoring()) return true;
  return false;
}

void TextView::stopAllMonitors() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i]->isMonitoring()) viewTable[i]->stopMonitor();
}
