#pragma once
#include <windows.h>

#include <cstdint>

struct HitRect;

// An icon of the icon sheet by its rectangle, with its tooltip.
struct PictureHotZone {
  int32_t x1, y1, x2, y2;
  int32_t spare1, spare2;
  const char *tooltip;

  int32_t width() const { return x2 > x1 ? x2 - x1 : x2; }
  int32_t height() const { return y2 > y1 ? y2 - y1 : y2; }
};

constexpr int kHotZoneCount = 59;

// The table entry of a resource id 0 to 58; null (and a logged error) otherwise.
const PictureHotZone *findHotZone(int32_t resid);

// Edges included.
bool inHitRect(int32_t x, int32_t y, const HitRect &rect);

// Pixels of the view; an all-zero rectangle marks an item that is not there.
struct MenuRect {
  int32_t left = 0, right = 0, top = 0, bottom = 0;

  bool present() const { return left || right || top || bottom; }
  bool contains(int32_t x, int32_t y) const {
    return present() && x >= left && x <= right && y >= top && y <= bottom;
  }
};

struct MenuItem {
  const char *text = "";
  MenuRect rect;
};

// Drops down from the view's open button: five ways of loading in the left column, five of
// appending in the right one, the filter settings across both below.
class OpenMenu {
 public:
  static constexpr int kItems = 11;

  OpenMenu();
  void setTexts(bool longTexts);
  // The anchor is the centre of the open button's bottom edge, 4 px below it.
  void layout(int32_t anchorX, int32_t anchorY, bool longTexts, HDC dc, HFONT font);
  // The caller draws an open menu only.
  void draw(HDC dc, HFONT font, bool centre) const;
  bool closeIfLeft(int32_t x, int32_t y, int32_t topLimit);
  // 1 to 11, 0 for none or a closed menu.
  int itemAt(int32_t x, int32_t y, bool close);

  uint8_t open = 0;
  // items[11] is scratch: its left keeps the left column's bottom while laying out.
  MenuItem items[kItems + 1];
};

// Asks what to do with the addresses found on the clipboard.
class ClipUrlMenu {
 public:
  static constexpr int kItems = 4;

  ClipUrlMenu();
  void layout(int32_t anchorX, int32_t anchorY, HDC dc, HFONT font);
  void draw(HDC dc, HFONT font) const;
  bool closeIfLeft(int32_t x, int32_t y, int32_t topLimit);
  // 1 to 4, 0 for none or a closed menu.
  int itemAt(int32_t x, int32_t y, bool close);

  uint8_t open = 0;
  struct Item {
    char text[41] = {};
    MenuRect rect;
  } items[kItems];
  uint32_t spare = 0;
};

// The record of a text editing mode's menu. Nothing lays it out or draws it.
class EditModeMenu {
 public:
  static constexpr int kItems = 9;

  EditModeMenu();
  void clearRects();
  // Marks and release state go; the open flag stays.
  void reset();
  uint8_t isPressed(int i) const;
  // Storing a rectangle opens the menu.
  void setItemRect(int i, const MenuRect &rect);
  // 0 to 8, -1 for none or a closed menu.
  int itemAt(int32_t x, int32_t y) const;
  // Presses (or, in the release state, releases) the item under the point; out becomes 0.
  int click(int32_t x, int32_t y, int32_t *out);

  uint8_t open = 0;
  uint8_t releaseState = 0;
  MenuItem items[kItems];
  uint8_t pressed[kItems] = {};
  uint8_t spare[2] = {};
};

// An icon the assistance popup places from the hot-zone table; 32 bytes.
struct PopupIcon {
  PopupIcon() = default;
  PopupIcon(int32_t x, int32_t y, int32_t resid);
  void clear();
  // Edges included.
  bool contains(int32_t px, int32_t py) const;
  int32_t right() const { return x + width; }
  int32_t bottom() const { return y + height; }

  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t resid = 0;
  uint8_t state = 0;
  int32_t word1 = 0, word2 = 0;
};
static_assert(sizeof(PopupIcon) == 32, "a popup icon is 32 bytes");
