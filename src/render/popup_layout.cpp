/*
 * Computes where the icons of the assistance popup go around a centre point, and how faded and how
 * large they are drawn. The layout picks a list of zones by mode, checks that the whole list
 * exists, and then puts the icons at fixed offsets corrected by their widths. It touches no window
 * and keeps nothing between calls; a mode it does not know gives no icons.
 */
#include "render/popup_layout.h"

namespace {

class Placer {
 public:
  Placer(const PopupZoneSizes &zones, PopupPlace *out) : zones_(zones), out_(out) {}
  bool exists(int32_t zone) const {
    return zone >= 0 && zone < kPopupZones && zones_.width[zone] >= 0;
  }
  int32_t w(int32_t zone) const { return exists(zone) ? zones_.width[zone] : 0; }
  // Checks neither the zone nor the room left in out, so allExist() must have passed first and a
  // mode may place at most kPopupIconsMax icons.
  void put(int32_t zone, int32_t x, int32_t y) {
    PopupPlace &p = out_[count_++];
    p.x = x;
    p.y = y;
    p.width = zones_.width[zone];
    p.height = zones_.height[zone];
    p.zone = zone;
  }
  int32_t count() const { return count_; }

 private:
  const PopupZoneSizes &zones_;
  PopupPlace *out_;
  int32_t count_ = 0;
};

// Every zone of the mode must exist, or no icon is placed at all.
bool allExist(const Placer &p, const int32_t *zones, int n) {
  for (int i = 0; i < n; ++i)
    if (!p.exists(zones[i])) return false;
  return true;
}

int32_t filterZone(const PopupLayoutInput &in) {
  if (in.autoFilter) return in.normalView ? 13 : 14;
  return in.normalView ? 11 : 12;
}

}  // namespace

int32_t layoutPopupIcons(const PopupLayoutInput &in, const PopupZoneSizes &zones,
                         PopupPlace out[kPopupIconsMax]) {
  Placer p(zones, out);
  int32_t cx = in.cx;
  const int32_t y = in.y;
  const bool stacked = in.stacked != 0;
  if (in.mode == 1) {
    const int32_t right = stacked ? 21 : 19, left = stacked ? 22 : 20;
    const int32_t used[] = {15, 16, 23, 25, right, left, 27, 28, 18, 17};
    if (!allExist(p, used, 10)) return 0;
    p.put(15, cx - 64, y + 30);
    p.put(16, cx - 64, y - 38);
    p.put(23, cx + 38, y - 33);
    p.put(25, cx + 39, y + 36);
    p.put(right, cx + 30, y);
    if (stacked)
      p.put(left, cx - 40 - p.w(left), y - 1);
    else
      p.put(left, cx - 30 - p.w(left), y + 2);
    p.put(27, cx - 12 - p.w(27) / 2, y - 35);
    p.put(28, cx - 12 - p.w(28) / 2, y + 50);
    p.put(18, cx + 8, y + 43);
    p.put(17, cx, y - 48);
  } else if (in.mode == 2) {
    const int32_t right = stacked ? 4 : 2, left = stacked ? 3 : 1;
    // Zones 1 and 2 are listed even when stacked, because their widths decide below whether the
    // icons fit the window.
    const int32_t used[] = {0, 1, 2, right, left, 9, 8, 10, 29};
    if (!allExist(p, used, 9)) return 0;
    // Near a window edge the icons move inwards, and the gaps beside the word close.
    int32_t g = 12;
    const int32_t l = cx - p.w(1) / 2 - p.w(1);
    const int32_t r = cx + p.w(2) / 2 + p.w(2);
    if (l - g < 0) {
      g = 0;
      // With cx 50 and zone 1 40 wide, l is -10, so cx becomes 61 and the left edge lands on 1.
      if (l <= 0) cx += -l + 1;
    }
    if (r + g > in.clientWidth) {
      g = 0;
      if (r >= in.clientWidth) cx -= r - in.clientWidth + 1;
    }
    p.put(0, cx - p.w(0) / 2, y - 42);
    p.put(right, cx + p.w(right) / 2 + g, y - 22);
    p.put(left, cx - p.w(left) / 2 - p.w(left) - g, y - 22);
    p.put(9, cx + g + 24, y + 30);
    p.put(8, cx - 12, y + 38);
    p.put(10, cx - g - 47, y + 30);
    int32_t x6 = cx + 2 * g + 49;
    // Out from under a mouse that rests where the edit icon would come.
    if (in.lastMouseX > x6 && in.lastMouseX < x6 + 30) x6 += 40;
    p.put(29, x6, y + 3);
  } else if (in.mode == 3 && in.variant == 0) {
    const int32_t used[] = {16, 17, 5, 7, 6};
    if (!allExist(p, used, 5)) return 0;
    // A line height of 20 gives 6, so zone 5 starts at y + 1 and its two neighbours at y + 6.
    const int32_t d = in.lineHeight / 2 - 4;
    p.put(16, cx + 5, y - 35);
    p.put(17, cx - p.w(17) - 5, y - 42);
    p.put(5, cx - p.w(5) / 2, y + d - 5);
    p.put(7, cx + p.w(5) / 2 + 2, y + d);
    p.put(6, cx - p.w(5) / 2 - p.w(6) - 7, y + d);
  } else if (in.mode == 3) {
    const int32_t filter = filterZone(in);
    // Zone 5 is not placed here, but its width positions the filter icon, so it has to exist as
    // well.
    const int32_t used[] = {16, 17, 5, filter};
    if (!allExist(p, used, 4)) return 0;
    p.put(16, cx + 25, y - 15);
    p.put(17, cx - p.w(17) - 25, y - 22);
    p.put(filter, cx - p.w(5) / 2 - 8, y - 42);
  }
  return p.count();
}

int32_t popupFade(int64_t t) {
  if (t < 100) return -1;
  // At 100 ms the integer division gives 255 - 42 = 213 and at 299 ms 255 - 127 = 128, so the fade
  // reaches its final value without a jump.
  if (t < 300) return static_cast<int32_t>(255 - t * 128 / 300);
  return 128;
}

int32_t popupIconPercent(int32_t mode, int32_t variant, int32_t icon, bool underMouse) {
  if (mode == 3 && variant != 0) return icon == 2 ? 80 : 100;
  bool shrinks = mode == 1 || (mode == 2 && icon >= 3 && icon <= 5) ||
                 (mode == 3 && (icon == 0 || icon == 1));
  return shrinks && !underMouse ? 60 : 100;
}
