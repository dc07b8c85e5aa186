#pragma once
#include <windows.h>

#include <cstdint>

// The rectangle of an on-screen control that the mouse is tested against; -1 edges while not
// placed.
struct HitRect {
  int32_t left = -1, right = -1, top = -1, bottom = -1;
  uint8_t flag = 0;
  int64_t hoverTick = 0;

  void set(int32_t x, int32_t y, int32_t width, int32_t height) {
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
  }
  void setFromRect(const RECT &r) {
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
  }
};
