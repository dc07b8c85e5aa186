// The two bottom lines of a view: the find mask with hits, hints and messages, and the path
// mask with the file and line counts; both with the mask cursor and the operator codes.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/settings_store.h"
#include "render/screen_codes.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Tick at which "no hit" was first composed. It is set only while 0, and the typing hint counts
// its 15 seconds from it, so it has to be 0 again before a new period can start.
int64_t noHitTick = 0;

namespace {

constexpr int32_t kLineBuffer = 1014;
constexpr int64_t kHintMillis = 15000;

int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

int32_t textLength(const char *s) { return static_cast<int32_t>(strlen(s)); }

// Codes the cells from "from" up to but not including "to"; what lies outside the attribute row is
// skipped, so callers may pass ranges that run over.
void codeCells(char *attrs, int32_t from, int32_t to, char code) {
  for (int32_t i = from; i < to && i < kAttrCells; i++)
    if (i >= 0) attrs[i] = code;
}

// Pads the line with blanks up to the column and puts the text there, coded 'g'.
void placeAt(char *line, char *attrs, int32_t column, const char *text) {
  int32_t n = textLength(text);
  // A text that would come within ten characters of the buffer's end is left out whole.
  if (column < 0 || column + n >= kLineBuffer - 10) return;
  int32_t used = textLength(line);
  while (used < column) line[used++] = ' ';
  memcpy(line + column, text, static_cast<size_t>(n));
  // The end moves only when the text reaches past it; a text placed inside the line keeps what
  // follows.
  if (column + n > used) line[column + n] = 0;
  codeCells(attrs, column, column + n, 'g');
}

const char *withoutHash(const char *text) { return text[0] == '#' ? text + 1 : text; }

// Nothing of a line runs under the buttons: it ends before the bar, though never inside the
// mask text itself (the mask end is the column behind its closing "<"). A message cut there
// loses whole words, so that no part of a word reads as another. Without a limit (0, no
// character width yet) the line stays whole.
void cutAtBar(char *line, int32_t maskEnd, int32_t limitColumn) {
  if (limitColumn <= 0) return;
  // Take "find: >ab< - 12 hits." with mask end 10 and limit 14. The cut would split "12", so it
  // steps back to 13; then the blanks and the "-" go as well, which leaves "find: >ab<".
  if (limitColumn < maskEnd) limitColumn = maskEnd;
  int32_t n = textLength(line);
  if (n <= limitColumn) return;
  int32_t end = limitColumn;
  if (line[end] != ' ')
    while (end > maskEnd && line[end - 1] != ' ') --end;
  // Nor does a separator stand alone at the end.
  while (end > maskEnd && (line[end - 1] == ' ' || line[end - 1] == '-')) --end;
  line[end] = 0;
}

bool fitsBeforeBar(const char *line, const char *addition, int32_t limitColumn) {
  return limitColumn <= 0 || textLength(line) + textLength(addition) <= limitColumn;
}

// Appends the piece only when all of it stands before the buttons: a count cut there would read
// as another number. Whether it was appended.
bool appendWhole(char *line, const char *piece, int32_t limitColumn) {
  if (!fitsBeforeBar(line, piece, limitColumn)) return false;
  appendFormat(line, kLineBuffer, "%s", piece);
  return true;
}

// The same, with the cells from the piece's offset on given the code.
bool appendWholeCoded(char *line, char *attrs, const char *piece, int32_t limitColumn,
                      int32_t codedFrom, char code) {
  // The length before the append turns the offset within the piece into a column of the line. A
  // codedFrom of -1 leaves the cells as they are.
  int32_t from = textLength(line);
  if (!appendWhole(line, piece, limitColumn)) return false;
  if (codedFrom >= 0) codeCells(attrs, from + codedFrom, textLength(line), code);
  return true;
}

// Stores a mask line: its operators coded, the mask's column range noted for clicks and, when
// the mask has the focus, its cursor cell.
void storeMaskRow(TextView *view, int32_t row, const char *line, char *attrs, const char *lead,
                  const char *shown, int32_t *columns, bool focus, int32_t cursorColumn) {
  view->setRowText(row, line, 0, 0);
  // Both leads are 7 characters long, so the mask starts at column 7 in text and attributes alike.
  // The noted range runs from there to the column behind the last mask character.
  if (strncmp(line, lead, 7) == 0) {
    int32_t n = textLength(shown);
    if (n > 793) n = 793;
    view->markMaskOperators(line + 7, attrs + 7, n);
    columns[0] = 7;
    columns[1] = 7 + n;
  }
  // Set after the operator codes, so the cursor wins in a shared cell. Behind the last character
  // it stands on the closing "<".
  if (focus && cursorColumn >= 0 && 7 + cursorColumn < kAttrCells) attrs[7 + cursorColumn] = 'e';
  view->setRowAttrs(row, attrs, 0);
}

}  // namespace

void TextView::markMaskOperators(const char *mask, char *attrs, int32_t length) {
  if (search.allowops) markOperatorCodes(mask, attrs, length);
}

// Keeps each mask's cursor inside its text and scrolls the mask just far enough to show it.
// Returns 0, or without changes 1 when the character width is unknown and 9 when the view is too
// narrow.
int TextView::scrollMaskTexts() {
  if (charWidth <= 0) return 1;
  // composeBottomLines takes off the same 9 columns for its mask width; the two must stay equal,
  // or the cursor could be scrolled to a column that is not shown.
  int32_t w = textAreaColumns() - 9;
  if (w < 0) return 9;
  // freeWidth receives the pixels left beside the shown part; it is negative when the text runs on
  // past the width.
  struct Mask {
    const char *text;
    int32_t *cursor, *scroll, *freeWidth;
  } masks[2] = {{pos.findMask, &pos.findCursor, &pos.findScroll, &maskFreeFind},
                {pos.pathMask, &pos.pathCursor, &pos.pathScroll, &maskFreePath}};
  for (Mask &m : masks) {
    int32_t length = textLength(m.text);
    int32_t c = clampTo(*m.cursor, 0, length);
    int32_t s = clampTo(*m.scroll, 0, length > 0 ? length - 1 : 0);
    // A mask that fits whole is never left scrolled.
    if (w >= length) s = 0;
    if (c < s) {
      s = c;
    } else {
      // Behind the text the cursor may use the column of the closing "<", hence one column more.
      // With w = 10, length 30 and scroll 0, cursor 15 moves the scroll to 6 and cursor 30 moves
      // it to 20.
      int32_t lastVisible = c < length ? s + w - 1 : s + w;
      if (lastVisible < c) s = clampTo(s + c - lastVisible, 0, length > 0 ? length - 1 : 0);
    }
    *m.cursor = c;
    *m.scroll = s;
    *m.freeWidth = (w - textLength(m.text + s)) * charWidth;
  }
  return 0;
}

// Composes again without losing what the last pass used up: a status shown once and the suppressed
// "no hit" are put back first. The expiry of 0 lets the status count as shown once again.
void TextView::recomposeBottomLines() {
  if (!statusText[0] && shownOnceStatus[0]) {
    copyBounded(statusText, shownOnceStatus, sizeof statusText);
    statusExpiryTick = 0;
  }
  if (shownSuppressedNoHit) pos.noHitSuppressed = 1;
  composeBottomLines();
}

// Writes the path line into the last row and the find line into the one above it. Composing has
// side effects: it uses up a status that has run out and the no-hit suppression. Both are
// remembered here so that recomposeBottomLines can repeat the pass.
void TextView::composeBottomLines() {
  if (rows < 2) return;
  composedBarLeft = buttonBarLeft;
  shownOnceStatus[0] = 0;
  shownSuppressedNoHit = pos.noHitSuppressed;
  TextStore *st = store ? store : &mainText;
  int64_t now = currentTick();
  bool intro = hasOnlyIntro();
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  bool busy = reloadBusy.load() != 0;

  int32_t findLength = textLength(pos.findMask), pathLength = textLength(pos.pathMask);
  // Clamped here as well, since the pointers into the masks below need offsets within the present
  // texts.
  pos.findCursor = clampTo(pos.findCursor, 0, findLength);
  pos.pathCursor = clampTo(pos.pathCursor, 0, pathLength);
  pos.findScroll = clampTo(pos.findScroll, 0, findLength > 0 ? findLength - 1 : 0);
  pos.pathScroll = clampTo(pos.pathScroll, 0, pathLength > 0 ? pathLength - 1 : 0);
  const char *findShown = pos.findMask + pos.findScroll;
  const char *pathShown = pos.pathMask + pos.pathScroll;
  int32_t maskWidth = clampTo(textAreaColumns() - 9, 0, 782);
  // Cursor position within the shown part: cursor 15 at scroll 6 gives 9. It is negative when the
  // cursor is scrolled out to the left, and storeMaskRow then draws none.
  int32_t findCursorColumn = pos.findCursor - clampTo(pos.findScroll, 0, 792);
  int32_t pathCursorColumn = pos.pathCursor - clampTo(pos.pathScroll, 0, 792);
  int32_t lineWidth =
      charWidth > 0 ? (buttonBarLeft ? buttonBarLeft : textAreaRight()) / charWidth : kAttrCells;
  const char *title = kProgramBanner;
  int32_t titleLength = textLength(title);
  bool rightPart = charWidth > 0 && buttonBarLeft != 0 && isTwoThirdsWide();
  // The last column left of the buttons the last paint placed, else the view's last one.
  int32_t limitColumn = 0;
  if (charWidth > 0 && buttonBarLeft > 0) {
    // With the bar at 500, the text at 4 and characters 8 wide, this is 496 / 8 - 1 = 61.
    limitColumn = (buttonBarLeft - textLeft) / charWidth - 1;
    if (limitColumn < 1) limitColumn = 1;
  } else if (charWidth > 0) {
    // Without buttons beside them the lines end where the view does.
    limitColumn = textAreaColumns();
  }

  char line[kLineBuffer];
  char attrs[kRowSlot];

  // The path line.
  memset(attrs, ' ', kAttrCells);
  attrs[kAttrCells] = 0;
  int32_t visiblePath = textLength(pathShown) < maskWidth ? textLength(pathShown) : maskWidth;
  refreshFileCounts();
  // tight drops the word "selected", veryTight also the distance. At a line width of 100, a mask
  // of 55 columns is very tight (105) but not tight (95).
  bool tight = visiblePath + 40 >= lineWidth || buttonBarLeft == 0;
  bool veryTight = visiblePath + 50 >= lineWidth || buttonBarLeft == 0;
  int64_t files = pos.selectedFiles, lines = pos.selectedLines, scanned = pos.linesScanned;
  // -1 means there are no selection counts, so the store's totals are shown, without the word
  // "selected".
  if (pos.selectedFiles == -1) {
    files = st->fileCount();
    lines = st->lineCount();
    scanned = 0;
    tight = true;
  }
  line[0] = 0;
  appendFormat(line, kLineBuffer, "path: >%.*s<", maskWidth, pathShown);
  if (!intro) {
    // Each count whole with its word, or not at all; the shorter form first where the long one
    // has no room.
    char piece[120];
    bool shown;
    if (files > 0) {
      snprintf(piece, sizeof piece, " - %lu files%s.", static_cast<unsigned long>(files),
               tight ? "" : " selected");
      shown = appendWhole(line, piece, limitColumn);
      if (!shown && !tight) {
        snprintf(piece, sizeof piece, " - %lu files.", static_cast<unsigned long>(files));
        shown = appendWhole(line, piece, limitColumn);
      }
      // The number of scanned lines goes before the selected ones whenever a search has left one.
      int64_t n = scanned > 0 ? scanned : lines;
      if (shown && n > 0 && !veryTight) {
        char distance[120];
        formatLineDistance(distance, sizeof distance, n, isTwoThirdsWide(),
                           settingsStore.getFlag(SET_SHOWMILES) != 0);
        appendWholeCoded(line, attrs, distance, limitColumn, 0, 'g');
      }
    } else {
      shown = appendWhole(line, tight ? " - no match." : " - no matching files.", limitColumn);
      if (!shown && !tight) appendWhole(line, " - no match.", limitColumn);
    }
  }
  if (rightPart) {
    char info[190];
    info[0] = 0;
    if (positionHighlight && lastMouseLine >= 0) {
      if (positionHighlightVariant)
        snprintf(info, sizeof info, "%03ld:%03ld %ld", static_cast<long>(lastMouseBlockLine - 1),
                 static_cast<long>(lastMouseColumn), static_cast<long>(lastMouseLine));
      else
        snprintf(info, sizeof info, "%03ld:%03ld", static_cast<long>(lastMouseBlockLine - 1),
                 static_cast<long>(lastMouseColumn));
    } else if (!intro) {
      int32_t loaded = st->fileCount();
      snprintf(info, sizeof info, "%lu file%s", static_cast<unsigned long>(loaded),
               loaded == 1 ? "" : "s");
    }
    // Pads the info so that it ends level with the title on the line above; the 6 stands for "
    // Tab=" and one digit. With a title of 30 and "12 files" the pad is 16, and 8 + 16 + 6 is 30;
    // a two-digit tab size takes one blank less.
    int32_t pad = titleLength - textLength(info) - 6 - (pos.tabSize > 9 ? 1 : 0);
    if (pad > 0) {
      int32_t n = textLength(info);
      for (int32_t i = 0; i < pad && n < static_cast<int32_t>(sizeof info) - 1; i++) info[n++] = ' ';
      info[n] = 0;
      appendFormatted(info, sizeof info, " Tab=%lu", static_cast<unsigned long>(pos.tabSize));
    }
    int32_t widest = textLength(info) > titleLength ? textLength(info) : titleLength;
    int32_t column = lineWidth - widest - 3;
    // The info is left out whole when it would touch the text before it or run under the buttons.
    if (textLength(line) < column && column + textLength(info) < kAttrCells &&
        (limitColumn <= 0 || column + textLength(info) <= limitColumn))
      placeAt(line, attrs, column, info);
  }
  cutAtBar(line, 7 + visiblePath + 1, limitColumn);
  storeMaskRow(this, rows - 1, line, attrs, "path: >", pathShown, pathMaskColumns,
               pos.pathFocus != 0, pathCursorColumn);

  // The find line.
  memset(attrs, ' ', kAttrCells);
  attrs[kAttrCells] = 0;
  line[0] = 0;
  appendFormat(line, kLineBuffer, "find: >%.*s<", maskWidth, findShown);
  if (findMaskResetPending) {
    int32_t n = textLength(findShown) < maskWidth ? textLength(findShown) : maskWidth;
    codeCells(attrs, 7, 7 + n, 'g');
  }
  // Set only when the status text takes the place of the hit counts. In the other cases the counts
  // come first and the status is appended behind them.
  bool messageShown = false;
  bool oneLineSelection = selection.firstLine != -1 && selection.firstColumn != -1 &&
                          selection.firstColumn != selection.lastColumn;
  if (userCommandRunning) {
    appendFormat(line, kLineBuffer, " - waiting for user command. ");
  } else if (!busy && !oneLineSelection) {
    if (completion[0]) {
      appendFormat(line, kLineBuffer, " - %.50s", completion);
    } else if (statusText[0]) {
      appendFormat(line, kLineBuffer, " - %s", withoutHash(statusText));
      messageShown = true;
    }
  } else if (!busy) {
    // Later tests overwrite earlier ones: Ctrl wins over Shift, Alt over both, and gesture 2 over
    // all keys. With assist on and no key or button held the verb stays empty and no hint appears.
    const char *verb = assist ? "" : "search";
    const char *addition = "";
    if (shiftDown) {
      verb = "search";
      if (rightButtonDown) addition = ", in other view";
    }
    if (ctrlDown) verb = rightButtonDown ? "bookmarking" : "copy";
    if (!ctrlDown && (rightButtonDown || middleButtonDown)) {
      verb = "search";
      addition = ", in other view";
    }
    if (altDown) verb = "bookmarking";
    if (selection.gesture == 2) verb = "highlight";
    if (verb[0]) {
      char hint[80];
      snprintf(hint, sizeof hint, " - select for %s%s", verb, addition);
      appendWhole(line, hint, limitColumn);
    }
  }
  if (!messageShown && !intro) {
    // The counts and their words whole or not at all; "case" and its full stop coded.
    char piece[160];
    if (pos.hitCount > 0) {
      int32_t n = snprintf(piece, sizeof piece, " - %lu hits%s",
                           static_cast<unsigned long>(pos.hitCount),
                           pos.caseSensitive ? ", case." : ".");
      // In " - 12 hits, case." the length is 17, so coding starts at 12, the "c" of "case.".
      bool shown = appendWholeCoded(line, attrs, piece, limitColumn,
                                    pos.caseSensitive ? n - 5 : -1, '1');
      // A hint that would run under the buttons is left out rather than cut.
      if (shown && assist && firstTypingTick != 0 && now - firstTypingTick < kHintMillis)
        appendWhole(line, " Press INSERT to type another word.", limitColumn);
    } else {
      const char *state = "";
      bool noHitText = false;
      if (searchState == 2) {
        state = "*";
      } else if (searchState == 1) {
        // "no hit" needs a find mask, no running search state, no suppression, and neither filter
        // mode 2 nor position source 2.
        state = "-";
      } else if (filterMode != 2 && pos.findMask[0] && !pos.noHitSuppressed &&
                 positionSource != 2) {
        if (noHitTick == 0) noHitTick = now;
        // The long form is measured with its separator and full stop, so the short one is chosen
        // when the whole would not stand before the buttons.
        state = assist && now - noHitTick < kHintMillis &&
                        fitsBeforeBar(line, " - no hit. Press INSERT to type another word.",
                                      limitColumn)
                    ? "no hit. Press INSERT to type another word"
                    : "no hit";
        noHitText = true;
      }
      // The suppression holds for one composing only.
      pos.noHitSuppressed = 0;
      const char *tail = pos.caseSensitive ? (noHitText ? ", case" : "case") : (noHitText ? "." : "");
      int32_t n = snprintf(piece, sizeof piece, " - %s%s", state, tail);
      // Here the tail ends in "case" without a full stop, so the coded part is the last 4
      // characters, not 5.
      appendWholeCoded(line, attrs, piece, limitColumn, pos.caseSensitive ? n - 4 : -1, '1');
    }
  }
  if (statusText[0]) {
    if (!messageShown) {
      int32_t room = kLineBuffer - 10 - textLength(line) - 1;
      if (room > 0) appendFormat(line, kLineBuffer, " %.*s", room, withoutHash(statusText));
    }
    // Tested after the text went into the line, so even an expired status is shown once. An expiry
    // of 0 means exactly that: one showing, then it moves to shownOnceStatus.
    if (statusExpiryTick == 0 || statusExpiryTick <= now) {
      copyBounded(shownOnceStatus, statusText, sizeof shownOnceStatus);
      statusText[0] = 0;
      statusExpiryTick = 0;
    }
  }
  if (textLength(line) < 924 && charWidth > 0 && buttonBarLeft != 0) {
    int32_t from = textLength(line);
    char piece[80];
    if (from < lineWidth - 12 && pos.findMask[0]) {
      if (traceMode)
        snprintf(piece, sizeof piece, " %llu/%llu msec",
                 static_cast<unsigned long long>(pos.searchTicks),
                 static_cast<unsigned long long>(pos.searchMillis));
      else
        snprintf(piece, sizeof piece, " %llu msec",
                 static_cast<unsigned long long>(pos.searchMillis));
      char mach[40];
      // The speed is added only behind a time that found room, as it would have nothing to refer
      // to otherwise.
      if (appendWhole(line, piece, limitColumn) && settingsStore.getFlag(SET_SHOWSPEED) &&
          findLength + 23 < lineWidth && isWideLayout() &&
          formatMach(mach, sizeof mach, pos.linesScanned, pos.searchMillis))
        appendWhole(line, mach, limitColumn);
    }
    if (traceMode && textLength(line) + 8 < lineWidth) {
      snprintf(piece, sizeof piece, ", %lld upd", static_cast<long long>(composeMillis));
      appendWhole(line, piece, limitColumn);
    }
    if (traceMode && textLength(line) + 4 < lineWidth && (shiftDown || ctrlDown || altDown)) {
      snprintf(piece, sizeof piece, " %s%s%s%s", "", shiftDown ? "S" : "", ctrlDown ? "C" : "",
               altDown ? "A" : "");
      appendWhole(line, piece, limitColumn);
    }
    // Codes whatever the steps above added, from the length noted before them; with nothing added
    // the range is empty.
    codeCells(attrs, from, textLength(line), 'g');
  }
  // The title is left out when the find line reaches its place or it would run under the buttons.
  if (rightPart && textLength(line) < lineWidth - titleLength - 3 &&
      (limitColumn <= 0 || lineWidth - 3 <= limitColumn))
    placeAt(line, attrs, lineWidth - titleLength - 3, title);
  int32_t visibleFind = textLength(findShown) < maskWidth ? textLength(findShown) : maskWidth;
  cutAtBar(line, 7 + visibleFind + 1, limitColumn);
  // The focus test is the reverse of the path line's, so just one of the two rows gets the mask
  // cursor.
  storeMaskRow(this, rows - 2, line, attrs, "find: >", findShown, findMaskColumns,
               pos.pathFocus == 0, findCursorColumn);
}
