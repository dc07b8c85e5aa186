#pragma once
#include <cstdint>

class TextView;

// The panel of search switches above the "Change search settings" button.
class TogglePanel {
 public:
  // True when the panel closed because the mouse left it.
  bool followMouse(int32_t x, int32_t y, int32_t buttonTop, int32_t buttonBottom);
  uint8_t shown = 0;
  uint8_t entered = 0;
  // The edges of the search-settings button as the last paint placed it.
  int32_t buttonTop = 0, buttonBottom = 0;
};
