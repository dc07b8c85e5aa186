#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/frame/hit_rect.h"

class TextView;

constexpr int kPanelEntries = 12;

// The panel of search and display switches that opens above the "Change search settings"
// button: twelve check boxes in two columns (entries 0-5 left, 6-11 right), each flipping one
// option of its view or of the settings.
class TogglePanel {
 public:
  explicit TogglePanel(TextView *owner = nullptr);

  // Shows or hides the panel; the mouse has to enter it anew.
  void toggle();
  void setLabels(bool longLabels);
  // Places the entries around x (the button's centre), standing above y, kept left of
  // rightLimit; the font measures the labels.
  void layout(int32_t x, int32_t y, int32_t rightLimit, bool longLabels, HDC dc, HFONT font);
  void draw(HDC dc, HFONT font);
  // True when the mouse left the panel, which closed it.
  bool followMouse(int32_t x, int32_t y, int32_t buttonTop, int32_t buttonBottom);
  bool isOn(int entry) const;
  bool flip(int entry);
  // 0 nothing, -1 a check box was clicked (the panel stays), entry + 1 a label (it closes).
  int onClick(int32_t x, int32_t y);
  // The tooltip of an entry before the code page information is added.
  static const char *tooltip(int entry);

  struct Entry {
    HitRect label;
    RECT box = {-1, -1, -1, -1};
    const char *text = "";
  };

  uint8_t shown = 0;
  uint8_t entered = 0;
  // Set once a paint laid the entries out.
  uint8_t placed = 0;
  TextView *view = nullptr;
  Entry entries[kPanelEntries];
  // The edges of the search-settings button as the last paint placed it.
  int32_t buttonTop = 0, buttonBottom = 0;
};
