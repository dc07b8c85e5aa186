// The composition of a view's screen: its rows and their attribute codes, built afresh from the
// current line source whenever anything visible changes.
#include <cstring>

#include "base/clock.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/help_links.h"
#include "render/screen_codes.h"
#include "render/syntax_colouring.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

namespace {

// Bounds the repeated searches on one line, so that a very long line with countless hits cannot
// hold up the screen.
constexpr int kMaxRounds = 1000;
const char *const kFilteredTitle = "Filtered Result View. Click Any Line To Enter Text.";
const char *const kFileListTitle = "List Of Files. Click Any Line To Enter Text.";

// The flag byte of a line of the view's current source, for the colouring's comment carry.
uint8_t *viewLineFlags(void *owner, int32_t line) {
  // composeTextRows passes the view as flagsOwner, which is what makes this cast valid.
  TextView *view = static_cast<TextView *>(owner);
  if (view->filterMode == 0) return reinterpret_cast<uint8_t *>(view->lineFlagsAlt(line));
  // The low byte of a list row's mark word is its syntax family.
  if (line >= 0 && line < view->filteredCount && view->filterMarks)
    return reinterpret_cast<uint8_t *>(view->filterMarks + line);
  // A row outside the list still gets a byte that can be read and written.
  return reinterpret_cast<uint8_t *>(view->spareFlags + 1);
}

bool sparedCode(char c) { return c == 'T' || c == 't' || c == 'u'; }

// Marks a found span of the expanded line on the visible cells: a start left of the window
// shortens it; a span reaching past cell 800 is left out.
void markSpan(char *attrs, int32_t offset, int32_t start, int32_t length, char code,
              bool spareTabCode) {
  // With offset 10, a span at 7 of length 5 becomes s = -3; three cells are cut off and cells 0
  // and 1 get the code.
  int32_t s = start - offset;
  int32_t n = length;
  if (s < 0) {
    n += s;
    s = 0;
  }
  if (n <= 0 || s + n > kAttrCells) return;
  for (int32_t i = s; i < s + n; i++) {
    char c = attrs[i];
    // Cells with a spared code keep it. Find hits also leave the tab codes standing.
    if (sparedCode(c) || (spareTabCode && c == '\t')) continue;
    attrs[i] = code;
  }
}

// Every occurrence of the word, behind the previous one; at most 1000 per line.
void markWord(const char *line, const char *word, int caseSensitive, char *attrs, int32_t offset,
              char code, int bail) {
  int32_t wordLength = static_cast<int32_t>(strlen(word));
  // An empty word would match without moving forward.
  if (wordLength == 0) return;
  int32_t lineLength = static_cast<int32_t>(strlen(line));
  int32_t from = 0;
  for (int round = 0; round < kMaxRounds && from < lineLength; round++) {
    int index = -1;
    if (!findText(line + from, word, caseSensitive, &index) || index < 0) return;
    markSpan(attrs, offset, from + index, wordLength, code, false);
    if (round == kMaxRounds - 1) {
      if (traceMode) logError(0, "bail (%d)", bail);
      return;
    }
    // Hits do not overlap: "aa" is found in "aaaa" at 0 and 2.
    from += index + wordLength;
  }
}

bool beginsWithNameAndBlanks(const char *line, const char *name) {
  size_t n = strlen(name);
  if (n == 0 || strncmp(line, name, n) != 0) return false;
  for (const char *p = line + n; *p; p++)
    if (*p != ' ') return false;
  return true;
}

}  // namespace

// Lines below 22 px need two rows for the assist header: 20 px gives 2 rows, 24 px gives 1.
int32_t TextView::headerRowCount() {
  if (!settingsStore.getFlag(SET_ASSIST)) return 0;
  return lineHeight < 22 ? 2 : 1;
}

// Works out the title for any top line without changing the view, so the scrolling helpers can try
// a position first. Null means no title row, while an empty text still takes up a row. fill may be
// null.
const char *TextView::titleAt(uint32_t top, char *fill) {
  TextStore *st = store ? store : &mainText;
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  const char *title = nullptr;
  char code = ' ';
  if (reloadBusy.load() == 0 && !hasOnlyIntro()) {
    if (filterMode == 1) {
      title = kFilteredTitle;
      code = 'h';
    } else if (filterMode == 2) {
      title = kFileListTitle;
      code = 'h';
    } else if (prefixMode) {
      // The title names the file of the line just below the header rows. If that line is the first
      // of its block, no title is set.
      int32_t line = static_cast<int32_t>(top) + headerRowCount();
      int32_t blockIndex = -1;
      TextBlock *block =
          line < st->lineCount() ? st->blockForLine(line, nullptr, &blockIndex, 6101) : nullptr;
      if (blockIndex >= 0 && block && block->fileName() && line != block->firstLine)
        title = block->fileName();
    } else if (settingsStore.hasWorkspacePath()) {
      title = settingsStore.workspacePath();
      code = 'h';
    }
  }
  // The start of the text overrides what was chosen above. In prefix mode without assist, tops 0
  // and 1 have an empty title row and top 2 has none.
  if (filterMode == 0) {
    if (prefixMode && !assist) {
      if (top <= 1) title = "";
      else if (top == 2) title = nullptr;
    } else if (top == 0 && assist) {
      title = nullptr;
    }
  }
  if (fill) *fill = code;
  return title;
}

int32_t TextView::firstTextRow(uint32_t top) {
  return headerRowCount() + (titleAt(top, nullptr) ? 1 : 0);
}

// The last two rows belong to the bottom lines. 40 rows with two header rows and a title leave 35.
int32_t TextView::textRowCount() {
  int32_t n = rows - 2 - firstTextRow();
  return n > 0 ? n : 0;
}

// Row r stands for line topLine + r even where a header or title covers it. Covered lines are
// therefore skipped here, not pushed down.
int64_t TextView::firstVisibleLine() { return static_cast<int64_t>(pos.topLine) + firstTextRow(); }

// Row rows - 3 is the last text row. In an empty text the result is -1.
int64_t TextView::lastVisibleLine() {
  int64_t last = static_cast<int64_t>(pos.topLine) + rows - 3;
  int64_t end = static_cast<int64_t>(lineCount()) - 1;
  return last < end ? last : end;
}

uint32_t TextView::topLineWithRowsAbove(int64_t line, int32_t above) {
  if (above < 0) above = 0;
  // Whether a title covers a row depends on the top line itself: the top with a title row
  // first, else the one without; either shows the line.
  int32_t header = headerRowCount();
  int64_t top = line - header - 1 - above;
  if (top > 0 && firstTextRow(static_cast<uint32_t>(top)) == header) {
    int64_t untitled = line - header - above;
    if (firstTextRow(static_cast<uint32_t>(untitled)) == header) top = untitled;
  }
  return static_cast<uint32_t>(top > 0 ? top : 0);
}

// The wanted row is used if neither header nor title covers it at that top. Otherwise the line
// moves to the first text row, and near the start of the text the top is 0.
uint32_t TextView::topLineForRow(int64_t line, int32_t row) {
  int64_t top = line - row;
  if (top >= 0 && row >= firstTextRow(static_cast<uint32_t>(top))) return static_cast<uint32_t>(top);
  if (top < 0) return 0;
  return topLineWithRowsAbove(line, 0);
}

int64_t TextView::lineAtFocusRow() {
  int32_t row = resultFocusRow();
  int32_t first = firstTextRow();
  // A focus row hidden under the header or title counts as the first text row.
  return static_cast<int64_t>(pos.topLine) + (row > first ? row : first);
}

// Without a title the row below the header rows shows a line like the rows below it.
bool TextView::isTextRow(int32_t row) {
  // titleRowShown tells what the last fillScreen composed, so this answers for the screen as it
  // stands, not for a new top line.
  return headerRowCount() + (titleRowShown ? 1 : 0) <= row && row < rows - 2;
}

bool TextView::isTitleRow(int32_t row) {
  return titleRowShown && row == headerRowCount() && strlen(curFile) > 1;
}

int32_t TextView::textAreaColumns() const {
  if (charWidth <= 0) return kAttrCells;
  return (textAreaRight() - textLeft) / charWidth;
}

// Gives the cells from the first to the last character that is not blank, counted from the
// window's left edge. Four blanks and "abc" give start 2 and length 3 at offset 2, but start 0 and
// length 2 at offset 5. A blank or scrolled-out line gives 0.
int32_t TextView::visibleExtent(const char *text, int32_t *start, int32_t *length) {
  *start = 0;
  *length = 0;
  int32_t first = -1, last = -1;
  for (int32_t i = 0; text[i]; i++)
    if (text[i] != ' ' && text[i] != '\t') {
      if (first < 0) first = i;
      last = i;
    }
  int32_t offset = pos.hOffset;
  if (first < 0 || last < offset) return 0;
  int32_t from = first > offset ? first : offset;
  int32_t n = last - from + 1;
  int32_t limit = columns > 0 ? columns : kAttrCells;
  if (n > limit) n = limit;
  *start = from - offset;
  *length = n;
  return n;
}

// Runs the find expression over a line again and again, each time behind the previous hit.
template <typename Mark>
static void eachHit(SearchContext &search, const SearchExpression &expr, const char *line,
                    int bail, Mark mark) {
  int32_t lineLength = static_cast<int32_t>(strlen(line));
  int start = 0;
  for (int round = 0; round < kMaxRounds; round++) {
    int offset = -1, length = 0;
    if (!search.matchLine(line, 0, expr, search.searchMap, &offset, &length, start)) return;
    // A hit without length would be found again at the same place for ever, so it ends the search.
    if (offset < 0 || length <= 0) return;
    mark(offset, length);
    if (round == kMaxRounds - 1) {
      if (traceMode) logError(0, "bail (%d)", bail);
      return;
    }
    int next = offset + length;
    if (next <= start || next >= lineLength) return;
    start = next;
  }
}

// Builds rows and codes from top to bottom: header rows, title, text rows, bottom lines. The title
// comes before the text because it decides which row the text begins in.
void TextView::fillScreen(int) {
  int64_t startTick = currentTick();
  pictureCount = 0;
  TextBlock *mouseBlock = nullptr;
  if (mouseX > 0 && mouseY > 0) locateMouse(mouseX, mouseY, &mouseBlock);
  prepareSearch(false);

  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  int32_t header = headerRowCount();
  if (assist)
    for (int32_t r = 0; r < header; r++) {
      setRowText(r, "", 0, 0);
      setRowAttrs(r, "", 0);
    }
  int32_t row = header;

  // The title row.
  titleRowShown = 0;
  // At 1 the text rows are composed blank; from 2 on they are left as they are.
  int32_t busyCode = reloadBusy.load();
  bool intro = hasOnlyIntro();
  char fill = ' ';
  const char *title = titleAt(pos.topLine, &fill);
  if (title) {
    const char *shown = title;
    if (charWidth > 0) {
      int32_t right = topRowRight;
      // With assist on, or without a known end of the top row, the title may use the whole text
      // area.
      if (right < 1 || assist) right = textAreaRight();
      // The row ends before the scroll bar beside it: the end of a long name stays in view.
      if (besideScrollBar(textTop + row * lineHeight) && scrollBarLeft() < right)
        right = scrollBarLeft();
      int32_t available = (right - textLeft) / charWidth;
      int32_t length = static_cast<int32_t>(strlen(title));
      // The start of a long title is cut off: with room for 30 cells, a title of 50 characters is
      // shown from its character 20 on.
      if (available <= 0) shown = "";
      else if (length > available) shown = title + length - available;
    }
    setRowText(row, shown, row == 0, 0);
    titleRowShown = 1;
    char attrs[kRowSlot];
    memset(attrs, fill, kAttrCells);
    attrs[kAttrCells] = 0;
    setRowAttrs(row, attrs, 1);
    row++;
  }
  // A last line of -1 means a selection by columns within one line. The title row takes part when
  // that line is the top line.
  if (titleRowShown && selection.lastLine == -1 && selection.firstLine == pos.topLine &&
      selection.firstColumn != -1 && selection.lastColumn != -1) {
    int32_t first = selection.firstColumn < 0 ? 0 : selection.firstColumn;
    int32_t last = selection.lastColumn;
    // Both columns are inclusive unless endExclusive is set: 3 to 7 are five cells, or four with
    // it.
    int32_t n = last - first + 1 - (selection.endExclusive ? 1 : 0);
    if (first < kAttrCells && last > 0 && last < kAttrCells && first <= last &&
        first + n <= kAttrCells) {
      char attrs[kRowSlot];
      memcpy(attrs, rowAttrs[header], kRowSlot);
      fillAttrs(attrs, first, 's', n);
      attrs[kAttrCells] = 0;
      setRowAttrs(header, attrs, 0);
    }
  }

  bool showHits = filterMode == 0 || filterHits;
  bool syntaxOn = syntaxHighlighting != 0;
  screenBlank = 1;
  // Rows behind this one are left to composeBottomLines, and the cap keeps the row index within
  // the screen.
  int32_t lastRow = rows - 3;
  if (lastRow > kScreenRows - 1) lastRow = kScreenRows - 1;

  if (intro) {
    for (; row <= lastRow; row++) {
      setRowText(row, "", 0, 0);
      setRowAttrs(row, "", 0);
    }
  } else if (busyCode < 2) {
    composeTextRows(row, lastRow, busyCode != 0, showHits, syntaxOn, mouseBlock, startTick);
  }
  composeBottomLines();
  composeMillis = currentTick() - startTick;
}

// Each row starts with one base code, and later steps write over earlier ones: stored colours,
// syntax, prefix and position marks, find hits, word highlights, selection, marked range and
// flash. Moving a step changes which mark wins. The codes T, t and u survive those steps that
// check sparedCode.
void TextView::composeTextRows(int32_t row, int32_t lastRow, bool busy, bool showHits,
                               bool syntaxOn, TextBlock *mouseBlock, int64_t startTick) {
  TextStore *st = store ? store : &mainText;
  // A tab size of 0 or less is replaced by 1 before the tabs are expanded.
  render.tabSize = pos.tabSize > 0 ? pos.tabSize : 1;
  render.horizontalOffset = pos.hOffset;
  render.filteredView = filterMode != 0;
  render.lineFlags = viewLineFlags;
  render.flagsOwner = this;
  render.lineHeight = lineHeight;
  const int32_t offset = pos.hOffset;
  const SearchExpression &find = pos.findExpr;
  const bool tabOperators = (find.hasTab || find.hasColumn) != 0;
  const bool maskGiven = pos.findMask[0] != 0;
  const char *prefix = filePrefix();
  const bool usePrefix = prefixMode && prefix && prefix[0];
  StringTable *highlights = highlightList();

  // These carry over from row to row: the last block is handed to the next lookup, and nameRow
  // tells a row what the one above it was.
  TextBlock *block = nullptr;
  int32_t blockIndex = -1;
  SyntaxLanguage *language = nullptr;
  bool selected = true;
  bool nameRow = false;  // the previous row was a header line whose name stands on this one
  int32_t count = lineCount();
  char attrs[kRowSlot];
  // Static buffers are shared by all views, so two threads must not compose rows at the same time.
  static char skeleton[kScratchCells], skeletonExpanded[kScratchCells];

  for (; row <= lastRow; row++) {
    int64_t line = static_cast<int64_t>(pos.topLine) + row;
    bool exists = line < count;
    int32_t ln = static_cast<int32_t>(line);
    if (!busy && exists && (syntaxOn || st->colourText)) {
      if (filterMode != 0) {
        // A row number in a filtered list is no line number of the store, so the block is found
        // through the text's address. Without a block index the file selection is not asked.
        block = st->blockForPointer(lineText(ln), block);
        blockIndex = -1;
      } else {
        block = st->blockForLine(ln, block, &blockIndex, 6101);
      }
      if (syntaxOn) {
        selected = true;
        if (filterMode == 0 && markExcluded && fileSelection.built && blockIndex >= 0)
          selected = isFileSelected(blockIndex) != 0;
        language = block && block != &st->nullBlock ? configFile.findLanguage(block) : nullptr;
      }
    }
    if (!exists) {
      setRowText(row, "", 0, 0);
      setRowAttrs(row, "", 0);
      nameRow = false;
      continue;
    }
    // 'f' marks rows of the file list and name rows, '_' the lines of files that are not selected.
    memset(attrs, filterMode == 2 || nameRow ? 'f' : (selected ? ' ' : '_'), kAttrCells);
    attrs[kAttrCells] = 0;
    // During a reload the line texts are not touched; the row gets its base code only.
    if (busy) {
      setRowText(row, "", 0, 0);
      setRowAttrs(row, attrs, 0);
      nameRow = false;
      continue;
    }
    const char *text = lineText(ln);
    uint8_t flagByte = static_cast<uint8_t>(*lineFlags(ln) & 0xFF);
    if (nameRow && mouseBlock && beginsWithNameAndBlanks(text, curFile)) memset(attrs, 'F', kAttrCells);

    if (block && block->colourText && filterMode == 0) {
      // Such a block keeps a second string behind each line's end, with one code per character.
      const char *codes = text + strlen(text) + 1;
      char line1[kRowSlot];
      int32_t n = static_cast<int32_t>(strnlen(codes, kAttrCells));
      memcpy(line1, codes, static_cast<size_t>(n));
      line1[n] = 0;
      // The tabs are copied into the codes so that both strings expand to the same cells.
      for (int32_t i = 0; i < n && text[i]; i++)
        if (text[i] == '\t') line1[i] = '\t';
      int32_t m = expandTabs(render, line1, skeletonExpanded, kScratchCells, 0, nullptr, 0);
      for (int32_t i = 0; i < kAttrCells && offset + i < m; i++) attrs[i] = skeletonExpanded[offset + i];
    }

    if ((flagByte & 0x3F) == kFamilyHelp &&
        decorateHelpLinks(this, ln, text, decoratedLine, sizeof decoratedLine, attrs, kAttrCells,
                          -1, nullptr))
      text = decoratedLine;

    // These expressions match the text with its tabs, but codes belong to expanded cells. A
    // skeleton of equal length carries the hits across: for "a", a tab and "bc" with a hit on "bc"
    // it is blank, tab, x, x, and it is then expanded like the text.
    if (tabOperators && maskGiven) {
      int32_t n = 0;
      for (; text[n] && n < kScratchCells - 1; n++) skeleton[n] = text[n] == '\t' ? '\t' : ' ';
      skeleton[n] = 0;
      if (strchr(text, '\t')) {
        eachHit(search, find, text, 1, [&](int at, int length) {
          for (int i = at; i < at + length && i < n; i++)
            if (skeleton[i] != '\t') skeleton[i] = 'x';
        });
        int32_t m = expandTabs(render, skeleton, skeletonExpanded, kScratchCells, 0, nullptr, 0);
        for (int32_t i = 0; i < kAttrCells && offset + i < m; i++)
          if (skeletonExpanded[offset + i] == 'x') attrs[i] = 'x';
      }
    }

    // From here on, positions count in the expanded line, and attrs begins at the horizontal
    // offset.
    int32_t length = expandTabs(render, text, expandedLine, kScratchCells,
                                (showTabs ? 1 : 0) | (tabOperators ? 2 : 0), attrs, kAttrCells);
    const char *expanded = expandedLine;

    if (syntaxOn && !nameRow) colorizeLine(render, ln, expanded, attrs, kAttrCells, language);

    bool nextIsName = false;
    // The row of a prefix line is coloured as a whole. Unless the name stands on that line, the
    // next row is treated as the name row, which also keeps it from syntax colouring.
    if (usePrefix && selected && strncmp(expanded, prefix, strlen(prefix)) == 0) {
      memset(attrs, 'f', kAttrCells);
      if (!nameOnPrefixLine) nextIsName = true;
    }

    int32_t visibleStart = 0, visibleLength = 0;
    if (activeBookmarkSet >= 0 && pos.inUse && pos.spotLine == line) {
      if (visibleExtent(expanded, &visibleStart, &visibleLength) > 0) {
        // The extent is limited in length only, so a late start could still run past the last
        // cell.
        if (visibleLength > kAttrCells - 1 - visibleStart) visibleLength = kAttrCells - 1 - visibleStart;
        fillAttrs(attrs, visibleStart, 'm', visibleLength);
      }
    } else if (positionHighlightLine == line) {
      for (int32_t i = 0; i < kAttrCells - 1 && offset + i < length; i++)
        if (!sparedCode(attrs[i])) attrs[i] = 'x';
    }

    if (markedLine == line) memset(attrs, 'm', kAttrCells);

    if (focusLine > 0 && focusLine == line) {
      // The row stays emphasised until its time is over; the first composition after that clears
      // focusLine. All rows are measured against the one start time.
      if (startTick <= focusLineExpiry) memset(attrs, 31, kAttrCells);
      else focusLine = -1;
    }

    if (showHits && maskGiven)
      eachHit(search, find, expanded, 2,
              [&](int at, int n) { markSpan(attrs, offset, at, n, 'x', true); });

    if (clipWordGroup && length > offset) markClipWords(expanded + offset, attrs, kAttrCells);

    if (configFile.wordShowDelay > 0 && mouseWord[0] && hoverWordShown)
      markWord(expanded, mouseWord, markCase, attrs, offset, '@', 3);

    if (highlights) {
      // Counting starts again on each line, so an entry has the same colour everywhere. Entries
      // without a known colour name take 58 to 62 in turn, and the sixth gets 58 again.
      int32_t automatic = 0;
      for (int32_t i = 0; i < highlights->numberOfEntries(); i++) {
        const char *entry = highlights->getEntry(i, 6101);
        if (!entry || !entry[0]) continue;
        char name[21];
        const char *word;
        // An entry is a colour name, a blank and the word; further blanks belong to the word.
        // Without a blank the whole entry is the word.
        const char *blank = strchr(entry, ' ');
        if (blank) {
          size_t n = static_cast<size_t>(blank - entry);
          // The name is cut to 20 characters to leave room for the terminator.
          if (n > 20) n = 20;
          memcpy(name, entry, n);
          name[n] = 0;
          word = blank + 1;
        } else {
          logMessage("wcf %s", entry);
          copyBounded(name, "any", sizeof name);
          word = entry;
        }
        if (!word[0]) continue;
        int code = highlightColorCode(name);
        if (code == 0) code = 58 + (automatic++ % 5);
        markWord(expanded, word, markCase, attrs, offset, static_cast<char>(code), 4);
      }
    }

    // A first line of -1 means no selection. Without a last line the columns count; with one,
    // whole lines are marked, both ends included.
    if (selection.firstLine != -1) {
      if (selection.lastLine == -1) {
        if (selection.firstLine == line && selection.firstColumn != -1 && selection.lastColumn != -1) {
          // With offset 20, columns 25 to 30 become cells 5 to 10. A start left of the window is
          // moved to cell 0, and a selection that ends at or before cell 0 is not drawn.
          int32_t s = selection.firstColumn - offset;
          if (s < 0) s = 0;
          int32_t e = selection.lastColumn - offset;
          if (s < kAttrCells && e > 0 && e < kAttrCells && s <= e) {
            // Gesture 2 takes its colour from the same cycle as the automatic highlights: a count
            // of 7 gives 58 + 2 = 60.
            char code = selection.gesture == 2
                            ? static_cast<char>(58 + countAutoHighlights() % 5)
                            : 's';
            fillAttrs(attrs, s, code, e - s + 1 - (selection.endExclusive ? 1 : 0));
          }
        }
      } else if (selection.firstLine <= line && line <= selection.lastLine) {
        fillAttrs(attrs, 0, 's', kAttrCells - (selection.endExclusive ? 1 : 0));
      }
    }

    if (markedRangeLine == line && markedFirstColumn != -1 && markedLastColumn != -1) {
      int32_t s = markedFirstColumn - offset;
      if (s < 0) s = 0;
      int32_t e = markedLastColumn - offset;
      if (s < kAttrCells && e > 0 && e < kAttrCells && s <= e) fillAttrs(attrs, s, '@', e - s + 1);
    }

    uint8_t rowFlag = 0;
    // The flash is the last mark, so it covers all the others, and the row flag goes along with
    // the codes.
    if (flashLine == line) {
      if (visibleExtent(expanded, &visibleStart, &visibleLength) > 0)
        fillAttrs(attrs, visibleStart, '@', visibleLength);
      rowFlag = 1;
    }

    // A line that ends left of the window shows as empty; the check keeps the pointer from going
    // past its end.
    setRowText(row, length > offset ? expanded + offset : "", 0, 0);
    setRowAttrs(row, attrs, rowFlag);
    nameRow = nextIsName;
  }
}
