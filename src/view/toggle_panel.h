#pragma once
#include <windows.h>

#include <cstdint>

// The panel of search option switches that opens over the one-click button.
class TogglePanel {
 public:
  // Centred on centreX with its bottom at bottomY, at most maxWidth wide; wide: long labels.
  void layout(int32_t centreX, int32_t bottomY, int32_t maxWidth, bool wide, HDC dc, HFONT font);
  void draw(HDC dc, HFONT font);

  uint8_t shown = 0;
  uint8_t entered = 0;
  // The edges of the search-settings button as the last paint placed it.
  int32_t buttonTop = 0, buttonBottom = 0;
  // True when the panel closed because the mouse left it.
  bool followMouse(int32_t x, int32_t y, int32_t buttonTop, int32_t buttonBottom);
};
