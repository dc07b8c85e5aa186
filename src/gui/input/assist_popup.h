#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/paint/view_menus.h"

class TextView;

// The ring of icons that a click with assistance on opens around the mouse: the actions that fit
// the place of the click.
class AssistPopup {
 public:
  static constexpr int kIconsMax = 10;
  void setView(TextView *owner) { view = owner; }
  // value: the variant, with 4 for the line-click hint.
  int open(int32_t x, int32_t y, int32_t pressY, int leftPress, int value);
  void close();
  void layout();
  void onMouseMove(int32_t x, int32_t y);
  void paint(HDC dc);
  // The action of the icon under the point, 0 none; closes the popup unless keepOpen.
  int32_t actionAt(int32_t x, int32_t y, int keepOpen);
  const PictureHotZone *hotZone(int32_t zone);
  int32_t kindCode() const { return mode * 100 + variant; }
  bool isOpen() const { return mode != 0; }

  TextView *view = nullptr;
  // 0 closed, 1 blank text, 2 a marked word, 3 blank text of a list.
  int32_t mode = 0;
  int32_t variant = 0;
  int64_t openedTick = 0;
  int32_t anchorX = 0, anchorY = 0, pressX = 0, pressY = 0, centreX = 0;
  int32_t lastX = 0, lastY = 0;
  // Opened by a left press; its release must not act on an icon.
  uint8_t leftPress = 0;
  uint8_t notPainted = 0;
  int32_t bottomUses = 0;
  int32_t iconCount = 0;
  PopupIcon icons[kIconsMax];
  // 0 not hovered, -1 its tooltip was shown.
  int64_t hoverTick[kIconsMax] = {};
};

// Each hint shows at most three times a run.
extern int32_t lineClickHints, noResultHints;
