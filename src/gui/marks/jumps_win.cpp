// Jumps: the word, line or file reference under the mouse, going to a line of a file, help and
// web links, and handing a text or a place to another view.
#include "gui/marks/jumps.h"

#include <cstdio>
#include <cstring>

#include "base/text_utils.h"
#include "config/config_file.h"
#include "marks/file_reference.h"
#include "text/file_type.h"
#include "gui/paint/help_links.h"
#include "render/syntax_colouring.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/small_utils.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/program_start.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// Callback for chooseTargetFile: the context is the view that findTargetFile passes along, so each
// candidate block is tested against that view's own file selection.
bool selectedInView(void *context, int32_t blockIndex) {
  return static_cast<TextView *>(context)->isFileSelected(blockIndex) != 0;
}

// The link path format applied to the name: its first "%s" takes the name, "%%" is a percent
// sign. Only that: the format comes from a user command and is never given to printf.
void applyLinkFormat(const char *format, const char *name, char *out, int32_t size) {
  int32_t n = 0;
  bool used = false;
  for (const char *p = format; *p && n < size - 1; ++p) {
    // Only the first "%s" is replaced; a later one falls to the last branch and is copied as it
    // stands. "src/%s" with "a.cpp" gives "src/a.cpp", while a format without "%s" drops the name
    // altogether. Both loops stop at size - 1, which keeps room for the closing zero.
    if (p[0] == '%' && p[1] == 's' && !used) {
      for (const char *q = name; *q && n < size - 1; ++q) out[n++] = *q;
      used = true;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out[n++] = '%';
      ++p;
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

// Where the first help link of a main-text line stands in the shown line: its first display
// column, the length of its shown text, and for a web link the address.
bool helpLinkPlace(const char *text, int32_t *start, int32_t *length, bool *web, char *url,
                   int32_t urlSize) {
  const char *open = strstr(text, "<<");
  if (!open) return false;
  const char *end = strstr(open + 2, ">>");
  if (!end) return false;
  const char *inner = open + 2;
  *web = strncmp(inner, "http://", 7) == 0;
  // A plain link is split at its first "/". A web link is split only at "/[", since its address
  // has slashes of its own.
  const char *separator = nullptr;
  for (const char *p = inner; p < end; ++p)
    if (*web ? (p[0] == '/' && p[1] == '[') : p[0] == '/') {
      separator = p;
      break;
    }
  int32_t shown = static_cast<int32_t>(end - inner);
  if (separator) {
    // The part behind the separator counts as a target only with 1 to 89 characters; otherwise the
    // whole inside stays the shown text. For "<<Setup/intro>>" the target has 5 characters, so the
    // shown length is 5, "Setup".
    int32_t n = static_cast<int32_t>(end - (separator + 1));
    if (n >= 1 && n <= 89) shown = static_cast<int32_t>(separator - inner);
  }
  *start = static_cast<int32_t>(open - text);
  *length = shown;
  // Filled for both kinds of link and cut to the caller's buffer. The place reported above starts
  // at the "<<" itself, because the shown text stands there once the brackets are gone.
  int32_t n = shown < urlSize - 1 ? shown : urlSize - 1;
  memcpy(url, inner, static_cast<size_t>(n));
  url[n] = 0;
  return true;
}

}  // namespace

TextBlock *findTargetFile(TextStore *store, TextView *view, const char *name, int32_t sourceLine,
                          int) {
  if (!store || !view || !name || reloadBusy) return nullptr;
  // selectedInView asks the view about its selection during the search, so the selection has to be
  // built first.
  if (!view->fileSelection.built) view->buildFileSelection(1);
  int choice = TARGET_NONE;
  TextBlock *block = chooseTargetFile(store, name, sourceLine, selectedInView, view, &choice);
  static const struct {
    const char *logged[2];
    const char *status;
  } kReports[] = {
      {{"[blue] jump: file not found anywhere.", nullptr}, nullptr},
      {{"[blue] jump: source is not within target path.",
        "[blue] jump: taking first match in target path."},
       "jump to first matching file, within target path."},
      {{"[blue] jump: source lies within target path.",
        "[blue] jump: taking nearest match in target path."},
       "jump to file nearest to source, within target path."},
      {{"[blue] jump: file not found within target path.",
        "[blue] jump: taking global match nearest to source."},
       "jump to file nearest to source, globally."},
  };
  // Indexed by the choice that chooseTargetFile reports, so the rows above must keep the order of
  // the TARGET_ values. A null entry has nothing to log or show.
  const auto &report = kReports[choice];
  if (traceMode) {
    for (const char *line : report.logged)
      if (line) logMessage("%s", line);
  }
  // A jump from a line tells how its file was chosen; the monitor's look-ups stay quiet.
  if (report.status && sourceLine != 0) view->showStatus(report.status, 1, 1);
  return block;
}

// Fetches the text under a row and turns *column from a screen column into a column of that text.
// A body line adds the horizontal scroll, so column 5 at hOffset 20 becomes 25; the title row is
// taken as painted and leaves the column alone. Returns the length of the text.
int32_t TextView::mouseRowText(int32_t row, int64_t line, int raw, char *out, int32_t size,
                               int32_t *column) {
  out[0] = 0;
  if (titleRowShown && row == headerRowCount()) {
    copyBounded(out, rowText[row], size);
  } else {
    *column += pos.hOffset;
    const char *text = lineText(static_cast<int32_t>(line));
    // Raw text keeps each tab as one character, so the column agrees with the screen only up to
    // the first tab.
    if (raw) {
      copyBounded(out, text, size < 4096 ? size : 4096);
      if (traceMode) logMessage("use raw line: \"%.50s\"", out);
    } else {
      // A tab size of 0 or less is taken as 1, so that expandTabs always gets a positive width.
      render.tabSize = pos.tabSize > 0 ? pos.tabSize : 1;
      expandTabs(render, text, out, size < 4096 ? size : 4096, 0, nullptr, 0);
    }
  }
  // A line of one single blank counts as empty: the length is then 0 and callers find every column
  // outside it.
  if (out[0] == ' ' && out[1] == 0) out[0] = 0;
  return static_cast<int32_t>(strlen(out));
}

// Timer 9 runs for wordShowTime; a show time of 0, or a view without a window, starts none.
void TextView::armMarkedRangeTimer() {
  if (configFile.wordShowTime != 0 && window)
    armTimer(window, 9, static_cast<UINT>(configFile.wordShowTime));
}

// Marks the word or the whole line under the mouse. Returns 0 when something is marked, 1 when the
// mouse is on no usable place, which leaves the earlier marking as it was, and 2 when there are
// only blanks, which clears it.
int TextView::markRange(int wholeLine, int raw) {
  if (!isMouseOnText(0) || lineHeight <= 0 || charWidth <= 0) return 1;
  int32_t row = (mouseY - textTop) / lineHeight;
  int32_t column = (mouseX - textLeft) / charWidth;
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (line >= lineCount()) return 1;
  static char text[4096];
  int32_t length = mouseRowText(row, line, raw, text, sizeof text, &column);
  int32_t first, last;
  if (wholeLine) {
    // The blanks at both ends are left out. An empty line starts with last = -1, so neither loop
    // runs and the first > last test below catches it.
    first = 0;
    last = length - 1;
    while (first < length && isBlankChar(text[first])) ++first;
    while (last >= first && isBlankChar(text[last])) --last;
  } else {
    if (column < 0 || column >= length) return 1;
    first = last = column;
    // A word character widens the range to both sides; any other character is marked alone. In "go
    // home" column 4 gives the range 3 to 6.
    if (isWordChar(static_cast<uint8_t>(text[column]))) {
      while (first > 0 && isWordChar(static_cast<uint8_t>(text[first - 1]))) --first;
      while (last + 1 < length && isWordChar(static_cast<uint8_t>(text[last + 1]))) ++last;
    }
  }
  markedRangeLine = line;
  bool blanksOnly = true;
  for (int32_t i = first; i <= last; ++i) blanksOnly = blanksOnly && isBlankChar(text[i]);
  if (first > last || blanksOnly) {
    markedFirstColumn = markedLastColumn = -1;
    markedText[0] = 0;
    return 2;
  }
  markedFirstColumn = first;
  markedLastColumn = last;
  int32_t n = last - first + 1;
  // Only the copied text is cut to its buffer; the marked columns keep the full range.
  if (n > static_cast<int32_t>(sizeof markedText) - 1) n = sizeof markedText - 1;
  memcpy(markedText, text + first, static_cast<size_t>(n));
  markedText[n] = 0;
  return 0;
}

// Classifies a place: 3 for a row outside the lines, 2 for a column outside the text, 1 for a
// blank, 0 for any other character. The column is a copy, so the scroll offset added by
// mouseRowText does not reach the caller.
int TextView::checkWordAt(int32_t row, int32_t column) {
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  if (row < 0 || line >= lineCount()) return 3;
  static char text[4096];
  int32_t length = mouseRowText(row, line, 0, text, sizeof text, &column);
  if (column < 0 || column >= length) return 2;
  return isBlankChar(text[column]) ? 1 : 0;
}

// Follows the file reference under the mouse in another view: the reference is read, a receiving
// view is found or made, the file is chosen for that view, and then either its file list or the
// line is shown. Returns 9 with the mouse outside the text, 1 without a usable reference, 5 when
// no file matches, and 0 otherwise, also when no other view could be had.
int TextView::jumpToReference(int pathOnly) {
  if (!isMouseOnText(0) || lineHeight <= 0 || charWidth <= 0) {
    showStatus("place mouse within a text area first.", 1, 0);
    return 9;
  }
  int32_t row = (mouseY - textTop) / lineHeight;
  int32_t column = (mouseX - textLeft) / charWidth;
  int64_t line = static_cast<int64_t>(pos.topLine) + row;
  static char text[4096];
  mouseRowText(row, line, 0, text, sizeof text, &column);
  FileReference ref;
  int found = readFileReference(text, column, &ref);
  if (found == 2) {
    showStatusf("line number out of range: \"%.*s\"", static_cast<int>(ref.lastColumn - ref.firstColumn + 1),
                text + ref.firstColumn);
    return 1;
  }
  if (found != 0) return 1;
  char path[500];
  // Only the path to search for takes the link format; the marking below keeps the reference as
  // the line shows it.
  if (linkPathFormat[0]) applyLinkFormat(linkPathFormat, ref.name, path, sizeof path);
  else copyBounded(path, ref.name, sizeof path);
  logMessage("[blue] \"%s\" line %ld", path, static_cast<long>(ref.lineNumber));
  // The reference is marked and painted before the hand-over, so this view already shows what is
  // being followed.
  if (configFile.wordShowTime != 0) {
    markedRangeLine = line;
    markedFirstColumn = ref.firstColumn;
    markedLastColumn = ref.lastColumn;
    int32_t n = ref.lastColumn - ref.firstColumn + 1;
    if (n > static_cast<int32_t>(sizeof markedText) - 1) n = sizeof markedText - 1;
    memcpy(markedText, text + ref.firstColumn, static_cast<size_t>(n));
    markedText[n] = 0;
    armMarkedRangeTimer();
    fillScreen();
    redraw();
  }
  // 18 is 16 + 2: receive leaves the other view's state and masks alone and does not activate it.
  // With an empty text and no position, the call serves to get a view ready for the steps below.
  TextView *target = handToView("", ' ', 18);
  if (!target) {
    showStatus("open another window first.", 1, 0);
    return 0;
  }
  TextStore *st = store ? store : &mainText;
  // The line is passed as the source for judging nearness, while the receiving view supplies the
  // path mask.
  TextBlock *block = findTargetFile(st, target, path, static_cast<int32_t>(line), 0);
  if (!block) {
    showStatusf("no matching file: \"%s\"", path);
    return 5;
  }
  if (target->window) ShowWindow(target->window, SW_SHOWNOACTIVATE);
  if (pathOnly) {
    // The find mask is emptied so that the path mask alone narrows the list.
    target->setFindMask("", 1);
    target->setPathMask(path, 0);
    // Toggled only from the normal view, so a receiver that is already filtered keeps its mode.
    if (target->filterMode == VIEW_NORMAL) target->toggleFileList();
  } else {
    // A reference without a line number goes in as 0, which gotoLineInBlock turns into the line
    // after the block's header.
    target->gotoLineInBlock(block, ref.lineNumber > 0 ? ref.lineNumber : 0);
  }
  activate(0);
  return 0;
}

int TextView::gotoLineInBlock(TextBlock *block, int32_t offset) {
  if (!block) {
    logError(2, "int. #2118191");
    return 9;
  }
  // The filter is left first because the line worked out below counts in the main text, as the top
  // line then must too.
  if (filterMode != VIEW_NORMAL) leaveFilter(0);
  if (traceMode)
    logMessage("%.80s has %lu lines", block->fileName() ? block->fileName() : "",
               static_cast<unsigned long>(block->lineCount));
  // The header line comes first, so with the name on the next line n counts content lines
  // from 1; past the end, the last content line.
  int64_t at = static_cast<int64_t>(offset) + 1;
  if (at >= block->lineCount) at = block->lineCount - 2 > 0 ? block->lineCount - 2 : 0;
  int64_t global = block->firstLine + at;
  // A line beyond the text is logged, and highlight and top line stay where they were.
  if (global >= lineCount()) {
    logError(2, "line outside range: %ld", static_cast<long>(global));
    return 0;
  }
  positionHighlightLine = global;
  pos.topLine = topLineForFocus(global);
  fillScreen();
  redraw();
  return 0;
}

// Turns a line of the current view into its main-text line, or -1. A filtered entry points into
// its block's own text, so it is found by comparing pointers, not contents, and two lines with
// equal text are not confused. An entry that belongs to no real block gives -1.
int64_t TextView::mainLineOf(int64_t line) {
  if (line < 0) return -1;
  if (filterMode == VIEW_NORMAL) return line < lineCount() ? line : -1;
  if (line >= lineCount()) return -1;
  const char *entry = lineText(static_cast<int32_t>(line));
  TextStore *st = store ? store : &mainText;
  TextBlock *block = st->blockForPointer(entry, nullptr);
  if (!block || block == &st->nullBlock) return -1;
  for (int32_t i = 0; i < block->lineCount; ++i)
    if (block->line(i) == entry) return block->firstLine + i;
  return -1;
}

// Follows the help link at a place, or with probe only checks it. Returns 0 on success, 1 when no
// main-text line belongs to the place or a web link is used in a filtered view, 2 when the line is
// not help text, 3 when the place is off the link, 4 when the link has no target and 5 when the
// target lies past the text. outFound is set once the place is on a link, even if the target then
// fails.
int TextView::followLink(int64_t line, int32_t column, int newView, int *outFound, int probe) {
  if (outFound) *outFound = 0;
  int64_t main = mainLineOf(line);
  if (main < 0) return 1;
  int32_t ml = static_cast<int32_t>(main);
  if ((*lineFlags(ml, 1) & 0x3F) != kFamilyHelp) return 2;
  const char *text = lineText(ml, 1);
  int32_t start = 0, length = 0;
  bool web = false;
  char url[4096];
  if (!helpLinkPlace(text, &start, &length, &web, url, sizeof url)) return 3;
  // The link's bounds are text columns, so the scroll is added here, while decorateHelpLinks gets
  // the column as it came. With start 4 and length 5, columns 4 to 8 hit.
  int32_t at = column + pos.hOffset;
  if (at < start || at >= start + length) return 3;
  if (outFound) *outFound = 1;
  static char shown[4096];
  int64_t target = -1;
  // Run only for the target it reports; the decorated text in the buffer is not used.
  if (!decorateHelpLinks(this, ml, text, shown, sizeof shown, nullptr, 0, column, &target) ||
      target < 0)
    return 4;
  // A web link goes by its address, so its target is not held against the line count.
  if (!web && target >= lineCount(1)) return 5;
  if (probe) return 0;
  if (web) {
    if (filterMode != VIEW_NORMAL) return 1;
    shellOpen(url);
    return 0;
  }
  const char *targetText = lineText(static_cast<int32_t>(target), 1);
  while (*targetText == ' ') ++targetText;
  bool chapter = strncmp(targetText, "Brelvin View", 12) == 0 || strncmp(targetText, "Chapter 1", 9) == 0;
  // Counted in text rows: the header and title rows show no line.
  int32_t above = chapter ? chapterFocusRows : otherFocusRows;
  int64_t top = topLineWithRowsAbove(target, above);
  if (newView) {
    // Views 0, 3 and 6 use the next view, making one if needed; 1, 4 and 7 do so only when rview()
    // has one. The others go through searchInView, which falls back on the first view instead of
    // making a new one.
    if (index % 3 == 0 || (index % 3 == 1 && rview()))
      searchInNextView("", top, target, ' ', 1, 6105);
    else
      searchInView("", top, target, ' ', 1, 6105, nullptr);
    return 0;
  }
  // Set before the filter is left and the position moves, so that it holds the place the user came
  // from.
  setUndoPoint("help link");
  if (filterMode != VIEW_NORMAL) leaveFilter(0);
  selectedLine = static_cast<int32_t>(target);
  pos.topLine = static_cast<uint32_t>(top);
  fillScreen();
  redraw();
  return 0;
}

TextView *TextView::nearbyEditorView() { return nullptr; }

// Chooses the receiver by the target letter and passes the text on; both positions are -1, meaning
// none. Returns null when no receiver is found.
TextView *TextView::handToView(const char *text, char target, int flags) {
  if (target == 'm') {
    TextView *left = lviewWrap();
    if (!left) return nullptr;
    return searchInView(text, -1, -1, target, flags, 8103, left);
  }
  if (target == 'y') {
    TextView *editor = nearbyEditorView();
    if (!editor) {
      showStatus("no nearby editor found.", 1, 0);
      return nullptr;
    }
    return searchInView(text, -1, -1, target, flags, 8103, editor);
  }
  // With fewer than two views searchInNextView makes the second one. 'b', 'l' with the right
  // button held and 'r' with the left button held also go that way from the last view.
  if (rview() || viewCount < 2 || (target == 'l' && rightButtonDown) ||
      (target == 'r' && leftButtonDown) || target == 'b')
    return searchInNextView(text, -1, -1, target, flags, 8103);
  // The rightmost of several views hands over to the first ("target wrap").
  return searchInView(text, -1, -1, target, flags, 8103, viewTable[0]);
}

namespace {

// What both forms of the hand-over do once the receiver is known.
TextView *receive(TextView *from, TextView *to, bool created, const char *text, int64_t topLine,
                  int64_t selected, int flags, const char *undoTag) {
  // Flag 1 resets the horizontal scroll, 2 does not activate the receiver, and 16 keeps the
  // receiver's own state; 8 was already dealt with in searchInNextView.
  if (to->isMonitoring()) to->stopMonitor();
  if (from->filterMode == VIEW_NORMAL && to->filterMode == VIEW_FILTERED) to->leaveFilter(0);
  if (!created) to->setUndoPoint(undoTag);
  bool empty = !text || !text[0];
  if (to->filterMode != VIEW_NORMAL) {
    // A position counts in main-text lines, so a filtered receiver has to leave its filter for it.
    if (topLine >= 0) to->leaveFilter(0);
    else if (empty && !(flags & 16) && !from->pos.findMask[0]) to->leaveFilter(0);
  }
  // The sender's state comes over first; the scroll reset, the mask and the position below are set
  // on top of it.
  if (!(flags & 16)) to->copyStateFrom(from, empty ? 1 : 0);
  if (flags & 1) to->pos.hOffset = 0;
  if (!empty) {
    to->setFindMask(text, 0);
  } else {
    if (topLine >= 0) {
      int64_t top = topLine;
      // In a stacked frame the receiver works out its own top line once the selected line reaches
      // its focus row; otherwise the caller's top line stands.
      if (masterFrame.stacked && selected >= to->resultFocusRow()) top = to->topLineForFocus(selected);
      to->pos.topLine = static_cast<uint32_t>(top > 0 ? top : 0);
      to->selectedLine = static_cast<int32_t>(selected);
    }
    to->fillScreen();
    to->redraw();
  }
  if (!(flags & 2))
    to->activate(0);
  else if (created)
    from->activate(0);  // a new view takes the focus on creation; this one is to stay behind
  return to;
}

}  // namespace

TextView *TextView::searchInView(const char *text, int64_t topLine, int64_t selected, char,
                                 int flags, int, TextView *targetView) {
  if (isMaximized()) toggleMaximize(1);
  // Falls back from the given view to rview() and then to the first view of the table.
  TextView *to = targetView ? targetView : rview();
  if (!to && viewCount > 0) to = viewTable[0];
  if (!to) return nullptr;
  return receive(this, to, false, text, topLine, selected, flags, "lsel");
}

TextView *TextView::searchInNextView(const char *text, int64_t topLine, int64_t selected, char,
                                     int flags, int) {
  if (isMaximized()) toggleMaximize(1);
  TextView *to = rview();
  bool created = false;
  // Flag 8 asks for a new view even when rview() has one to offer. A failed insertion returns null
  // before anything is handed over.
  if ((flags & 8) || !to) {
    to = masterFrame.insertView(index + 1);
    if (!to) return nullptr;
    created = true;
    refreshViewTitles();
  }
  return receive(this, to, created, text, topLine, selected, flags, "rsel");
}

void unmaximizeAllViews(TextView *) {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i]->isMaximized()) viewTable[i]->toggleMaximize(1);
}
