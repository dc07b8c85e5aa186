#pragma once
#include <cstdint>

#include "render/render_context.h"

// Which screen line occupies which band of a view's display-cache bitmap. Holds no pixels: the
// row drawer copies a valid slot's band to the screen, or draws into a handed-out slot first.

constexpr int32_t kDrawCacheSlots = 200;
constexpr int32_t kDrawCacheUsable = 190;
constexpr int32_t kDrawCacheCopy = 810;  // characters of a row's text and attributes kept

struct DrawCacheSlot {
  int32_t key = -1;        // global line number of the row, -1 free
  int32_t stamp = 0;       // next stamp at the last use
  int32_t y = 0;           // top of the band: slot index x line height
  int32_t drawnWidth = 0;  // pixels drawn into the band
  int32_t columns = 0;     // columns the band was drawn with
  uint8_t valid = 0;       // the band holds the row described here
  char text[820] = {};
  char attributes[823] = {};
};

class DrawCache {
 public:
  // owner gives the line height and the bitmap height; it outlives the cache.
  explicit DrawCache(const RenderContext *owner);

  // Frees every slot.
  void invalidate();
  // 0 when the cache is usable, 9 when the line height or the bitmap leaves no room.
  int checkCapacity();
  // The slot for the row: valid to be copied, not valid to be drawn first; null when the cache
  // is unusable. slotIndex receives its index, -1 with null.
  DrawCacheSlot *lookup(int32_t key, int32_t columns, const char *text, const char *attributes,
                        int32_t *slotIndex);

  int32_t capacity() const { return capacity_; }
  int32_t nextStamp() const { return nextStamp_; }
  DrawCacheSlot &slot(int32_t index) { return slots_[index]; }

 private:
  // Hands the slot out for the key, to be drawn.
  DrawCacheSlot *handOut(int32_t index, int32_t key, int32_t *slotIndex);

  DrawCacheSlot slots_[kDrawCacheSlots];
  int32_t nextStamp_ = 1;
  int32_t capacity_ = 0;
  const RenderContext *owner_ = nullptr;
};
