#pragma once
#include <windows.h>

#include <cstdint>

struct HitRect;
struct PictureHotZone;

// The small drawing routines the view paint is built from. Colours are 0x00BBGGRR.

struct SpritePoint {
  int32_t x, y;
};
// Added to every named button's position on the icon sheet.
extern const SpritePoint spriteOrigin;
// The named buttons: rows 0 to 4 have a pressed look 18 px lower, rows 5 and 6 carry their
// state in the name.
extern const char *const buttonSpriteNames[7][6];

// Every sprite that a paint copies at its own or a given size goes through here first; a test
// records the copies to compare what was drawn with the rectangles that were placed.
using SpriteDrawHookFn = void (*)(int32_t sheetX, int32_t sheetY, int32_t sheetW, int32_t sheetH,
                                  int32_t x, int32_t y, int32_t w, int32_t h);
extern SpriteDrawHookFn spriteDrawHook;

// A 1-pixel solid line.
void drawLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour);
// Position of a named button relative to spriteOrigin; pressed is any non-zero low byte of the
// state. 0, or 9 for an unknown name.
int buttonSpriteOrigin(const char *name, int state, int32_t *x, int32_t *y);
// Draws the zone's sprite at its own width and the given height (its own when 0 or less) and
// places the rectangle there.
void drawHotZoneIcon(HDC dc, int32_t x, int32_t y, const PictureHotZone *zone, HitRect *rect,
                     int32_t height);
// Each channel moved percent of the way to white.
COLORREF lightenColor(COLORREF colour, int32_t percent);
// A rectangle of the model's size at (x, y).
void placeRectLike(RECT *out, int32_t x, int32_t y, const RECT &model, int32_t *width,
                   int32_t *height);
// NUL, line feed, carriage return and blank.
bool isBlankOrEnd(char c);
void drawGradientDashes(HDC dc, int32_t x, int32_t y, int32_t length, int32_t height);
