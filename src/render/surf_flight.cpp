/*
 * Turns mouse moves into accelerating scrolling of a view, vertically by lines or horizontally by
 * columns. Each move goes to fly(), which filters out pointer echoes, settles the axis, moves the
 * view state by the whole part of the current speed plus one, and then raises the speed. With
 * horizontal surfing on, decide() chooses the axis once the pointer has travelled far enough;
 * without it any vertical move starts a flight. The speeds, the direction and the decision window
 * live in the engine between calls, so moves must arrive in order with their times.
 */
#include "render/surf_flight.h"

#include <cstdlib>

#include "base/app_log.h"
#include "text/neighbours.h"

namespace {

constexpr double kStartAcceleration = 0.02;
constexpr int32_t kShiftLimit = 4096;

}  // namespace

void SurfEngine::reset() {
  state = IDLE;
  hDirection = 0;
  vDirection = 0;
  hSpeed = 0;
  vSpeed = 0;
  vAcceleration = kStartAcceleration;
}

// Measures the travel since the window opened; in flight it adds up over calls, so small moves can
// still change the axis. Vertical is tested first and wins when both pass: with sensitivity 8, a
// move of 10 across and 9 down flies vertically. Speed restarts only when the axis really changes.
void SurfEngine::decide(int32_t x, int32_t y, int32_t sensitivity, int64_t now) {
  int32_t ddx = x - decideX, ddy = y - decideY;
  if (state == VERTICAL || state == HORIZONTAL) {
    offsetX += ddx;
    offsetY += ddy;
    ddx = offsetX;
    ddy = offsetY;
  }
  if (abs(ddy) >= sensitivity) {
    if (state != VERTICAL) {
      vDirection = 0;
      vSpeed = 0;
      vAcceleration = kStartAcceleration;
    }
    state = VERTICAL;
    decideX = decideY = 0;
  } else if (abs(ddx) >= sensitivity) {
    if (state != HORIZONTAL) {
      hDirection = 0;
      hSpeed = 0;
    }
    state = HORIZONTAL;
    decideX = decideY = 0;
  }
  lastMoveTick = now;
}

int SurfEngine::fly(SurfViewState &v, int32_t x, int32_t y, int32_t previousX, int32_t previousY,
                    int64_t now, bool horizontalSurf, int32_t sensitivity, bool *warp) {
  if (warp) *warp = false;
  v.partnerLines = 0;
  const int32_t dx = x - previousX, dy = y - previousY;
  // The rows of text in view less one: 600 pixels of 20-pixel rows with 2 non-text rows give 27.
  const int64_t page = v.lineHeight ? (v.clientHeight - v.textTop) / v.lineHeight - v.nonTextRows - 1 : 600;
  const int64_t end = v.lineCount + v.nonTextRows;
  const int64_t vWholeBefore = static_cast<int64_t>(vSpeed), hWholeBefore = static_cast<int64_t>(hSpeed);
  int result = 0;

  // The pointer warp's own echo comes back as 1-pixel moves to and fro.
  bool ignored = false;
  if (abs(dy) == 1) {
    // A 1-pixel move is an echo only if it reverses the last recorded one within 40 ms; a slow or
    // repeated 1-pixel move still counts.
    if (now - jitterTick < 40 && dy == -jitterDy) {
      ignored = true;
    } else {
      jitterTick = now;
      jitterDy = dy;
    }
  }
  if (horizontalSurf) {
    if (abs(dx) == 1) {
      if (now - jitterTick < 40 && dx == -jitterDx) {
        ignored = true;
      } else {
        jitterTick = now;
        jitterDx = dx;
      }
    }
  }
  if (ignored) {
    // Makes the next real move look like one after a pause, so it opens a new decision window and
    // does not measure from the old one.
    lastMoveTick = 0;
    ignoredTick = now;
  }
  if (horizontalSurf) {
    if (!ignored) {
      if (state == IDLE) {
        state = DECIDING;
        decideX = x;
        decideY = y;
        offsetX = offsetY = 0;
      } else if (state == DECIDING) {
        decide(x, y, sensitivity, now);
      } else if (now - lastMoveTick <= 200 && decideX != 0 && decideY != 0) {
        decide(x, y, sensitivity, now);
      } else {
        // After a pause the axis may change: a new decision window.
        decideX = x;
        decideY = y;
        offsetX = offsetY = 0;
        lastMoveTick = now;
      }
    }
  } else if (dy != 0) {
    state = VERTICAL;
  }

  if (state == VERTICAL && !ignored) {
    if (dy != 0) {
      const int32_t direction = dy < 0 ? -1 : 1;
      lastMoveTick = now;
      if (vDirection != direction) {
        vDirection = direction;
        vSpeed = 0;
        vAcceleration = kStartAcceleration;
      }
      const int64_t w = static_cast<int64_t>(vSpeed);
      // The step is w + 1 lines, so these strict comparisons keep it from passing the first line
      // or the end.
      bool room = direction < 0 ? v.topLine > w : v.topLine + page + w < end;
      if (room) {
        if (vSpeed >= 0) {
          int64_t step = static_cast<int64_t>(vSpeed + 1);
          v.topLine += direction * step;
          if (v.shiftHeld) v.partnerLines = direction * step;
        }
        if (vSpeed < page) {
          vSpeed += vAcceleration;
          // The acceleration itself grows, so speed runs 0.02, 0.041, 0.063 and so on; the first
          // 30 moves scroll one line each and the 31st two.
          vAcceleration += 0.001;
        } else {
          vSpeed = static_cast<double>(page);
        }
        result = 2;
      } else {
        int64_t limit = direction < 0 ? 0 : end - page;
        if (limit < 0) limit = 0;
        if (v.topLine != limit) {
          v.topLine = limit;
          vSpeed = 0;
          vAcceleration = kStartAcceleration;
          result = 2;
        }
      }
    }
  } else if (state == HORIZONTAL && !ignored) {
    if (dx < 0) {
      lastMoveTick = now;
      if (hDirection != -1) {
        hDirection = -1;
        hSpeed = 0;
      }
      const int32_t w = static_cast<int32_t>(hSpeed);
      if (v.shift > w) {
        v.shift -= w + 1;
        hSpeed += 0.05;
      } else {
        v.shift = 0;
        // At the left edge the flight ends: the state is idle again, so the return below is taken
        // without a warp.
        reset();
      }
      result = 2;
    } else if (dx > 0) {
      lastMoveTick = now;
      if (hDirection != 1) {
        hDirection = 1;
        hSpeed = 0;
      }
      if (v.shift < kShiftLimit) {
        v.shift += static_cast<int32_t>(hSpeed) + 1;
        hSpeed += 0.05;
        result = 2;
      }
    }
  }

  if (traceMode && (static_cast<int64_t>(vSpeed) != vWholeBefore ||
                    static_cast<int64_t>(hSpeed) != hWholeBefore))
    logMessage("speed %ld", static_cast<long>(vSpeed));
  if (state != VERTICAL && state != HORIZONTAL) return result;

  // Asked for only in flight and only when the pointer moved along an axis in use.
  if (warp) *warp = dy != 0 || (horizontalSurf && dx != 0);
  // A flight is no click.
  if (abs(x - v.pressX) > 4 || abs(y - v.pressY) > 4 || now - v.pressTick > 500) {
    v.pressX = v.pressY = 0;
    v.pressTick = -1;
    v.pendingClick = -1;
  }
  return result;
}
