#pragma once
#include <cstdint>

// The assistance popup of a view: closed (mode 0) or open in mode 1, 2 or 3.
class AssistPopup {
 public:
  int32_t mode = 0;
  int32_t variant = 0;

  bool isOpen() const { return mode != 0; }
  void close();
  int32_t kindCode() const { return mode * 100 + variant; }
};
