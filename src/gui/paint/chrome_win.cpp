// The view's chrome: the window frame, the assistance bar, the window buttons, the bottom
// button bar with the icons left of it, and the status icons beside the text. Every button is
// a sprite of the icon sheet and places its hit rectangle where it was drawn, so clicks and
// tooltips find exactly what is visible. Positions are worked out afresh at every paint.
#include "gui/paint/chrome.h"

#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "render/image.h"
#include "gui/paint/paint_helpers.h"
#include "gui/paint/view_menus.h"
#include "gui/search/find_dialog.h"
#include "gui/search/search_toggles.h"
#include "search/word_dictionary.h"
#include "text/neighbours.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/paint/buttons.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

uint8_t operatorsSeen = 0;

bool maskHasSequence(const char *mask) {
  return strchr(mask, '*') != nullptr || strstr(mask, " AND ") != nullptr;
}

bool maskUsesOperators(const char *mask) {
  static const char *const kWords[] = {" AND ", " OR ", " NOT ", " ALT ", " NEAR"};
  if (strchr(mask, '*')) return true;
  for (const char *w : kWords)
    if (strstr(mask, w)) return true;
  return false;
}

namespace {

// A sprite of the sheet at its own size, with its hit rectangle (null: none) of the same size.
void sprite(TextView *v, HDC dc, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y,
            HitRect *rect) {
  v->drawSprite(nullptr, sx, sy, w, h, dc, x, y);
  if (rect) rect->set(x, y, w, h);
}

// A sprite given by its corners on the sheet.
int32_t cornerSprite(TextView *v, HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x,
                     int32_t y, HitRect *rect) {
  sprite(v, dc, x1, y1, x2 - x1, y2 - y1, x, y, rect);
  return y2 - y1;
}

bool twoRowAssistBar(const TextView *v) { return v->lineHeight < 22; }

}  // namespace

bool TextView::hasResultsToFocus() {
  // While a search is due or running the count is 0 for a moment; the buttons keep their
  // places until it is known.
  if (pos.hitCount != 0)
    resultsToFocus = 1;
  else if (searchState == 0)
    resultsToFocus = 0;
  return resultsToFocus != 0;
}

void TextView::drawFrame(HDC dc) {
  HDC sheet = static_cast<HDC>(iconSheet.hdc);
  if (!sheet) return;
  bool inner = active || findDialogView == index || isBookmarkDropTarget();
  int32_t left = inner ? 221 : 200, top = left;
  int32_t right = inner ? 579 : 600, bottom = right;
  int32_t tile = inner ? 320 : 380;
  int32_t w = clientWidth, h = clientHeight;
  for (int32_t x = 6; x < w; x += tile) {
    BitBlt(dc, x, 0, tile, 6, sheet, left + 10, top, SRCCOPY);
    BitBlt(dc, x, h - 6, tile, 6, sheet, left + 10, bottom - 6, SRCCOPY);
  }
  for (int32_t y = 6; y < h; y += tile) {
    BitBlt(dc, 0, y, 6, tile, sheet, left, top + 10, SRCCOPY);
    BitBlt(dc, w - 6, y, 6, tile, sheet, right - 6, top + 10, SRCCOPY);
  }
  BitBlt(dc, 0, 0, 6, 6, sheet, left, top, SRCCOPY);
  BitBlt(dc, w - 6, 0, 6, 6, sheet, right - 6, top, SRCCOPY);
  BitBlt(dc, 0, h - 6, 6, 6, sheet, left, bottom - 6, SRCCOPY);
  BitBlt(dc, w - 6, h - 6, 6, 6, sheet, right - 6, bottom - 6, SRCCOPY);
}

void TextView::drawAssistBar(HDC dc, int32_t x0, int32_t y0) {
  int32_t w = clientWidth, lh = lineHeight;
  bool twoRows = twoRowAssistBar(this);
  int32_t barHeight = twoRows ? 28 : 20, iconHeight = twoRows ? 25 : 18;
  int32_t gap = w < 330 ? 0 : 5;

  fillRect(dc, 0, y0, w, y0 + barHeight - 1, 0xFFFAFA);
  drawLine(dc, 0, y0 + barHeight - 1, w, y0 + barHeight - 1, 0xFFF0F0);
  drawLine(dc, 0, y0 + barHeight, w, y0 + barHeight, 0xFFFDFD);
  // Away from the top of the text the tint runs on under the header rows.
  if (viewMode() != VIEW_NORMAL || pos.topLine != 0) {
    int32_t end = y0 + (headerRowCount() + 1) * lh - 2;
    fillRect(dc, 0, y0 + barHeight + 1, w, end, 0xFFFAFA);
    drawLine(dc, 0, end, w, end, 0xFFF0F0);
  }

  int32_t x = x0, y = y0;
  auto icon = [&](int32_t zone, int slot) {
    const PictureHotZone *z = findHotZone(zone);
    if (!z) return 0;
    drawHotZoneIcon(dc, x, y, z, &buttonRects[slot], iconHeight);
    return z->width();
  };
  if (settingsStore.hasHistory()) {
    x += icon(backIconOn ? 44 : 38, BTN_BACK) + gap + 2;
    x += icon(forwardIconOn ? 45 : 39, BTN_FORWARD) + gap;
  }
  x += 1;
  x += icon(filterIconZone, BTN_BAR_FILTER) + gap;
  x += icon(resultIconsOn ? 46 : 40, BTN_BAR_NEXT);
  x += icon(resultIconsOn ? 47 : 41, BTN_BAR_PREV) + gap;
  x += 1;
  if (isMultiFile()) {
    x += gap + 1;
    x += icon(isFileList() ? 56 : 55, BTN_BAR_FILE_LIST);
  }
  assistBarRight = x;
}

void TextView::drawWindowButtons(HDC dc) {
  int32_t w = clientWidth;
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  bool stacked = masterFrame.stacked != 0;
  bool narrow = assist && w < 400;
  int32_t crowding = assist ? 320 : 450;
  int32_t shorter = w < crowding ? 5 : 0;
  int32_t x = isTwoThirdsWide() ? w - 39 : w - 25;
  int32_t y = 7;
  if (assist && twoRowAssistBar(this) && !narrow) y = 13;
  topButtonY = y;

  sprite(this, dc, 486, 509, 16, 14, x, y, &buttonRects[BTN_CLOSE]);
  if (!masterFrame.isMasterMode()) {
    x -= 30 - shorter;
    sprite(this, dc, 459, 509, 16, 14, x, y, &buttonRects[BTN_MINIMIZE]);
  }
  x -= 26 - shorter;
  sprite(this, dc, stacked ? 355 : 433, 509, 16, 14, x, y, &buttonRects[BTN_FULL_SIZE]);
  if (isTwoOrThreeViews()) {
    x -= 26 - shorter;
    sprite(this, dc, stacked ? 378 : 404, 509, 16, 14, x, y, &buttonRects[BTN_TILING]);
  }
  if (!stacked || viewCount < 3) {
    x -= 26 - shorter;
    sprite(this, dc, 332, 509, 16, 14, x, y, &buttonRects[BTN_NEW_VIEW]);
  }
  x -= 26 - shorter;
  sprite(this, dc, 305, 509, 16, 17, x, y, &buttonRects[BTN_FRAME_MODE]);
  if (viewCount > 1) {
    x -= 23 - shorter;
    sprite(this, dc, stacked ? 278 : 252, 509, 15, 14, x, y, nullptr);
    buttonRects[BTN_CYCLE].set(x, y, 23, 14);
  }
  topRowRight = x;

  // Help and assistance, and without the assistance bar the small icons it would carry.
  bool wide = isWideLayout();
  bool reloadPending = reloadSkipped != 0 || skippedFiles > 0;
  bool history = settingsStore.hasHistory();
  auto smallIcon = [&](int32_t zone, int slot, int32_t scale) {
    const PictureHotZone *z = findHotZone(zone);
    if (!z) return;
    x -= z->width() + 5;
    drawHotZoneIcon(dc, x, y + 1, z, &buttonRects[slot], z->height() * scale / 200);
  };
  if (isHalfWide(0) && (wide || !reloadPending)) {
    x -= 4 + 44;
    drawButton("help", 0, dc, x, y, &buttonRects[BTN_HELP], 40);
    topRowRight = x;
  }
  if (wide) {
    x -= 44;
    drawButton("assist", assist ? 1 : 0, dc, x, y, &buttonRects[BTN_ASSIST], 40);
    if (!assist) {
      smallIcon(filterIconZone, BTN_BAR_FILTER, 130);
      if (history) {
        smallIcon(forwardIconOn ? 45 : 39, BTN_FORWARD, 115);
        smallIcon(backIconOn ? 44 : 38, BTN_BACK, 115);
      }
    }
    x -= 5;
    topRowRight = x;
  } else {
    if (narrow) {
      x = w - 7;
      y += 16;
    }
    if (!assist) {
      // Without a history they show their disabled look.
      smallIcon(history && forwardIconOn ? 45 : 39, BTN_FORWARD, 115);
      smallIcon(history && backIconOn ? 44 : 38, BTN_BACK, 115);
    }
    x -= 5;
    if (!narrow) topRowRight = x;
  }
}

void TextView::drawBottomBar(HDC dc, int32_t y0) {
  int32_t w = clientWidth, lh = lineHeight;
  const char *mask = pos.findMask;
  if (maskUsesOperators(mask)) operatorsSeen = 1;
  bool sequence = maskHasSequence(mask);
  bool results = hasResultsToFocus();
  bool twoThirds = isTwoThirdsWide();
  bool roomy = twoThirds || columns > 79;
  int32_t freeWidth = maskFreeFind;
  int32_t gx = 0, gy = 0;
  // Where each mask line's visible mask ends (behind its "<"): nothing is placed over a mask,
  // so that what the user types stays readable in a narrow view. A button or icon that would
  // cover one is left out, and so is every one further left.
  const int32_t findEnd = textLeft + (findMaskColumns[1] + 1) * charWidth;
  const int32_t pathEnd = textLeft + (pathMaskColumns[1] + 1) * charWidth;
  int32_t edge = 0;  // the left edge of what was drawn, 0 while nothing was

  if (freeWidth >= 350 && lh && roomy) {
    int32_t y = y0 + (rows - 2) * lh + 4;
    int32_t x = w - 10;
    int32_t bound = findEnd;
    bool room = true;
    int32_t placed = x;  // the leftmost place in the row that has room
    auto button = [&](const char *name, int state, int slot, bool shown) {
      x -= 44;
      room = room && x >= bound;
      if (!room) return;
      placed = x;
      if (shown) drawButton(name, state, dc, x, y, &buttonRects[slot], 40);
    };
    if (sequence || operatorsSeen) button("noseq", !search.searchseq, BTN_NOSEQ, sequence);
    button("shigh", filterMode == 0 ? highlightWholeLine : filterWordHits, BTN_SHIGH, results);
    button("clear", 0, BTN_CLEAR_FIND, true);
    button("showtab", showTabs, BTN_SHOWTAB, true);
    button("reset", findMaskResetOn && findMaskResetDelay != 0, BTN_RESET, true);
    button("case", pos.caseSensitive, BTN_CASE, true);
    if (roomy) button("1click", oneClickSearch, BTN_ONE_CLICK, true);
    edge = placed;
    gx = placed - 11;
    gy = y + 1;

    y += 16;
    x = w - 32;
    bound = pathEnd;
    room = true;
    if (operatorsSeen) button("noops", !search.allowops, BTN_NOOPS, maskUsesOperators(mask));
    button("rfocus", 0, BTN_RFOCUS, results);
    button("clear", 0, BTN_CLEAR_PATH, true);
    button("pathup", 0, BTN_PATH_UP, true);
    button("local", 0, BTN_LOCAL, true);
    if (roomy) button("ukeys", configFile.userKeys, BTN_USER_KEYS, true);
    if (isWideLayout() && room && x - 21 >= bound) {
      x -= 21;
      int32_t sy = 272;
      if (wordDictionary.isFeeding() || wordDictionary.isFinishing())
        sy = 369 + 24 * (wordDictionary.progress * 6 / 100);
      else if (settingsStore.getFlag(SET_AUTOSUGGEST))
        sy = settingsStore.getFlag(SET_GLOBALDICT) ? 305 : 337;
      sprite(this, dc, 612, sy, 20, 16, x, y - 1, nullptr);
      buttonRects[BTN_DICTIONARY].set(x, y - 1, 20, 18);
    }
  } else if (freeWidth >= 110 && lh && columns > 39) {
    int32_t y = y0 + (rows - 2) * lh + 4;
    int32_t x = w - 6;
    x -= 35;
    if (x >= findEnd) {
      sprite(this, dc, 253, 612 + (pos.caseSensitive ? 24 : 0), 33, 15, x, y,
             &buttonRects[BTN_CASE]);
      edge = x;
    }
    x -= 35;
    if (edge > 0 && x >= findEnd) {
      sprite(this, dc, 211, 612 + (oneClickSearch ? 24 : 0), 33, 15, x, y,
             &buttonRects[BTN_ONE_CLICK]);
      edge = x;
    }
    gx = x - 5;
    gy = y;
    if (sequence && w - 57 >= pathEnd)
      sprite(this, dc, 379, search.searchseq ? 612 : 636, 33, 15, w - 57, y + 16,
             &buttonRects[BTN_NOSEQ]);
  }

  // The icon group left of the bar, over both lines; without a bar it falls left of the client
  // area and is not drawn.
  const int32_t bound = findEnd > pathEnd ? findEnd : pathEnd;
  bool room = true;
  auto fits = [&](int32_t left) { return room = room && left >= bound && left >= 0; };
  gy += 3;
  if (isMultiFile()) {
    gx -= 22;
    if (fits(gx)) {
      sprite(this, dc, 146, isFileList() ? 591 : 559, 22, 26, gx, gy - 2, nullptr);
      buttonRects[BTN_FILE_LIST].set(gx, gy - 2, 35, 35);
      edge = gx;
    }
  }
  gx -= 35;
  if (fits(gx - 5)) {
    int32_t filterRow = (viewMode() == VIEW_FILTERED ? 1 : 0) + (autoFilter ? 2 : 0);
    sprite(this, dc, 145, 428 + 32 * filterRow, 35, 24, gx - 5, gy - 1, nullptr);
    buttonRects[BTN_FILTER].set(gx - 5, gy - 1, 35, 35);
    edge = gx - 5;
  }
  gx -= 5;

  gx -= 57;
  if (fits(gx)) {
    const PictureHotZone *next = findHotZone(resultIconsOn ? 46 : 40);
    const PictureHotZone *prev = findHotZone(resultIconsOn ? 47 : 41);
    drawHotZoneIcon(dc, gx, gy - 2, next, &buttonRects[BTN_NEXT], 0);
    drawHotZoneIcon(dc, gx + 23, gy - 2, prev, &buttonRects[BTN_PREV], 0);
    edge = gx;
  }

  // The digit field has no counter behind it: it shows two dashes.
  gx -= 14;
  const char *digits = "--";
  int32_t length = static_cast<int32_t>(strlen(digits));
  if (length < 3) gx -= (27 - 9 * length) / 2;
  if (fits(gx - 9 * length)) {
    int32_t at = gx;
    for (int32_t i = length - 1; i >= 0; --i) {
      char c = digits[i];
      int32_t sx = c >= '0' && c <= '9' ? 219 + 12 * (c - '0') : 339;
      sprite(this, dc, sx, 172, 8, 14, at, gy + 5, nullptr);
      at -= 9;
    }
    buttonRects[BTN_DIGITS].set(at, gy, 30, 24);
    edge = at;
  }
  gx -= 9 * length;
  // The lines end before what was drawn; with nothing drawn the edge lies left of the view.
  buttonBarLeft = edge > 0 ? edge : gx;
}

void TextView::drawStatusIcons(HDC dc) {
  monitorIconShown = 0;
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  int32_t x = hasScrollBar() ? barLeft - 3 : clientWidth - 15;
  int32_t y = 38;
  if (!showingIntro()) {
    if (assist && twoRowAssistBar(this)) y += lineHeight;
    if (assist) y += 4;
  }
  if (showsBookmarkBar()) {
    if (bookBarBottom > 0) {
      if (x > bookBarLeft - 10) x = bookBarLeft - 10;
    } else {
      y += 20;
    }
  }
  x -= 80;

  TextStore *text = store ? store : &mainText;
  int32_t changed = text->unsavedEditCount();
  bool many = changed > 1;
  if (changed > 0 && active) {
    int32_t h = many ? cornerSprite(this, dc, 614, 119, 648, 154, x, y, &buttonRects[BTN_SAVE_ALL])
                     : cornerSprite(this, dc, 649, 105, 677, 134, x, y, &buttonRects[BTN_SAVE_ALL]);
    if (many)
      cornerSprite(this, dc, 718, 119, 752, 154, x + 40, y, &buttonRects[BTN_DROP_CHANGES]);
    else
      cornerSprite(this, dc, 683, 105, 709, 134, x + 40, y, &buttonRects[BTN_DROP_CHANGES]);
    y += h;
    char label[80];
    if (traceMode)
      snprintf(label, sizeof label, "%ld chg, %ld edit", static_cast<long>(changed),
               static_cast<long>(EditorBuffer::liveCount()));
    else
      snprintf(label, sizeof label, "%ld file%s", static_cast<long>(changed), many ? "s" : "");
    HGDIOBJ oldFont = smallfont ? SelectObject(dc, smallfont) : nullptr;
    SetTextColor(dc, 0x999999);
    SetBkMode(dc, TRANSPARENT);
    RECT box = {x - 20, y + 5, x + 90, y + 5 + 3 * bookLineHeight};
    DrawTextA(dc, label, -1, &box, DT_CENTER | DT_NOPREFIX);
    if (oldFont) SelectObject(dc, oldFont);
    y += bookLineHeight;
  }
  if (changed > 0)
    y += cornerSprite(this, dc, 650, 152, 677, 183, many ? x : x + 25, y, &buttonRects[BTN_REEDIT]);
  if (isMonitoring()) {
    y += 4;
    cornerSprite(this, dc, 660, 205, 699, 239, x + 20, y, &buttonRects[BTN_STOP_MONITOR]);
    monitorIconShown = 1;
  }
}
