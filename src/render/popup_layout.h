#pragma once
#include <cstdint>

// Where the assistance popup puts its icons, and how it fades them in. The icons are zones of
// the icon sheet; the layout only needs their sizes.
constexpr int kPopupIconsMax = 10;
constexpr int kPopupZones = 59;

struct PopupPlace {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t zone = -1;
};

// Width and height of every zone; a width below 0 marks a zone that does not exist.
struct PopupZoneSizes {
  int32_t width[kPopupZones];
  int32_t height[kPopupZones];
};

struct PopupLayoutInput {
  int32_t mode = 0, variant = 0;
  // The centre x (in mode 2 the middle of the marked word) and the row the icons surround.
  int32_t cx = 0, y = 0;
  uint8_t stacked = 0;
  int32_t clientWidth = 0;
  int32_t lineHeight = 0;
  int32_t lastMouseX = 0;
  uint8_t autoFilter = 0, normalView = 1;
};

// Places the icons of the mode into out; the count, 0 when a zone it needs does not exist.
int32_t layoutPopupIcons(const PopupLayoutInput &in, const PopupZoneSizes &zones,
                         PopupPlace out[kPopupIconsMax]);
// The fade of the icons t ms after opening: -1 while nothing is drawn yet, else 255 - t * 128 /
// 300 down to 128 (255 is invisible).
int32_t popupFade(int64_t t);
// The drawn size of an icon in percent of its zone's size.
int32_t popupIconPercent(int32_t mode, int32_t variant, int32_t icon, bool underMouse);
