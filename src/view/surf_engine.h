#pragma once
#include <cstdint>

class TextView;

// Scrolls a view while the left button drags over blank text.
class SurfEngine {
 public:
  void reset();
  // 0 nothing scrolled, 2 the view's position changed.
  int step(int32_t x, int32_t y, int32_t previousX, int32_t previousY);
  // In vertical or horizontal flight.
  bool moved() const { return state == 1 || state == 2; }
  int32_t state = 0;
};
