// A screen row and its attribute row become pixels: runs of cells that share colours and mode,
// drawn directly or through the view's display cache.
#include "gui/paint/row_drawing.h"

#include <cstring>

#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "gui/paint/paint_helpers.h"
#include "base/app_log.h"
#include "text/text_store.h"
#include "gui/frame/text_view.h"

int64_t drawCacheHits = 0;
int64_t drawCacheMisses = 0;

static constexpr COLORREF kWhite = 0xFFFFFF;
// The most cells collected for one text output. 1000 cells of one look are drawn as runs of 798
// and 202.
static constexpr int32_t kRunMax = 798;

// Red is the lowest byte, so 0x0000AA is a dark red. Codes 16 to 21 get white text because
// attributeBackColour gives them strong backgrounds.
uint32_t attributeTextColour(unsigned char code, bool singleHit) {
  switch (code) {
    case 9: return 0xCCCCCC;
    case 16: case 17: case 18: case 19: case 20: case 21: return 0xFFFFFF;
    case '0': return 0x0000AA;
    case '1': return 0x00AA00;
    case '2': return 0xAA0000;
    case '3': return 0x00AAAA;
    case '4': return 0xAAAA00;
    case '5': return 0xAA00AA;
    case '6': return 0x0000FF;
    case '7': return 0x00FF00;
    case '8': return 0xFF0000;
    case '9': return 0x00FFFF;
    case 'A': return 0xFF00FF;
    case 'E': case 'e': return 0x0000AA;
    case 'F': case 'f': return 0xB00000;
    case 'G': return configFile.groupColor(8);
    case 'H': return 0x888888;
    case 'I': return configFile.groupColor(2);
    case 'K': return configFile.groupColor(4);
    case 'L': return 0x00AA00;
    case '_': return 0x999999;
    case 'a': return 0xFFFF00;
    case 'b': return configFile.groupColor(5);
    case 'c': return configFile.groupColor(6);
    case 'g': return 0xAAAAAA;
    case 'h': return 0xBB0000;
    case 'i': return configFile.groupColor(1);
    case 'k': return configFile.groupColor(3);
    case 'l': return 0xAA0000;
    case 'm': return 0x0060F0;
    case 'p': return 0xDDAAAA;
    case 'r': return configFile.groupColor(7);
    case 's': return 0xFF0000;
    case 'x': return singleHit ? 0x000090 : 0x0000AA;
    default: return 0x000000;
  }
}

// White also means no background: drawRowDirect compares the result with kWhite to decide whether
// a cell must be opaque.
uint32_t attributeBackColour(unsigned char code, bool singleHit) {
  switch (code) {
    case 16: return 0x0000FF;
    case 17: return 0x00CC00;
    case 18: return 0xFF0000;
    case 19: return 0x00BBBB;
    case 20: return 0xCCCC00;
    case 21: return 0xEE00EE;
    case 22: return 0x9999FF;
    case 23: return 0x77FF77;
    case 24: return 0xFFBBBB;
    case 25: return 0x00FAFA;
    case 26: return 0xFFFF00;
    case 27: return 0xFF90FF;
    case 28: return configFile.groupColor(9);
    case 29: return configFile.groupColor(10);
    case 31: return 0x50FFFF;
    case ':': return 0xFFFF00;
    case ';': return 0x77FF77;
    case '<': return 0x50E0FF;
    case '=': return 0x9999FF;
    case '>': return 0xFF90FF;
    case '@': return 0xFFFFB0;
    case 'F': return 0xB3F5FF;
    case 'T': return 0xFFBBBB;
    case 'm': return 0xD0FFFF;
    case 'n': return 0xC0FFFF;
    case 's': return 0x50FFFF;
    case 't': return 0xFFDDDD;
    case 'u': return 0xAAFFFF;
    case 'w': return 0xCCCCCC;
    case 'x': return singleHit ? 0x90E0FF : 0xA0FFFF;
    default: return kWhite;
  }
}

static bool hasBackgroundPicture() {
  return configFile.backgroundName && configFile.backgroundName[0];
}

// Cells are gathered into runs of one look, and each run is one text output. rightLimit works both
// ways: on entry a right edge in device pixels, where 0 or less means none, and on return the
// drawn width from x. It stays unchanged when no cell was drawn.
int TextView::drawRowDirect(HDC dc, int32_t x, int32_t y, int32_t columns, int32_t *rightLimit,
                            const char *text, const char *attrs, int kind) {
  if (columns > kRowTextMax) return logError(0, "int. #2191101") + 9;
  int32_t limit = rightLimit ? *rightLimit : -1;
  int32_t cw = charWidth, lh = lineHeight;

  // Negative spacing lets lines overlap; without a background picture the text then goes
  // transparent so that a line does not wipe the one above.
  int spacingId = useMainFont2 && mainfont2 ? SET_MAINFONT2_SPACING : SET_MAINFONT_SPACING;
  int32_t spacing = settingsStore.get(spacingId);
  int32_t overlap = spacing < 0 ? -spacing : 0;
  int defaultMode = OPAQUE;
  if (overlap > 0 && !hasBackgroundPicture()) defaultMode = TRANSPARENT;

  bool singleHit = configFile.extraHighlightSingleHit && pos.hitCount == 1;
  bool titled = kind == 1 && titleText[0] != 0;
  // The two columns bound the editable part of a mask row, the second one exclusive. Cells outside
  // it are drawn transparent and without the cursor bar.
  const int32_t *range = kind == 3 ? findMaskColumns : (kind == 4 ? pathMaskColumns : nullptr);

  int runMode = TRANSPARENT;
  COLORREF runText = 0x000000, runBack = kWhite;
  // dcMode, dcText and dcBack mirror the device context so that only changes are sent to it. They
  // hold only because all three are set once here.
  int dcMode = TRANSPARENT;
  COLORREF dcText = runText, dcBack = runBack;
  SetBkMode(dc, dcMode);
  SetTextColor(dc, dcText);
  SetBkColor(dc, dcBack);
  int32_t runStart = 0, runLength = 0;
  int runAttr = -1;
  // Starting as true lets the blanks at the row's beginning count as a blank run and stay
  // transparent.
  bool inBlankRun = true;
  COLORREF previousBack = kWhite;
  int32_t drawnRight = -1;

  // The run's length and code are left standing after the output; the caller starts the next run,
  // and the code behind the loop still needs the last one.
  auto flush = [&]() {
    if (runLength <= 0) return;
    int32_t rx = x + runStart * cw;
    int32_t right = rx + runLength * cw;
    bool cursor = runAttr == 'e' || runAttr == 'E';
    // With overlapping lines the background is filled by hand below the overlap. With a spacing of
    // -3 and 18-px lines it starts at y + 3, so the lower edge of the row above survives. Cursor
    // cells have been painted already.
    if (runMode == OPAQUE && !cursor && overlap > 0 && overlap < lh)
      fillRect(dc, rx, y + overlap, right, y + lh, runBack);
    RECT r = {rx, y, right, y + lh};
    DrawTextA(dc, runBuffer, runLength, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    if (runAttr == 'l' || runAttr == 'L') drawLine(dc, rx, y + lh - 1, right, y + lh - 1, 0xFF0000);
    drawnRight = right;
  };

  for (int32_t j = 0; j < columns; ++j) {
    int32_t cellX = x + j * cw;
    if (limit > 0 && cellX > limit) break;
    char c = text[j];
    // A row ends at its first NUL: what lies behind it is the tail of an older row.
    if (c == 0) break;
    char next1 = text[j + 1];
    // The second cell ahead is read only if the first is not the end, so the look ahead stays
    // inside the text.
    char next2 = next1 ? text[j + 2] : 0;
    unsigned char attr = static_cast<unsigned char>(attrs[j]);
    bool masked = range && (j < range[0] || j >= range[1]);

    int mode;
    // The cell behind a coloured one is opaque even if it is blank.
    if (previousBack != kWhite) {
      mode = OPAQUE;
    } else if (!isBlankOrEnd(c)) {
      mode = defaultMode;
      inBlankRun = false;
    } else if (inBlankRun) {
      // It takes three blanks in a row, the end counting as blank, to begin a transparent run. One
      // or two blanks between words keep the default mode, so the words can stay in a single run.
      mode = TRANSPARENT;
    } else if (isBlankOrEnd(next1) && isBlankOrEnd(next2)) {
      mode = TRANSPARENT;
      inBlankRun = true;
    } else {
      mode = defaultMode;
    }

    COLORREF textColour;
    bool cursor = attr == 'e' || attr == 'E';
    if (cursor && !masked) {
      // The cell is cleared with its left neighbour's background, then gets its bar: 2 px at the
      // left edge in insert mode, else 2 px at the bottom.
      fillRect(dc, cellX, y, cellX + cw, y + lh - 2, previousBack);
      if (maskInsertMode)
        fillRect(dc, cellX, y, cellX + 2, y + lh, 0x0090FF);
      else
        fillRect(dc, cellX, y + lh - 2, cellX + cw, y + lh, 0x0090FF);
    }
    // An opaque character would wipe out the bar just painted.
    if (cursor) mode = TRANSPARENT;
    if (titled) {
      textColour = 0xBB0000;
      mode = TRANSPARENT;
    } else {
      textColour = attributeTextColour(attr, singleHit);
    }
    COLORREF back = kWhite;
    if (kind == 1 || kind == 2) back = attributeBackColour(attr, singleHit);
    // The order of these overrides counts: a coloured background beats the title's transparency,
    // and a masked cell beats both.
    if (back != kWhite) mode = OPAQUE;
    if (masked) mode = TRANSPARENT;
    previousBack = back;

    // The run keeps the code of its first cell, and flush takes cursor and underline from that.
    if (runLength == 0 || mode != runMode || textColour != runText || back != runBack ||
        runLength == kRunMax) {
      flush();
      runStart = j;
      runLength = 0;
      runMode = mode;
      runText = textColour;
      runBack = back;
      // With overlap the device context stays transparent; flush fills the backgrounds of opaque
      // runs instead.
      int wantMode = overlap > 0 ? TRANSPARENT : mode;
      if (wantMode != dcMode) SetBkMode(dc, dcMode = wantMode);
      if (textColour != dcText) SetTextColor(dc, dcText = textColour);
      if (back != dcBack) SetBkColor(dc, dcBack = back);
      runAttr = attr;
    }
    runBuffer[runLength++] = c;
  }
  flush();
  // A row whose last run is 'H' has its rule continued from that run's start to the right end of
  // the top row.
  if (runAttr == 'H' && runLength > 0) {
    int32_t rx = x + runStart * cw;
    if (rx < topRowRight) drawLine(dc, rx, y + lh - 1, topRowRight, y + lh - 1, 0xBBBBBB);
  }
  if (drawnRight >= 0 && rightLimit) *rightLimit = drawnRight - x;
  SetBkColor(dc, kWhite);
  return 0;
}

// A miss draws the row into its slot of the cache bitmap first; hit or miss, the pixels are then
// copied from there. Without a usable cache the row is drawn straight to the target.
int TextView::drawRow(HDC dc, HDC cdc, HFONT font, int32_t key, int32_t x, int32_t y,
                      int32_t sourceOffset, int32_t height, int32_t columns, int32_t rightLimit,
                      const char *text, const char *attrs, int bypass, int kind) {
  if (bypass || !settingsStore.getFlag(SET_DISPLAYCACHE) || !drawCache || !cdc) {
    int32_t limit = rightLimit;
    drawRowDirect(dc, x, y, columns, &limit, text, attrs, kind);
    return 0;
  }
  render.lineHeight = lineHeight;
  render.cacheBitmapHeight = cacheBitmapHeight;
  int32_t index = -1;
  DrawCacheSlot *slot = drawCache->lookup(key, columns, text, attrs, &index);
  if (!slot) return logError(0, "int. #21111101") + 9;
  if (slot->valid) {
    ++drawCacheHits;
  } else {
    ++drawCacheMisses;
    HGDIOBJ old = font ? SelectObject(cdc, font) : nullptr;
    fillRect(cdc, 0, slot->y, clientWidth, slot->y + lineHeight, kWhite);
    // -1 means no right limit: the slot must hold the whole row, since a later hit may come with a
    // wider limit. The same variable brings back the drawn width.
    int32_t drawn = -1;
    drawRowDirect(cdc, 0, slot->y, columns, &drawn, text, attrs, kind);
    // Both rows end within their slots; the copies are terminated texts.
    size_t n = strnlen(text, kDrawCacheCopy);
    memcpy(slot->text, text, n);
    slot->text[n] = 0;
    n = strnlen(attrs, kDrawCacheCopy);
    memcpy(slot->attributes, attrs, n);
    slot->attributes[n] = 0;
    slot->drawnWidth = drawn > 0 ? drawn : 0;
    slot->columns = columns;
    slot->valid = 1;
    if (old) SelectObject(cdc, old);
  }
  int32_t w = slot->drawnWidth;
  // The limit is a device position, so x comes off first: limit 500 with x 10 cuts a 600-px row to
  // 490. A limit behind the row's end changes nothing.
  if (rightLimit > 0) {
    int32_t cut = rightLimit - x;
    if (cut >= 1 && cut <= w - 1) w = cut;
  }
  int32_t full = columns * charWidth;
  if (full > 0 && full < w) w = full;
  // sourceOffset skips pixel rows at the slot's top and height bounds the copy, so a part of a row
  // can be shown.
  BitBlt(dc, x, y, w, height, cdc, 0, slot->y + sourceOffset, SRCCOPY);
  return 0;
}

// Shows how many blocks are loaded on a scale that ends at 1000. Below 100 blocks nothing is drawn
// and the result is 0; a gauge narrower than 250 px gives 1.
int TextView::drawLoadGauge(HDC dc, HDC sheetDc) {
  TextStore *s = store ? store : &mainText;
  int32_t n = s->blockCount();
  if (n > 1000) n = 1000;
  if (n < 100) return 0;
  int32_t g = clientWidth * 2 / 3;
  if (g > 800) g = 800;
  int32_t gx = (clientWidth - g) / 2;
  if (g - 150 < 100) return 1;
  static const char kLabel[] = "Loaded files:";
  HGDIOBJ oldFont = smallfont ? SelectObject(dc, smallfont) : nullptr;
  SIZE size = {};
  GetTextExtentPoint32A(dc, kLabel, static_cast<int>(sizeof kLabel - 1), &size);
  int32_t y = clientHeight - 180;
  SetTextColor(dc, 0x000000);
  SetBkMode(dc, TRANSPARENT);
  RECT r = {gx, y, gx + size.cx, y + 25};
  DrawTextA(dc, kLabel, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  if (oldFont) SelectObject(dc, oldFont);
  int32_t barX = gx + size.cx + 30;
  int32_t barLength = g - size.cx - 30;
  int32_t tiles = barLength / 25;
  // Multiplying first keeps the fraction. With a bar of 690 px and 500 blocks, 345 px are reached,
  // which is 13 full tiles out of 27.
  int32_t full = (barLength * n / 1000) / 25;
  for (int32_t t = 0; t < tiles; ++t) {
    bool isFull = t < full;
    // The first and last tile have end pieces of their own; the ones between differ by being full
    // or empty.
    int32_t sx = t == 0 ? 288 : (t == tiles - 1 ? 487 : (isFull ? 313 : 462));
    BitBlt(dc, barX + t * 25, y, 25, 25, sheetDc, sx, isFull ? 668 : 700, SRCCOPY);
  }
  return 0;
}
