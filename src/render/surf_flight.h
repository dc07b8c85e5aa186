#pragma once
#include <cstdint>

class TextView;

// What a surf step reads of its view and moves in it.
struct SurfViewState {
  int64_t topLine = 0;
  int32_t shift = 0;
  int32_t clientHeight = 0, textTop = 0, lineHeight = 0, nonTextRows = 3;
  int64_t lineCount = 0;
  // SHIFT held: the partner view scrolls by the same lines (partnerLines, out).
  uint8_t shiftHeld = 0;
  int64_t partnerLines = 0;
  // The press that a flight stops from being a click.
  int32_t pressX = 0, pressY = 0;
  int64_t pressTick = 0;
  int32_t pendingClick = 0;
};

// Scrolls a view while the left button drags over blank text: vertically (or, with
// horizontal surf on, sideways) and faster the longer the drag goes one way.
class SurfEngine {
 public:
  enum State : int32_t { IDLE = 0, VERTICAL = 1, HORIZONTAL = 2, DECIDING = 10 };
  void setView(TextView *owner) { owner_ = owner; }
  TextView *view() const { return owner_; }
  int32_t position() const { return state; }
  void reset();
  // One mouse move of the drag on the view; 0 nothing scrolled, 2 the view's position changed.
  int step(int32_t x, int32_t y, int32_t previousX, int32_t previousY);
  // The same over a view state: the settings and the clock are passed in. Also tells whether
  // the pointer is to be put back (warp).
  int fly(SurfViewState &v, int32_t x, int32_t y, int32_t previousX, int32_t previousY, int64_t now,
          bool horizontalSurf, int32_t sensitivity, bool *warp);
  bool moved() const { return state == VERTICAL || state == HORIZONTAL; }

  int32_t state = IDLE;
  int32_t decideX = 0, decideY = 0;
  int32_t offsetX = 0, offsetY = 0;
  int64_t lastMoveTick = 0;
  int32_t hDirection = 0;
  double hSpeed = 0;
  int32_t vDirection = 0;
  double vSpeed = 0;
  double vAcceleration = 0.02;
  int64_t jitterTick = 0;
  int32_t jitterDx = 0, jitterDy = 0;
  int64_t ignoredTick = 0;

 private:
  void decide(int32_t x, int32_t y, int32_t sensitivity, int64_t now);
  TextView *owner_ = nullptr;
};
