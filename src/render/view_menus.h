#pragma once
#include <cstdint>

// An icon of the icon sheet by its rectangle, with its tooltip.
struct PictureHotZone {
  int32_t x1, y1, x2, y2;
  int32_t spare1, spare2;
  const char *tooltip;

  int32_t width() const { return x2 > x1 ? x2 - x1 : x2; }
  int32_t height() const { return y2 > y1 ? y2 - y1 : y2; }
};

// The table entry of a resource id 0 to 58; null otherwise.
const PictureHotZone *findHotZone(int32_t resid);
