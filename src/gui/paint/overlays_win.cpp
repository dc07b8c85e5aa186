// What lies over or beside the text: the bookmark bar, the event log, the load show, the info
// box, the popups, the tooltip, the line-and-column box, the loading box, the stop area and the
// icon that ends a horizontal shift. Each step has its own condition.
#include "gui/paint/overlays.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/clock.h"
#include "base/progress.h"
#include "base/user_break.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "render/image.h"
#include "gui/paint/paint_helpers.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/paint/buttons.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

// The bookmark font mode, 0 to 3 (view geometry keeps it).
extern int32_t bookFontMode;
bool isBookFont2Active();

int32_t bookBarWidthWide = 180;
int32_t bookBarWidthNarrow = 120;

namespace {

// A filled box with a 1-pixel border around the text rectangle, a little larger than it.
void drawBox(HDC dc, const RECT &text, COLORREF border, COLORREF fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, border);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, text.left - 4, text.top - 3, text.right + 4, text.bottom + 1);
  // The old objects go back before the deletion, since a pen or brush must not be deleted while it
  // is selected into a context.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// An empty text, or one that cannot be measured, has the extent 0 by 0. Callers that need a height
// for an empty line measure "X" instead.
SIZE extentOf(HDC dc, const char *text, int32_t length) {
  SIZE s = {0, 0};
  if (length > 0) GetTextExtentPoint32A(dc, text, length, &s);
  return s;
}

// An empty text counts as blank too; a tab or any other character but a space does not.
bool blankText(const char *text) {
  for (; *text; ++text)
    if (*text != ' ') return false;
  return true;
}

// The text of a bookmark's row: the label it shows (a bookmark made without one shows its
// line), as much of a line as the bar is wide, padded as the labels are so that the row's paper
// fills the bar.
void bookmarkRowText(HDC dc, const ViewPosition *b, int32_t barWidth, char *out, size_t size) {
  // Remarks, bookmarks with a label of their own and those without a line text show clipText, cut
  // or padded to exactly 50 characters.
  if (b->remarkOnly || !blankText(b->clipText) || !b->lineText[0]) {
    snprintf(out, size, "%-50.50s", b->clipText);
    return;
  }
  char line[sizeof b->lineText];
  bookmarkShownLabel(b, line, static_cast<int32_t>(sizeof line));
  int32_t n = static_cast<int32_t>(strlen(line));
  // Starting at the full length keeps the line whole when the measuring is skipped or fails.
  INT fit = n;
  SIZE extent = {0, 0};
  if (n > 0 && barWidth > 0 && GetTextExtentExPointA(dc, line, n, barWidth, &fit, nullptr, &extent))
    line[fit < n ? fit : n] = 0;
  // This format pads but does not cut, so a line longer than 50 characters that fits the bar stays
  // complete.
  snprintf(out, size, "%-50s", line);
}

// Splits a text at line feeds into (start, length) pieces.
template <typename Fn>
void eachLine(const char *text, Fn fn) {
  // The pieces are not terminated, so the callback must go by the length. Empty pieces are passed
  // on as well: "a\n" gives "a" and then an empty piece, and an empty text gives one empty piece.
  const char *p = text;
  for (;;) {
    const char *end = strchr(p, '\n');
    int32_t length = end ? static_cast<int32_t>(end - p) : static_cast<int32_t>(strlen(p));
    fn(p, length);
    if (!end) break;
    p = end + 1;
  }
}

}  // namespace

void loadingBoxText(char *out, size_t size, int32_t fileCounter, const char *activity,
                    int64_t elapsedMs, int64_t done, int64_t total) {
  static const char kSpinner[] = "\\|/-";
  static const char kBlink[] = " .";
  // The second modulo keeps the index within 0 to 3 for a negative counter too: -1 gives -1, then
  // 3, the dash.
  char spinner = kSpinner[(fileCounter % 4 + 4) % 4];
  // The dot changes every half second: blank up to 499 ms, shown from 500 to 999, blank again from
  // 1000.
  char blink = kBlink[(elapsedMs / 500) % 2 == 0 ? 0 : 1];
  // Each number picks its own unit, and megabytes are cut to whole ones: 2500000 becomes "2 mb"
  // while exactly 1000000 stays in bytes. One box can therefore read "900000 bytes / 3 mb".
  auto scaled = [](int64_t v, const char **unit) {
    *unit = v > 1000000 ? "mb" : "bytes";
    return static_cast<long>(v > 1000000 ? v / 1000000 : v);
  };
  const char *doneUnit = nullptr, *totalUnit = nullptr;
  long doneValue = scaled(done, &doneUnit), totalValue = scaled(total, &totalUnit);
  // The buffer sets the limit of 90 characters; an overlong activity pushes the numbers off the
  // end instead of overrunning it.
  char text[91];
  if (total > 0)
    snprintf(text, sizeof text, "loading ...\n%c\n%s %c %ld %s / %ld %s", spinner, activity, blink,
             doneValue, doneUnit, totalValue, totalUnit);
  else
    snprintf(text, sizeof text, "loading ...\n%c\n%s %c %ld %s", spinner, activity, blink,
             doneValue, doneUnit);
  snprintf(out, size, "%s", text);
}

void positionBoxText(char *out, size_t size, bool longForm, int64_t line, int32_t column,
                     int32_t value) {
  if (longForm)
    snprintf(out, size, "%03ld : %03ld %ld", static_cast<long>(line - 1), static_cast<long>(column),
             static_cast<long>(value));
  else
    snprintf(out, size, "line %ld  col %ld", static_cast<long>(line - 1), static_cast<long>(column));
}

void loadShowStrength(int64_t elapsedMs, bool full, double *s, double *b) {
  // The strength is zero for the first half second, grows evenly until three seconds and then
  // stays. At 1750 ms without full it is 0.35 * 1250 / 2500 = 0.175, so b is 0.825. The two add up
  // to 1, which keeps the brightest row at about 255.
  double strength = full ? 0.3 : 0.35;
  if (elapsedMs < 500)
    strength = 0;
  else if (elapsedMs < 3000)
    strength = strength * static_cast<double>(elapsedMs - 500) / 2500.0;
  *s = strength;
  *b = 1 - strength;
}

void TextView::drawLoadShow(HDC dc) {
  int32_t w = clientWidth, h = clientHeight, lh = lineHeight;
  if (!mainfont || lh <= 0) return;
  HGDIOBJ oldFont = SelectObject(dc, mainfont);
  SetBkMode(dc, TRANSPARENT);
  bool full = settingsStore.getFlag(SET_LOADSHOWFULL) != 0;
  double s = 0, b = 1;
  loadShowStrength(loadShowBuffer.elapsed(), full, &s, &b);
  int32_t columnsShown = charWidth ? w / charWidth : 80;
  int32_t c = h / 2;
  // The rows are shaded by their distance from the middle, and c is the divisor, so a view without
  // height must not get this far.
  if (c > 0) {
    int32_t n = 0;
    // Rows start two below the header and end above the last four. The counter n also moves on
    // past empty slices, so each slice keeps its place on the screen.
    for (int32_t y = (headerRowCount() + 2) * lh; y < h - 4 * lh; y += lh, ++n) {
      int32_t width = columnsShown;
      const char *text = loadShowBuffer.slice(n, &width);
      if (width <= 0 || !text[0]) continue;
      // The distance becomes an angle from 0 in the middle to 1.57, about a quarter turn, at the
      // edge, so the sine below falls from 1 to nearly 0. With h 600, a row at y 150 has r 0.785
      // and v about 0.707; s 0.35 and b 0.65 then give level 228.
      double r = std::fabs(static_cast<double>(c - y)) * 1.57 / c;
      if (r > 1.57) r = 1.57;
      double v = std::sin(1.57 - r);
      // In full mode every row has the same level, which sinks from 255 to 178 as the strength
      // grows.
      double level = full ? 255 * b : 255 * (s * v + b);
      int32_t l = level > 255 ? 255 : static_cast<int32_t>(level);
      // A COLORREF has blue in its high byte: blue stays at 255 while green and red take the
      // level, so 255 is white and lower levels are bluer.
      SetTextColor(dc, 0xFF0000 | (static_cast<uint32_t>(l) << 8) | static_cast<uint32_t>(l));
      RECT row = {0, y, w, y + 2 * lh};
      DrawTextA(dc, text, width, &row, DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  SelectObject(dc, oldFont);
}

void TextView::drawBookmarkBar(HDC dc) {
  bool twoThirds = isTwoThirdsWide();
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  int32_t right = twoThirds ? clientWidth - 78 : clientWidth - 18;
  int32_t left = right - (twoThirds ? bookBarWidthWide : bookBarWidthNarrow);
  int32_t top = 34 + (assist ? 6 : 0) + (assist && !masterFrame.stacked ? 14 : 0);
  int32_t rowHeight = bookLineHeight;
  // The last y at which a row may start; it keeps the bar clear of three text lines and 28 pixels
  // at the bottom.
  int32_t lowest = clientHeight - 3 * lineHeight - 28 - rowHeight;
  // The bar's place is kept in the view's fields. The event log stops at bookBarBottom, so it
  // needs this to run first in a paint. A bottom of 0 means that no row was drawn.
  bookBarLeft = left;
  bookBarRight = right;
  bookBarTop = top;
  bookBarRowHeight = rowHeight;
  bookBarBottom = 0;

  HFONT font = isBookFont2Active() ? smallfont2 : smallfont;
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  TextStore *text = store ? store : &mainText;
  // A mask of two characters or fewer counts as none.
  bool findMask = strlen(pos.findMask) > 2, pathMask = strlen(pos.pathMask) > 2;
  int32_t firstY = -1, lastY = -1;
  for (int32_t i = 0; i < 100; ++i) {
    if (i < bookBarFirst) continue;
    ViewPosition *b = bookmarkSlot(i);
    // The first free slot ends the bar, so bookmarks in use must stand in the slots without gaps.
    if (!b || !b->inUse) break;
    int32_t y = (i - bookBarFirst) * rowHeight + top;
    if (y > lowest) break;
    RECT row = {left, y, right, y + 2 * rowHeight};
    bookBarBottom = y + rowHeight;
    if (firstY < 0) firstY = y;
    lastY = y;

    // Large enough for a whole line text as well as for the padding to 50 characters.
    char label[sizeof b->lineText + 50];
    bookmarkRowText(dc, b, right - left, label, sizeof label);
    bool blankRemark = b->remarkOnly && blankText(b->clipText);
    bool findMatch = findMask && (search.matchLine(b->clipText, 0, pos.findExpr, search.searchMap,
                                                   nullptr, nullptr, 0) ||
                                  (b->lineText[0] && search.matchLine(b->lineText, 0, pos.findExpr,
                                                                      search.searchMap, nullptr,
                                                                      nullptr, 0)));
    bool pathMatch = false;
    // While a reload is busy no block is looked up, and the row goes without its path colour.
    if (reloadBusy == 0 && pathMask) {
      const TextBlock *block = b->spotBlock(*text, true);
      if (block && block->fileName()) pathMatch = search.matchPath(block->fileName(), pos.pathExpr);
    }
    COLORREF ink = 0, paper = 0xFFFFFF;
    // The order of these tests is the order of precedence: a lost bookmark outranks the current
    // one, which outranks a find match, and that a path match. The current row keeps its own paper
    // and shows a find match by its ink alone.
    if (b->lost) {
      ink = 0x5050FF;
    } else if (i == currentBookmark) {
      ink = findMatch ? 0xFF0000 : 0x906060;
      paper = 0xFFF0E0;
    } else if (blankRemark) {
    } else if (findMatch) {
      ink = 0xFF0000;
      paper = 0xEEEEEE;
    } else if (pathMatch) {
      ink = 0xDD00DD;
      paper = 0xF5F5F5;
    } else {
      ink = bookFontMode == 1 || bookFontMode == 3 ? 0x909090 : 0;
    }
    // A remark without text shows nothing, whatever its state.
    if (!blankRemark) {
      SetTextColor(dc, ink);
      SetBkColor(dc, paper);
      // Opaque mode fills the paper behind the padding spaces too, which makes the row a solid
      // bar.
      SetBkMode(dc, OPAQUE);
      DrawTextA(dc, label, -1, &row, DT_SINGLELINE | DT_NOPREFIX);
    }
    if (twoThirds) {
      drawSprite(nullptr, b->usesSearchContext() ? 299 : 328, 456, 14, 8, dc, right + 4, y + 3);
      drawSprite(nullptr, 397, 456, 21, 8, dc, right + 22, y + 3);
    }
  }
  // One button covers the first icon column of all rows drawn. An icon starts 3 pixels below its
  // row's top and is 8 high, hence the 11: rows from y 34 to 64 give a height of 41. Without a row
  // the button is not set here.
  if (twoThirds && firstY >= 0)
    buttonRects[BTN_BOOKMARK_MASKS].set(right, firstY, 18, lastY + 11 - firstY);
  if (oldFont) SelectObject(dc, oldFont);
}

int32_t cutKeepingPathEnd(const char *text, int32_t length, const int32_t *extents,
                          int32_t dotsWidth, int32_t maxWidth, char *out, int32_t size,
                          int32_t *outWidth) {
  if (length <= 0 || maxWidth <= 0) return 0;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  // The path is found by its first separator or drive, then start moves back to just after the
  // preceding space, so that a relative path is taken whole. In "cannot open src/a.c" it goes from
  // the slash at 15 back to 12.
  int32_t start = -1;
  for (int32_t i = 0; i < length && start < 0; ++i) {
    char c = text[i];
    bool drive = i + 2 < length && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) &&
                 text[i + 1] == ':' && separator(text[i + 2]);
    if (separator(c) || drive) start = i;
  }
  if (start < 0) return 0;
  while (start > 0 && text[start - 1] != ' ') --start;
  int32_t lastSeparator = start;
  for (int32_t i = start; i < length; ++i)
    if (separator(text[i])) lastSeparator = i;
  // The extents are running sums, so the width of any stretch is a difference of two. At index 0
  // nothing lies before, and at index length the remaining width is 0, which ends the searches
  // below.
  const int32_t whole = extents[length - 1];
  auto before = [&](int32_t i) { return i > 0 ? extents[i - 1] : 0; };
  auto widthFrom = [&](int32_t i) { return whole - before(i); };
  // The message before the path stays whole while the file's name fits beside it; else both
  // give way: the message keeps its start, the path its end (the name, or half the width; at
  // most three quarters, so that the message's first words stay).
  int32_t head = start;
  const int32_t nameWidth = widthFrom(lastSeparator);
  // With 10 pixels per character, dots of 30 and maxWidth 400, take a message of 20 characters
  // before a path of 40 whose name with its separator has 25. 200 + 30 + 250 is too wide, so the
  // tail budget is 250 and the head budget 400 - 30 - 250 = 120. The head shrinks to 12
  // characters, and the result is 12 + 3 + 25 characters, exactly 400 pixels.
  if (before(head) + dotsWidth + nameWidth > maxWidth) {
    int32_t tailBudget = nameWidth > maxWidth / 2 ? nameWidth : maxWidth / 2;
    if (tailBudget > maxWidth * 3 / 4) tailBudget = maxWidth * 3 / 4;
    int32_t from = lastSeparator;
    while (from > start && widthFrom(from - 1) <= tailBudget) --from;
    while (from < length && widthFrom(from) > tailBudget) ++from;
    const int32_t headBudget = maxWidth - dotsWidth - widthFrom(from);
    while (head > 0 && before(head) > headBudget) --head;
  }
  // The final tail is chosen afresh from the room the head leaves. The search starts at head, so
  // head and tail cannot overlap. With a name of 5 characters in the same example the head stays
  // whole at 200 pixels, and the last 17 characters fill the other 170.
  const int32_t budget = maxWidth - before(head) - dotsWidth;
  int32_t from = head;
  while (from < length && widthFrom(from) > budget) ++from;
  const int32_t tail = length - from;
  // The dots and the terminator count as well; a result that does not fit is given up, not
  // shortened further.
  if (head + 3 + tail + 1 > size) return 0;
  memcpy(out, text, static_cast<size_t>(head));
  memcpy(out + head, "...", 3);
  memcpy(out + head + 3, text + from, static_cast<size_t>(tail));
  out[head + 3 + tail] = 0;
  if (outWidth) *outWidth = before(head) + dotsWidth + widthFrom(from);
  return head + 3 + tail;
}

LogLineDrawHookFn logLineDrawHook = nullptr;

// The same for a line drawn with the font selected into the context: the extents of every
// character of the whole line.
static int32_t cutKeepingPathEnd(HDC dc, const char *text, int32_t length, int32_t maxWidth,
                                 char *out, int32_t size, int32_t *outWidth) {
  if (length <= 0) return 0;
  std::vector<INT> extents(static_cast<size_t>(length));
  SIZE whole = {0, 0}, dots = {0, 0};
  // The fit count with a limit no line reaches: the extents of all characters are filled.
  INT fit = 0;
  // A partial fit would leave some extents unfilled, so it counts as a failure. The result 0 makes
  // the caller end the line with an ellipsis instead.
  if (!GetTextExtentExPointA(dc, text, length, INT_MAX, &fit, extents.data(), &whole) ||
      fit < length || !GetTextExtentPoint32A(dc, "...", 3, &dots))
    return 0;
  std::vector<int32_t> widths(extents.begin(), extents.end());
  return cutKeepingPathEnd(text, length, widths.data(), dots.cx, maxWidth, out, size, outWidth);
}

void TextView::drawEventLog(HDC dc, int32_t y0) {
  int32_t lh = lineHeight, slh = smallLineHeight;
  if (lh <= 0) return;
  HGDIOBJ oldFont = smallfont ? SelectObject(dc, smallfont) : nullptr;
  int32_t p = clientWidth - 40;
  // This left edge serves only lines that are empty or cannot be measured; the others get theirs
  // from their width further down.
  int32_t margin = p > 400 ? p - 400 : p / 2;
  if (eventLogFullWidth) margin = p > 50 ? 50 : p / 2;
  // The newest message stands at this height, and each older one a small line higher.
  int32_t bottomY = y0 + (rows - 3) * lh;
  int32_t sx = hasJoinedLogText() ? 464 : (eventLogMode != 0 ? 444 : 424);
  drawSprite(nullptr, sx, 444, 17, 17, dc, p - 6, bottomY);
  // The info box takes its anchor from this rectangle, so the log has to be drawn before it.
  buttonRects[BTN_EVENT_LOG].set(p - 6, bottomY, 17, 17);

  // Fresh messages fade out by themselves; a shown log keeps them all.
  bool fading = eventLogMode == 0;
  if ((fading || eventLogVisible) && slh > 0) {
    int64_t now = currentTick();
    SetBkMode(dc, TRANSPARENT);
    for (int32_t i = 0; i < kMessageRingUsed && messageRing[i][0]; ++i) {
      int64_t fade = 0;
      if (fading) {
        // Fading starts at the message's deadline and takes six steps of 1000 ticks: 3000 ticks
        // past it the fade is 50, and from 6000 on the line is left out. Before the deadline the
        // value is negative and becomes 0, the full colour. A line left out keeps its place, as
        // top depends on the index alone.
        int64_t age = (now - messageDeadlines[i]) / 1000;
        fade = age * 100 / 6;
        if (fade >= 100) continue;
        if (fade < 0) fade = 0;
      }
      int32_t top = bottomY - i * slh;
      // Older lines would stand higher still, so the first one that reaches the header area or the
      // bookmark bar ends the loop.
      if (top < 4 * slh || (bookmarksShown() && top < bookBarBottom)) break;
      // The newest line shares its band with the log's button and ends before it.
      int32_t right = i == 0 ? p - 6 - 3 : p;
      RECT row = {margin, top, right, top + 2 * slh};
      const char *text = messageRing[i];
      COLORREF colour = 0x909090;
      // Every tag is seven characters long, the shorter ones with a trailing space, because the
      // comparison and the skip both use 7. Text without a known tag is drawn whole in grey.
      static const struct {
        const char *tag;
        COLORREF colour;
      } kTags[] = {{"[error]", 0x0000FF}, {"[note] ", 0x4080FF}, {"[blue] ", 0xFF0000},
                   {"[info] ", 0x909090}};
      for (const auto &t : kTags)
        if (strncmp(text, t.tag, 7) == 0) {
          colour = t.colour;
          text += 7;
          break;
        }
      SetTextColor(dc, lightenColor(colour, static_cast<int32_t>(fade)));
      int32_t length = static_cast<int32_t>(strlen(text));
      SIZE size = {0, 0};
      char cut[kMessageEntrySize + 8];
      if (length > 0 && GetTextExtentPoint32A(dc, text, length, &size)) {
        int32_t width = size.cx;
        // At most 400 px, and never more than the room between the view's left and the end.
        int32_t room = right - 10;
        if (!eventLogFullWidth && room > 400) room = 400;
        UINT format = DT_SINGLELINE | DT_NOPREFIX;
        if (width > room && room > 0) {
          int32_t cutWidth = 0;
          int32_t n = cutKeepingPathEnd(dc, text, length, room, cut, sizeof cut, &cutWidth);
          if (n > 0) {
            text = cut;
            length = n;
            width = cutWidth;
          } else {
            // Without a path the start of the message stays, its end gives way.
            width = room;
            format |= DT_END_ELLIPSIS;
          }
        }
        // The line ends at right and grows to the left, but never starts before pixel 10.
        row.left = width > right - 10 ? 10 : right - width;
        if (logLineDrawHook) logLineDrawHook(text, length, row.left, row.top, row.right, row.bottom);
        DrawTextA(dc, text, length, &row, format);
      } else {
        DrawTextA(dc, text, length, &row, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
      }
    }
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void TextView::drawInfoBox(HDC dc, int32_t y0) {
  if (!infoBoxText[0] || smallLineHeight == 0 || bookLineHeight == 0) return;
  // Without the log's button the box hangs from the view's right edge at the same height.
  int32_t ax = clientWidth - 17, ay = y0 + (rows - 3) * lineHeight - 1;
  const HitRect &logButton = buttonRects[BTN_EVENT_LOG];
  if (logButton.left >= 0) {
    ax = logButton.right - 7;
    ay = logButton.top - 2;
  }
  HGDIOBJ oldFont = smallfont ? SelectObject(dc, smallfont) : nullptr;
  bool compact = infoBoxKind == 2;
  int32_t xHeight = extentOf(dc, "X", 1).cy;
  int32_t boxWidth = 0, boxHeight = 0, left = 0, top = 0;
  // The first pass adds up the size, then places the box and draws its frame; the second writes
  // the text over it. Both must move y by the same steps, or the text would not match the measured
  // height.
  for (int pass = 0; pass < 2; ++pass) {
    bool drawing = pass == 1;
    int32_t y = drawing ? top : 0;
    if (compact) {
      y += 5;
    } else {
      y += 2 * xHeight;
      if (!drawing) boxHeight += 2 * xHeight;
    }
    // An empty line before any text takes the height of "X"; later ones take the step of the last
    // text line.
    int32_t indent = 0, step = xHeight + 2;
    eachLine(infoBoxText, [&](const char *line, int32_t length) {
      if (length == 0) {
        if (!drawing) boxHeight += step;
        y += step;
        return;
      }
      // A list marker sets the indent for the following lines that begin with a space, until the
      // next marker. After "1. Open" a line "  then save" starts below "Open", its own spaces
      // being dropped when drawn. Just one digit counts, so "10." is no marker.
      if (length >= 2 && line[0] >= '0' && line[0] <= '9' && line[1] == '.') {
        char lead[3] = {line[0], line[1], ' '};
        indent = extentOf(dc, lead, 3).cx;
      } else if (length >= 2 && line[0] == '-' && line[1] == ' ') {
        indent = extentOf(dc, "- ", 2).cx;
      }
      SIZE size = extentOf(dc, line, length);
      step = size.cy + 2;
      bool hanging = line[0] == ' ';
      if (!drawing) {
        int32_t width = size.cx + 10 + (hanging ? indent : 0);
        if (width > boxWidth) boxWidth = width;
        boxHeight += step;
      } else {
        const char *shown = line;
        int32_t n = length;
        while (n > 0 && *shown == ' ') {
          ++shown;
          --n;
        }
        RECT r = {left + 10 + (hanging ? indent : 0), y, left + boxWidth + 10, y + step};
        SetTextColor(dc, 0);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, shown, n, &r, DT_SINGLELINE | DT_NOPREFIX);
      }
      y += step;
    });
    if (!drawing) {
      left = ax - boxWidth - 10;
      top = ay - boxHeight - 5;
      // The box grows up and left from its anchor. One too large for that is moved to pixel 10 and
      // may then cover the anchor.
      if (left < 10) left = 10;
      if (top < 10) top = 10;
      int32_t right = left + boxWidth + 10, bottom = top + boxHeight + 10;
      HPEN pen = CreatePen(PS_SOLID, 1, 0);
      HBRUSH brush = CreateSolidBrush(0xC8FFFF);
      HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
      Rectangle(dc, left, top, right, bottom);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
      infoBoxRect.setFromRect(RECT{left, top, right, bottom});
    }
  }
  // The box's right edge was local to the measuring pass, so it is read back from the stored
  // rectangle. The close icon and its click area share it.
  int32_t right = infoBoxRect.right;
  drawSprite(nullptr, 486, 509, 16, 14, dc, right - 16, top + 4);
  infoBoxClose.set(right - 16, top + 4, 16, 14);
  if (oldFont) SelectObject(dc, oldFont);
}

void TextView::drawPopups(HDC dc, int32_t x0) {
  bool wide = isWideLayout();
  auto centre = [](const HitRect &r) { return (r.left + r.right) / 2; };
  if (menufont) {
    const HitRect &open = buttonRects[BTN_OPEN];
    // A button with a negative left is not in the view, and its menu is not drawn even when open.
    // The layout is redone at each paint, before drawing, so that the menu follows its button.
    if (openMenu.open && open.left >= 0) {
      openMenu.layout(centre(open), open.bottom + 4, wide, dc, menufont);
      openMenu.draw(dc, menufont, wide);
    }
    const HitRect &clip = buttonRects[BTN_LOAD_CLIP];
    if (clipUrlMenu.open && clip.left >= 0) {
      clipUrlMenu.layout(centre(clip), clip.bottom + 4, dc, menufont);
      clipUrlMenu.draw(dc, menufont);
    }
  }
  // The panel has its labels in the small font, with or without a menu font.
  const HitRect &settings = buttonRects[BTN_ONE_CLICK];
  if (togglePanel.shown && settings.left >= 0) {
    togglePanel.layout(centre(settings), settings.top - 4, clientWidth - 2 * x0 - 4, wide, dc,
                       smallfont);
    togglePanel.draw(dc, smallfont);
  }
  if (assistPopup.mode != 0) assistPopup.paint(dc);
}

void TextView::drawOverlayBoxes(HDC dc, int32_t x0, int32_t y0) {
  int32_t w = clientWidth, h = clientHeight;
  int64_t now = currentTick();
  HGDIOBJ oldFont = smallfont ? SelectObject(dc, smallfont) : nullptr;
  // Cleared first, so that a box not drawn in this paint leaves an empty rectangle and not its old
  // place.
  tooltipRect = RECT{};
  loadingRect = RECT{};

  if (tooltipText[0] && smallLineHeight) {
    // The paint itself drops an expired tooltip, text and deadline both.
    if (now > tooltipExpiry) {
      tooltipText[0] = 0;
      tooltipExpiry = 0;
    } else {
      // A leading exclamation mark asks for a box centred on the mouse and is not shown; other
      // boxes start 50 pixels left of it.
      bool centred = tooltipText[0] == '!';
      const char *text = centred ? tooltipText + 1 : tooltipText;
      int32_t widest = 0, tallest = 0, lines = 0;
      eachLine(text, [&](const char *line, int32_t length) {
        SIZE s = extentOf(dc, line, length);
        // Empty lines have no height of their own, and a tooltip of nothing else would get a flat
        // box.
        if (length == 0) s.cy = extentOf(dc, "X", 1).cy;
        if (s.cx > widest) widest = s.cx;
        if (s.cy > tallest) tallest = s.cy;
        ++lines;
      });
      int32_t height = lines * tallest;
      int32_t left = centred ? tooltipX - widest / 2 : tooltipX - 50;
      int32_t top = tooltipY + 20;
      if (left < x0) left = x0;
      int32_t right = left + widest + 2, bottom = top + height + 2;
      // Near the right and bottom edges the box goes left of and above the mouse.
      if (right > w - 10) {
        // The width stays widest + 2: with the mouse at 700 and a text of 100 pixels the box runs
        // from 618 to 720.
        left = tooltipX - widest + 18;
        right = tooltipX + 20;
      }
      if (bottom > h - 10) {
        top = tooltipY - height - 12;
        bottom = tooltipY - 10;
      }
      RECT box = {left, top, right, bottom};
      tooltipRect = box;
      drawBox(dc, box, 0, 0xA0FFFF);
      SetTextColor(dc, 0);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text, -1, &box, DT_CENTER | DT_NOPREFIX);
    }
  }

  if (posBoxOn && smallLineHeight && posBoxValue >= 0 && mouseX > 0 && mouseY > 0) {
    char text[80];
    positionBoxText(text, sizeof text, posBoxLong != 0, posBoxLine, posBoxColumn, posBoxValue);
    SIZE s = extentOf(dc, text, static_cast<int32_t>(strlen(text)));
    RECT box = {mouseX + 20, mouseY + 20, mouseX + 20 + s.cx + 2, mouseY + 20 + s.cy + 2};
    // Near the edges this box is left out instead of moved, and posBoxShown is set only when it
    // was really drawn.
    if (s.cx > 0 && box.right < w - 20 && box.bottom < h - 20) {
      drawBox(dc, box, 0xA0FFFF, 0xA0FFFF);
      SetTextColor(dc, 0);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text, -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      posBoxShown = 1;
    }
  }

  if (isLoadingBusy() && smallLineHeight) {
    int64_t elapsed = 0, done = 0, total = 0;
    const char *activity = getTransferStatus(&elapsed, &done, &total);
    if (activity) {
      char text[100];
      loadingBoxText(text, sizeof text, loadedFiles.load(), activity, elapsed, done, total);
      RECT measure = {0, 0, 0, 0};
      // DT_CALCRECT draws nothing and only fills in the rectangle, of which just the width is
      // used.
      DrawTextA(dc, text, -1, &measure, DT_CALCRECT | DT_NOPREFIX);
      int32_t lineHigh = extentOf(dc, "X", 1).cy;
      int32_t boxWidth = measure.right < 360 ? 360 : measure.right;
      int32_t boxHeight = 5 * lineHigh < 40 ? 40 : 5 * lineHigh;
      int32_t left = w / 2 - boxWidth / 2, top = h - boxHeight / 2 - 100;
      RECT box = {left, top, left + boxWidth, top + boxHeight};
      loadingRect = box;
      drawBox(dc, box, 0, 0xA0FFFF);
      // The text has three lines and the box is at least five high, so starting one line down
      // leaves a line free above and below.
      RECT inner = {left, top + lineHigh, left + boxWidth, top + boxHeight};
      SetTextColor(dc, 0);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text, -1, &inner, DT_CENTER | DT_NOPREFIX);
    }
  }
  if (oldFont) SelectObject(dc, oldFont);

  // A load shorter than 500 ticks shows no stop area, and one already being stopped loses it.
  if (reloadBusy != 0 && !userBreak && now - loadStartTick > 500) {
    // Two thirds of the view, at most 452 pixels: a view of 600 gets 400 with x at 100 + x0, and
    // one of 900 gets 452 with x at 224 + x0.
    int32_t strip = w * 2 / 3;
    if (strip > 452) strip = 452;
    // Too narrow a view keeps its stop key only.
    if (strip >= 100 && w - strip >= 30) {
      int32_t x = (w - strip) / 2 + x0, y = h - 140;
      iconSheet.draw(dc, x, y, strip, 35, 284, 754, 452, 35, 0);
      stopArea.set(x, y, strip, 35);
      HGDIOBJ was = mainfont ? SelectObject(dc, mainfont) : nullptr;
      SetTextColor(dc, 0x777777);
      SetBkMode(dc, OPAQUE);
      RECT r = {x, y + 45, x + strip, y + 80};
      DrawTextA(dc, "Click button or press Escape to stop", -1, &r,
                DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
      if (was) SelectObject(dc, was);
    }
  }

  // The icon and its button appear only while the view is shifted, since at offset 0 there is no
  // shift to end.
  if (shiftIconOn && pos.hOffset > 0) {
    int32_t x = w / 2 + x0 - 22, y = h / 4 + y0 - 25;
    drawSprite(nullptr, 22, 560, 44, 50, dc, x, y);
    buttonRects[BTN_STOP_SHIFT].set(x, y, 44, 50);
  }
}
