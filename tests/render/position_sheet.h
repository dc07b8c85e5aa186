#pragma once
// An icon sheet whose every opaque pixel tells its own place on the sheet, so a copied sprite
// shows where it came from.
#include <windows.h>

#include <cstdlib>

#include "render/image.h"

namespace rendertest {

// Puts the sheet into iconSheet; 0 when done.
inline int loadPositionSheet() {
  Image heap(false);
  if (heap.allocate(800, 800) != 0) return 9;
  uint8_t *b = reinterpret_cast<uint8_t *>(heap.pixels);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) {
      uint8_t *p = b + (static_cast<size_t>(y) * 800 + x) * 4;
      p[0] = static_cast<uint8_t>(x & 255);
      p[1] = static_cast<uint8_t>(y & 255);
      p[2] = static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4));
      p[3] = 255;
    }
  size_t size = 0;
  uint8_t *png = heap.encodePng(&size);
  if (!png) return 9;
  int rc = iconSheet.decodePng(png, size);
  free(png);
  return rc;
}

// The sheet place a pixel of that sheet was copied from.
inline POINT sheetPlace(COLORREF c) {
  int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
  return POINT{r | (b & 15) << 8, g | (b >> 4) << 8};
}

}  // namespace rendertest
