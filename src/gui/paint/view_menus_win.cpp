// The view's own small menus, the table of icon-sheet hot zones, the popup icons placed from it,
// and the text block of a position's spot line.
#include "gui/paint/view_menus.h"

#include <cstdio>
#include <cstring>

#include "base/app_log.h"
#include "text/text_store.h"
#include "gui/frame/text_view.h"

// Sheet rectangles by resource id; the tooltips' lines are split at '\n'.
static const PictureHotZone kHotZones[kHotZoneCount] = {
    {672, 529, 712, 567, 0, 0, "search now\n(SHIFT+left button)"},  // 0
    {626, 576, 674, 600, 0, 0, "search in left view\n(middle button)"},  // 1
    {706, 575, 754, 602, 0, 0, "search in right view\n(right button on a word)"},  // 2
    {556, 612, 580, 650, 0, 0, "search in top view\n(middle button)"},  // 3
    {585, 612, 605, 650, 0, 0, "search in bottom view\n(right button on a word)"},  // 4
    {672, 529, 712, 567, 0, 0, "go to location\n(or left click into text)"},  // 5
    {626, 576, 674, 600, 0, 0, "show location in left view\n(middle button into text)"},  // 6
    {706, 575, 754, 602, 0, 0, "show location in right view\n(right button into text)"},  // 7
    {629, 615, 659, 650, 0, 0, "copy to clipboard\n(CONTROL+left button)"},  // 8
    {679, 615, 704, 652, 0, 0, "highlight phrase\n(CONTROL twice on word)"},  // 9
    {722, 615, 753, 650, 0, 0, "bookmark\n(ALT+left button)"},  // 10
    {622, 670, 680, 710, 0, 0, "toggle filtered view\n(F4 or CONTROL+A)\nautomatic filter is off\n(right click to enable)"},  // 11
    {622, 670, 680, 710, 0, 0, "back to normal text\n(F4 or CONTROL+A)\nautomatic filter is off\n(right click to enable)"},  // 12
    {622, 670, 680, 710, 0, 0, "toggle filtered view\n(F4 or CONTROL+A)\nautomatic filter is active\n(right click to disable)"},  // 13
    {622, 670, 680, 710, 0, 0, "back to normal text\n(F4 or CONTROL+A)\nautomatic filter is active\n(right click to disable)"},  // 14
    {530, 663, 570, 703, 0, 0, "narrow search to current file\n(CONTROL+N)"},  // 15
    {571, 663, 615, 703, 0, 0, "extend search one level up\n(CONTROL+U)"},  // 16
    {499, 610, 549, 661, 0, 0, "global search in all files\n(CONTROL+M)"},  // 17
    {552, 708, 581, 744, 0, 0, "reset word highlights\n(CONTROL twice on blank space)"},  // 18
    {73, 117, 140, 152, 0, 0, "clone view to right\n(double right click on blank space)"},  // 19
    {46, 118, 113, 153, 0, 0, "clone view to left\n(middle click on blank space)"},  // 20
    {73, 117, 114, 176, 0, 0, "clone view to bottom\n(double right click on blank space)"},  // 21
    {77, 91, 113, 154, 0, 0, "clone view to top\n(middle click on blank space)"},  // 22
    {63, 653, 96, 685, 0, 0, "top of (previous) file\n(CONTROL+Pos1)"},  // 23
    {103, 653, 135, 685, 0, 0, "top of all\n(CONTROL+SHIFT+Pos1)"},  // 24
    {63, 692, 96, 723, 0, 0, "bottom of file, next file\n(CONTROL+End)"},  // 25
    {103, 692, 135, 723, 0, 0, "bottom of all\n(CONTROL+SHIFT+End)"},  // 26
    {147, 118, 172, 139, 0, 0, "Previous search result (SHIFT+F3)"},  // 27
    {147, 141, 172, 160, 0, 0, "Next search result (F3)"},  // 28
    {650, 152, 678, 184, 0, 0, "edit text now\n(or double click on a word)"},  // 29
    {30, 192, 51, 216, 0, 0, "previous screen"},  // 30
    {68, 192, 88, 216, 0, 0, "next screen"},  // 31
    {107, 192, 131, 216, 0, 0, "next result"},  // 32
    {148, 192, 172, 216, 0, 0, "previous result"},  // 33
    {30, 224, 51, 248, 0, 0, "previous screen"},  // 34
    {68, 224, 88, 248, 0, 0, "next screen"},  // 35
    {107, 224, 131, 248, 0, 0, "next result"},  // 36
    {148, 224, 172, 248, 0, 0, "previous result"},  // 37
    {23, 728, 42, 753, 0, 0, "previous screen"},  // 38
    {61, 728, 81, 753, 0, 0, "next screen"},  // 39
    {100, 728, 124, 753, 0, 0, "next result"},  // 40
    {140, 728, 165, 753, 0, 0, "previous result"},  // 41
    {174, 728, 227, 753, 0, 0, "toggle filter"},  // 42
    {238, 728, 291, 753, 0, 0, "toggle filter"},  // 43
    {23, 760, 42, 785, 0, 0, "previous screen"},  // 44
    {61, 760, 81, 785, 0, 0, "next screen"},  // 45
    {100, 760, 124, 785, 0, 0, "next result"},  // 46
    {140, 760, 165, 785, 0, 0, "previous result"},  // 47
    {174, 760, 227, 785, 0, 0, "toggle filter"},  // 48
    {238, 760, 291, 785, 0, 0, "toggle filter"},  // 49
    {145, 428, 182, 451, 0, 0, "toggle filter"},  // 50
    {145, 460, 182, 482, 0, 0, "toggle filter"},  // 51
    {145, 492, 182, 514, 0, 0, "toggle filter"},  // 52
    {145, 524, 182, 546, 0, 0, "toggle filter"},  // 53
    {45, 511, 750, 563, 0, 0, "dashboard"},  // 54
    {146, 558, 176, 583, 0, 0, "list of files"},  // 55
    {146, 590, 176, 615, 0, 0, "list of files"},  // 56
    {22, 653, 49, 685, 0, 0, "top of (previous) file\n(CONTROL+Pos1)"},  // 57
    {22, 692, 49, 723, 0, 0, "bottom of file, next file\n(CONTROL+End)"},  // 58
};

// The id is the position in kHotZones, so a row inserted in the middle would shift the ids after
// it. The result points into that static table and is not to be freed. Callers have to test for
// null.
const PictureHotZone *findHotZone(int32_t resid) {
  if (resid < 0 || resid >= kHotZoneCount) {
    logError(0, "wrong resid %d", resid);
    return nullptr;
  }
  return &kHotZones[resid];
}

// Unlike MenuRect::contains, this has no test for an empty rectangle: one with all edges 0 still
// matches the point 0, 0.
bool inHitRect(int32_t x, int32_t y, const HitRect &rect) {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// ---- shared by both menus

namespace {

struct ItemSize {
  int32_t w, h;  // the widest and tallest text, at least 100 and 10
};

// A text whose measuring fails is skipped, so the caller gets at least 100 by 10 in any case. The
// font must already be selected into dc.
ItemSize measureTexts(HDC dc, const char *const *texts, int count) {
  ItemSize size = {100, 10};
  for (int i = 0; i < count; ++i) {
    SIZE extent = {0, 0};
    if (!GetTextExtentPoint32A(dc, texts[i], static_cast<int>(strlen(texts[i])), &extent)) continue;
    if (extent.cx > size.w) size.w = extent.cx;
    if (extent.cy > size.h) size.h = extent.cy;
  }
  return size;
}

// The first item of a column: 4 px wider and taller than the ones below it.
MenuRect columnHead(int32_t left, int32_t top, const ItemSize &s) {
  MenuRect r;
  r.left = left;
  r.top = top;
  r.right = left + s.w + 6 + 4;
  r.bottom = top + s.h + 6 + 4;
  return r;
}

MenuRect below(const MenuRect &column, int32_t previousBottom, const ItemSize &s) {
  MenuRect r;
  r.left = column.left;
  r.right = column.right;
  r.top = previousBottom + 6;
  r.bottom = r.top + s.h + 6;
  return r;
}

// Font, text colour and background mode are expected from a MenuDrawing that is alive around the
// call. The outline reaches past r by 3 px above and 1 px below, which the 6 px spacing from
// below() absorbs, so neighbours in a column do not overlap.
void drawItem(HDC dc, const char *text, const MenuRect &r, UINT align, int32_t inset) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(240, 240, 240));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, r.left - 4, r.top - 3, r.right + 4, r.bottom + 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  RECT box = {r.left + inset, r.top, r.right, r.bottom};
  DrawTextA(dc, text, -1, &box, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Font, black text and a transparent background for the span of one menu's drawing.
class MenuDrawing {
 public:
  // The previous state of dc is taken from the return values of the setters. With a null font
  // nothing is selected, oldFont stays null and the destructor leaves the font alone. The font has
  // to outlive this object.
  MenuDrawing(HDC dc, HFONT font)
      : dc(dc),
        oldFont(font ? SelectObject(dc, font) : nullptr),
        oldColour(SetTextColor(dc, RGB(0, 0, 0))),
        oldMode(SetBkMode(dc, TRANSPARENT)) {}
  ~MenuDrawing() {
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
  }

 private:
  HDC dc;
  HGDIOBJ oldFont;
  COLORREF oldColour;
  int oldMode;
};

// An open menu closes once the mouse is more than 10 px beside or below it, or above the limit.
bool closeWhenLeft(uint8_t &open, int32_t x, int32_t y, int32_t topLimit, const MenuRect &first,
                   const MenuRect &right, const MenuRect &last) {
  if (!open) return false;
  // first supplies the left edge, right the right one and last the bottom, so callers must pass
  // the outermost rectangles of the menu, as the last layout placed them.
  if (x >= first.left - 10 && x <= right.right + 10 && y >= topLimit && y <= last.bottom + 10)
    return false;
  open = 0;
  return true;
}

// 1-based number of the first item under the point, 0 for none or a closed menu.
template <class Item>
int hitItem(Item *items, int count, uint8_t &open, int32_t x, int32_t y, bool close) {
  if (!open) return 0;
  for (int i = 0; i < count; ++i)
    if (items[i].rect.contains(x, y)) {
      if (close) open = 0;
      return i + 1;
    }
  return 0;
}

}  // namespace

// ---- open menu

static const char *const kOpenLong[OpenMenu::kItems] = {
    "load all text from a folder",   "load text from a single file",
    "load text from http:// URL",    "load clipboard content",
    "load from clipboard list",      "append text from folder",
    "append text from a file",       "append text from an URL",
    "append clipboard content",      "append from clipboard list",
    "configure loading filters and options"};
static const char *const kOpenShort[OpenMenu::kItems] = {
    "load folder",   "load file",   "load URL",    "load clip",   "load c/list", "append folder",
    "append file",   "append URL",  "append clip", "append c/list", "filters and options"};

OpenMenu::OpenMenu() {
  setTexts(false);
  items[kItems] = MenuItem();
}

void OpenMenu::setTexts(bool longTexts) {
  for (int i = 0; i < kItems; ++i) items[i].text = longTexts ? kOpenLong[i] : kOpenShort[i];
}

// Each column is a taller head with three items under it. For an anchor of 400, 50 and texts of
// 120 by 16, the columns run from 267 to 397 and from 407 to 537. The heads cover 56 to 82, the
// items 88 to 110, 116 to 138 and 144 to 166, and the full-width item 172 to 194.
void OpenMenu::layout(int32_t anchorX, int32_t anchorY, bool longTexts, HDC dc, HFONT font) {
  setTexts(longTexts);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const char *texts[10];
  for (int i = 0; i < 10; ++i) texts[i] = items[i].text;
  // The last item is left out because it spans both columns and so has more than twice the
  // measured width.
  ItemSize s = measureTexts(dc, texts, 10);
  // Two columns of five; the URL items (3 and 8) are never offered, and the item after one
  // follows the item before it directly.
  for (int column = 0; column < 2; ++column) {
    MenuItem *c = items + column * 5;
    int32_t left = column == 0 ? anchorX - s.w - 13 : anchorX + 4 + 3;
    // The right column takes its top from items[0], which the first pass has just set, so the left
    // column must come first.
    int32_t top = column == 0 ? anchorY + 6 : items[0].rect.top;
    c[0].rect = columnHead(left, top, s);
    int32_t bottom = c[0].rect.bottom;
    for (int i = 1; i < 5; ++i) {
      // This is items[2] and items[7], which itemAt would number 3 and 8. Their empty rectangle
      // fails present(), so they are neither drawn nor hit, and bottom stays where it was so that
      // no gap opens. The remaining items keep their numbers.
      if (i == 2) {
        c[i].rect = MenuRect();
        continue;
      }
      c[i].rect = below(c[0].rect, bottom, s);
      bottom = c[i].rect.bottom;
    }
    // Both columns end at the same height, so the left one's bottom is enough to place the last
    // item.
    if (column == 0) items[kItems].rect.left = bottom;
  }
  MenuRect &last = items[10].rect;
  last.left = items[0].rect.left;
  last.right = items[5].rect.right;
  last.top = items[kItems].rect.left + 6;
  last.bottom = last.top + s.h + 6;
  if (oldFont) SelectObject(dc, oldFont);
}

void OpenMenu::draw(HDC dc, HFONT font, bool centre) const {
  MenuDrawing drawing(dc, font);
  // items[11] must stay out of this loop: layout leaves a number in its left edge, so present()
  // would accept it.
  for (int i = 0; i < kItems; ++i) {
    if (!items[i].rect.present()) continue;
    bool centred = centre || i == 10;
    drawItem(dc, items[i].text, items[i].rect, centred ? DT_CENTER : DT_LEFT, centred ? 0 : 6);
  }
}

bool OpenMenu::closeIfLeft(int32_t x, int32_t y, int32_t topLimit) {
  return closeWhenLeft(open, x, y, topLimit, items[0].rect, items[5].rect, items[10].rect);
}

int OpenMenu::itemAt(int32_t x, int32_t y, bool close) {
  return hitItem(items, kItems, open, x, y, close);
}

// ---- clip-URL menu

ClipUrlMenu::ClipUrlMenu() {
  static const char *const kTexts[kItems] = {"open from clip URLs", "append from clip URLs",
                                             "close menu", "stop asking"};
  // The precision of 40 characters plus the terminator fills text[41] at most.
  for (int i = 0; i < kItems; ++i) snprintf(items[i].text, sizeof items[i].text, "%.40s", kTexts[i]);
}

void ClipUrlMenu::layout(int32_t anchorX, int32_t anchorY, HDC dc, HFONT font) {
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  // The fourth text is not measured, so it has to stay no wider than the widest of these three.
  const char *texts[3] = {items[0].text, items[1].text, items[2].text};
  ItemSize s = measureTexts(dc, texts, 3);
  items[0].rect = columnHead(anchorX - s.w - 13, anchorY + 6, s);
  items[1].rect = columnHead(anchorX + 4 + 3, anchorY + 6, s);
  items[2].rect = below(items[0].rect, items[0].rect.bottom, s);
  items[3].rect = below(items[1].rect, items[0].rect.bottom, s);
  if (oldFont) SelectObject(dc, oldFont);
}

void ClipUrlMenu::draw(HDC dc, HFONT font) const {
  MenuDrawing drawing(dc, font);
  for (const Item &item : items)
    if (item.rect.present()) drawItem(dc, item.text, item.rect, DT_CENTER, 0);
}

bool ClipUrlMenu::closeIfLeft(int32_t x, int32_t y, int32_t topLimit) {
  return closeWhenLeft(open, x, y, topLimit, items[0].rect, items[1].rect, items[3].rect);
}

int ClipUrlMenu::itemAt(int32_t x, int32_t y, bool close) {
  return hitItem(items, kItems, open, x, y, close);
}

// ---- edit-mode menu

EditModeMenu::EditModeMenu() {
  static const char *const kTexts[kItems] = {
      "instant replace previous (1 click)", "search/replace previous (2 clicks)",
      "search previous",                    "search next",
      "search/replace next (2 clicks)",     "instant replace next (1 click)",
      "save all changes and exit edit mode", "drop all changes and exit edit mode",
      "continue recent edit"};
  for (int i = 0; i < kItems; ++i) items[i].text = kTexts[i];
}

// The open flag is left as it is; an open menu without rectangles hits nothing and itemAt gives
// -1.
void EditModeMenu::clearRects() {
  for (MenuItem &item : items) item.rect = MenuRect();
}

void EditModeMenu::reset() {
  releaseState = 0;
  memset(pressed, 0, sizeof pressed);
}

uint8_t EditModeMenu::isPressed(int i) const { return i >= 0 && i < kItems ? pressed[i] : 0; }

void EditModeMenu::setItemRect(int i, const MenuRect &rect) {
  if (i < 0 || i >= kItems) return;
  items[i].rect = rect;
  open = 1;
}

// Counts from 0, unlike itemAt of the other two menus, and uses -1 for a miss. Where rectangles
// overlap, the lower index wins.
int EditModeMenu::itemAt(int32_t x, int32_t y) const {
  if (!open) return -1;
  for (int i = 0; i < kItems; ++i)
    if (items[i].rect.contains(x, y)) return i;
  return -1;
}

// While releaseState is 0, a click first drops all marks, so at most one item is pressed
// afterwards and a click beside the items leaves none. In the release state the other marks stay
// and only the hit item is cleared. out may be null, and is set to 0 even when the menu is closed.
int EditModeMenu::click(int32_t x, int32_t y, int32_t *out) {
  if (out) *out = 0;
  if (!open) return -1;
  if (!releaseState) memset(pressed, 0, sizeof pressed);
  int i = itemAt(x, y);
  if (i >= 0) pressed[i] = releaseState ? 0 : 1;
  return i;
}

// ---- popup icons

PopupIcon::PopupIcon(int32_t x, int32_t y, int32_t resid) : x(x), y(y), resid(resid) {
  // An unknown id leaves width and height at 0, with the error logged by findHotZone, while resid
  // keeps the bad value. For id 0 the size is 712 - 672 = 40 by 567 - 529 = 38.
  if (const PictureHotZone *zone = findHotZone(resid)) {
    width = zone->width();
    height = zone->height();
  }
}

// Zeroing the bytes works because the members are plain integers; a member with a constructor or
// with memory of its own would need another way.
void PopupIcon::clear() { memset(static_cast<void *>(this), 0, sizeof *this); }

bool PopupIcon::contains(int32_t px, int32_t py) const {
  return px >= x && px <= right() && py >= y && py <= bottom();
}

// ---- spot block

const TextBlock *ViewPosition::spotBlock(TextStore &store, bool useCache) {
  // The cache does not remember the line it was filled for, so after a change of spotLine the
  // caller has to pass useCache as false unless cachedSpotBlock has been cleared. A cached null is
  // looked up again on the next call.
  if (!cachedSpotBlock || !useCache) {
    // Starting at -1 makes a lookup that does not set index count as missing. That is only logged;
    // the caller still gets what the store returned.
    int32_t index = -1;
    cachedSpotBlock = store.blockForLine(spotLine, nullptr, &index, 0);
    if (index < 0) logError(0, "fatal: missing text struct for line %ld", static_cast<long>(spotLine));
  }
  return cachedSpotBlock;
}
