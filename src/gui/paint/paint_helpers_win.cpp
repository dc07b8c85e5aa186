// Fills, lines, sprites from the icon sheet, named buttons, the scroll bar and a few geometry
// helpers that the view paint is built from.
#include "gui/paint/paint_helpers.h"

#include <cstring>

#include "config/config_file.h"
#include "config/settings_store.h"
#include "render/image.h"
#include "gui/paint/view_menus.h"
#include "base/app_log.h"
#include "gui/frame/text_view.h"

// buttonSpriteOrigin takes this off its sheet places and drawButton adds it back, so both must use
// the same value. "case" comes back as 63, 45 and is copied from 263, 245.
const SpritePoint spriteOrigin = {200, 200};
SpriteDrawHookFn spriteDrawHook = nullptr;

// A name's place in the table is its place on the sheet: the row picks the height and the column
// the left edge. Moving a name therefore changes its picture.
const char *const buttonSpriteNames[7][6] = {
    {"case", "noseq", "1click", "noops", "filter", "more"},
    {"shigh", "showtab", "showbm", "afilt", "reload", "areload"},
    {"local", "clear", "pathup", "setup", "reset", "word"},
    {"font", "ukeys", "rfocus", "assist", "help", "clip"},
    {"search", "copy", "bookmark", "open", "breload", "lreload"},
    {"zip0", "zip1", "bin0", "bin1", "sub0", "sub1"},
    {"hid0", "hid1", "", "", "", ""},
};

// Sheet rows of the first five button rows, origin added.
static const int32_t kButtonRowY[5] = {245, 281, 318, 354, 390};

// Right and bottom lie just outside the filled area, as FillRect has it. Without a brush nothing
// is painted and the failure is logged.
void TextView::fillRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) {
    logError(0, "CreateSB failed (4)");
    return;
  }
  RECT r = {left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// LineTo leaves out the end point, so a line from x 10 to x 15 colours the pixels 10 to 14.
void drawLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The old pen goes back first, because a pen must not be deleted while a device context has it
  // selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void TextView::drawSprite(HDC, int32_t sx, int32_t sy, int32_t w, int32_t h, HDC dc, int32_t x,
                          int32_t y) {
  if (spriteDrawHook) spriteDrawHook(sx, sy, w, h, x, y, w, h);
  iconSheet.draw(dc, x, y, w, h, sx, sy, w, h, 0);
}

int buttonSpriteOrigin(const char *name, int state, int32_t *x, int32_t *y) {
  if (!name) return 9;
  // The network buttons sit at fixed sheet places, whatever the origin.
  static const char *const kNet[3] = {"net0", "net1", "net2"};
  // The state plays no part for these names. "net2" gives 507 - 200 = 307 and 245 + 36 - 200 = 81.
  for (int i = 0; i < 3; ++i)
    if (strcmp(name, kNet[i]) == 0) {
      *x = 507 - spriteOrigin.x;
      *y = 245 + 18 * i - spriteOrigin.y;
      return 0;
    }
  bool pressed = (state & 0xff) != 0;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 6; ++col) {
      if (strcmp(name, buttonSpriteNames[row][col]) != 0) continue;
      // A pressed "copy" in row 4, column 1 gives x = 263 + 40 - 200 = 103 and y = 390 + 18 - 200
      // = 208. In the last two rows the state is ignored: "bin0" gives 128, 209.
      if (row < 5) {
        *x = 263 + 40 * col - spriteOrigin.x;
        *y = kButtonRowY[row] + (pressed ? 18 : 0) - spriteOrigin.y;
      } else {
        *x = 260 + 34 * col - spriteOrigin.x;
        *y = (row == 5 ? 409 : 427) - spriteOrigin.y;
      }
      return 0;
    }
  return 9;
}

void TextView::drawButton(const char *name, int state, HDC dc, int32_t x, int32_t y, HitRect *rect,
                          int32_t width) {
  int32_t sx = 0, sy = 0;
  // For an unknown name the caller's rectangle is left as it was, so it may still hold an earlier
  // place.
  if (buttonSpriteOrigin(name, state, &sx, &sy) != 0) {
    logError(0, "no button: %s", name ? name : "");
    return;
  }
  sx += spriteOrigin.x;
  sy += spriteOrigin.y;
  // A narrow button shows the middle of the 40-px sprite.
  if (width < 40) sx += (40 - width) / 2;
  // With a width of 30 the source has moved 5 px to the right, so the sprite's columns 5 to 34 are
  // shown.
  drawSprite(nullptr, sx, sy, width, 15, dc, x, y);
  if (rect) rect->set(x, y, width, 15);
}

void drawHotZoneIcon(HDC dc, int32_t x, int32_t y, const PictureHotZone *zone, HitRect *rect,
                     int32_t height) {
  if (!zone) return;
  int32_t w = zone->width();
  int32_t own = zone->height();
  int32_t h = height > 0 ? height : own;
  // The source keeps the zone's own height while the target takes h, so only the height is
  // stretched: a 16 by 12 zone with height 24 is drawn 16 by 24.
  if (spriteDrawHook) spriteDrawHook(zone->x1, zone->y1, w, own, x, y, w, h);
  iconSheet.draw(dc, x, y, w, h, zone->x1, zone->y1, w, own, 0);
  if (rect) rect->set(x, y, w, h);
}

COLORREF lightenColor(COLORREF colour, int32_t percent) {
  uint32_t p = static_cast<uint32_t>(percent);
  uint32_t out = 0;
  // The channels are lightened one by one. 0x000080 at 50 percent turns 128 into 128 + 127 * 50 /
  // 100 = 191 and each 0 into 127, which gives 0x7F7FBF.
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = (colour >> shift) & 0xff;
    uint32_t v = c + (255 - c) * p / 100;
    out |= (v & 0xff) << shift;
  }
  return out;
}

// Only the left edges are overwritten; the other sides keep the values of the last placement.
void TextView::resetHitRects() {
  thumbRect.left = -1;
  for (HitRect &r : buttonRects) r.left = -1;
  for (HitRect &r : hitRects2) r.left = -1;
  infoBoxRect.left = -1;
  infoBoxClose.left = -1;
  stopArea.left = -1;
}

void placeRectLike(RECT *out, int32_t x, int32_t y, const RECT &model, int32_t *width,
                   int32_t *height) {
  // The size is taken before anything is written, so out may point at the model itself. Each of
  // the three output pointers may be null.
  int32_t w = model.right - model.left;
  int32_t h = model.bottom - model.top;
  if (width) *width = w;
  if (height) *height = h;
  if (out) *out = RECT{x, y, x + w, y + h};
}

bool isBlankOrEnd(char c) { return c == 0 || c == '\n' || c == '\r' || c == ' '; }

void TextView::scrollBarPlace(int32_t width, int32_t height, int32_t *x, int32_t *top,
                              int32_t *bottom) {
  // k counts the rows kept free above the bar. With 20-px lines, a height of 600, the radar on and
  // two assist rows, k is 3, the top is 85 and the bottom is 600 - 60 - 28 = 512.
  int32_t k = configFile.blockRadar != 0 ? 1 : 0;
  if (settingsStore.getFlag(SET_ASSIST)) k += headerRowCount();
  *top = k * lineHeight + 25;
  *bottom = height - 3 * lineHeight - 28;
  *x = width - 34;
}

// Tells whether a text row starting at y shares at least one pixel row with the bar. With a bar
// top of 85 and 20-px lines, a row at 65 ends just above it and one at 66 touches it.
bool TextView::besideScrollBar(int32_t y) {
  if (!hasScrollBar() || lineHeight <= 0) return false;
  // The size the window has now, also when a resize was not painted yet.
  RECT client = {0, 0, clientWidth, clientHeight};
  if (window) GetClientRect(window, &client);
  int32_t x = 0, t = 0, b = 0;
  scrollBarPlace(client.right - client.left, client.bottom - client.top, &x, &t, &b);
  // From its top sprite to the end of its bottom one.
  return y < b + 20 && y + lineHeight > t;
}

// The place is worked out even when no bar is shown, so fillScreen asks besideScrollBar first.
int32_t TextView::scrollBarLeft() {
  RECT client = {0, 0, clientWidth, clientHeight};
  if (window) GetClientRect(window, &client);
  int32_t x = 0, t = 0, b = 0;
  scrollBarPlace(client.right - client.left, client.bottom - client.top, &x, &t, &b);
  return x;
}

// Besides drawing, this stores the track edges and the thumb's rectangle in the view. On the early
// return they keep their earlier values.
void TextView::drawScrollBar(HDC dc, int32_t height) {
  if (lineHeight == 0 || !hasScrollBar()) return;
  int32_t x = 0, t = 0, b = 0;
  scrollBarPlace(clientWidth, height, &x, &t, &b);
  barLeft = x;
  barRight = x + 26;
  barTop = t + 12;
  barBottom = b + 2;
  const int fade = 128;
  iconSheet.draw(dc, x, t, 26, 20, 27, 266, 26, 20, fade);
  int32_t y = t + 20;
  // The shaft is laid in 90-px tiles and one shorter rest. From 105 to 512 the tiles start at 105,
  // 195, 285 and 375, and the rest covers the 47 px from 465.
  for (; y < b - 90; y += 90) iconSheet.draw(dc, x, y, 26, 90, 27, 286, 26, 90, fade);
  if (b > y) iconSheet.draw(dc, x, y, 26, b - y, 27, 286, 26, b - y, fade);
  iconSheet.draw(dc, x, b, 26, 20, 27, 513, 26, 20, fade);

  // The thumb's top edge can travel this far. 64 bits are used because the top line times the span
  // can exceed 32 bits in a long text.
  int64_t span = (barBottom - barTop) - 15;
  int64_t n = static_cast<int64_t>(lineCount()) - (rows - 10);
  // A text shorter than the window would make n zero or negative; 1 keeps the division below
  // valid.
  if (n < 1) n = 1;
  int64_t p = pos.topLine;
  if (p > n) p = n;
  int32_t thumbY = barTop + static_cast<int32_t>(p * span / n);
  iconSheet.draw(dc, x, thumbY, 26, 20, 27, thumbDragging ? 420 : 390, 26, 20, fade);
  thumbRect.set(x, thumbY, 26, 20);
}

// One side of the rounded frame: depth j runs inwards from the outer edge, i along the side.
static void frameSide(HDC dc, int32_t length, COLORREF outer, COLORREF inner,
                      POINT (*at)(int32_t i, int32_t j, const RECT &r), const RECT &r) {
  for (int32_t j = 0; j < 5; ++j) {
    COLORREF c = j < 3 ? outer : inner;
    for (int32_t i = 0; i <= length; ++i) {
      // Only the corners need single pixels. A side with a length below 40 consists of corner
      // pixels alone.
      bool corner = i < 20 || i > length - 20;
      if (corner) {
        // Each ring starts and ends one pixel further in, so neighbouring sides meet on a
        // diagonal: with length 100, depth 2 covers 2 to 98. Both sides draw the diagonal itself,
        // and the later one wins.
        if (j <= i && i <= length - j) {
          POINT p = at(i, j, r);
          SetPixel(dc, p.x, p.y, c);
        }
        continue;
      }
      // Between the corners: one filled run.
      int32_t runEnd = length - 20;
      POINT a = at(i, j, r), b = at(runEnd, j, r);
      HBRUSH brush = CreateSolidBrush(c);
      if (brush) {
        // The two points are inclusive pixels, hence the + 1 on the far edges. Taking minimum and
        // maximum makes the band work for horizontal and vertical sides alike.
        RECT band = {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, (a.x > b.x ? a.x : b.x) + 1,
                     (a.y > b.y ? a.y : b.y) + 1};
        FillRect(dc, &band, brush);
        DeleteObject(brush);
      }
      // The loop's own increment then goes on with the first pixel of the far corner.
      i = runEnd;
    }
  }
}

void TextView::drawRoundedFrame(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                COLORREF topColour, COLORREF leftColour, COLORREF rightColour,
                                COLORREF bottomColour, int activeFlag) {
  RECT r = {left, top, right, bottom};
  // These are the last indexes along a side, not sizes: edges 0 and 100 give 99, and pixel 99 is
  // the last one drawn.
  int32_t width = right - left - 1, height = bottom - top - 1;
  COLORREF white = 0xFFFFFF;
  frameSide(dc, width, topColour, activeFlag ? topColour : white,
            [](int32_t i, int32_t j, const RECT &q) { return POINT{q.left + i, q.top + j}; }, r);
  frameSide(dc, width, bottomColour, activeFlag ? bottomColour : white,
            [](int32_t i, int32_t j, const RECT &q) { return POINT{q.left + i, q.bottom - 1 - j}; },
            r);
  frameSide(dc, height, leftColour, activeFlag ? leftColour : white,
            [](int32_t i, int32_t j, const RECT &q) { return POINT{q.left + j, q.top + i}; }, r);
  frameSide(dc, height, rightColour, activeFlag ? rightColour : white,
            [](int32_t i, int32_t j, const RECT &q) { return POINT{q.right - 1 - j, q.top + i}; },
            r);
}

void drawGradientDashes(HDC dc, int32_t x, int32_t y, int32_t length, int32_t height) {
  // Each row holds its offset from the middle, its starting brightness and how fast it fades.
  static const int32_t kRows[4][3] = {{-2, 30, 4}, {-1, 20, 3}, {0, 10, 2}, {1, 0, 1}};
  if (length <= 0) return;
  for (const auto &row : kRows) {
    int32_t yy = y + height / 2 + row[0];
    int32_t e = row[1], d = row[2];
    for (int32_t o = 0; o < length; o += 10) {
      // At f = 100 both sums come to 255, which is white. With length 200 and o = 50 the topmost
      // row is already white, while the lowest has f = 25 and the colour 213, 213, 206.
      int32_t f = d * o * 100 / length;
      if (f > 100) f = 100;
      int32_t rg = e + (55 - e) * f / 100 + 200;
      int32_t bl = e + (65 - e) * f / 100 + 190;
      if (rg > 255) rg = 255;
      if (bl > 255) bl = 255;
      drawLine(dc, x + o, yy, x + o + 5, yy, RGB(rg, rg, bl));
    }
  }
}
