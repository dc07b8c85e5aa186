/*
 * Keeps track of which line sits in which equally high band of a cache bitmap and gives up the
 * least recently used band when none is free. Every lookup first works out the capacity again, and
 * a changed capacity frees all slots. A hit needs the same key, text and attributes and enough
 * columns; otherwise the slot comes back not valid, for the caller to draw and fill in.
 */
#include "render/draw_cache.h"

#include <cstring>

#include "base/app_log.h"

DrawCache::DrawCache(const RenderContext *owner) : owner_(owner) { invalidate(); }

void DrawCache::invalidate() {
  for (DrawCacheSlot &s : slots_) {
    s.key = -1;
    s.stamp = 0;
    s.y = 0;
    s.drawnWidth = 0;
    s.valid = 0;
  }
  nextStamp_ = 1;
}

int DrawCache::checkCapacity() {
  int32_t lineHeight = owner_ ? owner_->lineHeight : 0;
  if (lineHeight <= 0) {
    capacity_ = 0;
    return 9;
  }
  uint32_t rows = static_cast<uint32_t>(owner_->cacheBitmapHeight) / static_cast<uint32_t>(lineHeight);
  // Two rows are held back and three must remain: a bitmap 100 high with lines of 20 gives 5 - 2 =
  // 3 slots, one of 99 gives 2 and fails.
  int64_t n = static_cast<int64_t>(rows) - 2;
  if (n < 3) {
    capacity_ = 0;
    return 9;
  }
  if (n >= kDrawCacheSlots) {
    logMessage("[note] drawcache.full: %d/%d", static_cast<int>(n), static_cast<int>(kDrawCacheSlots));
    n = kDrawCacheUsable;
  }
  if (n != capacity_) {
    capacity_ = static_cast<int32_t>(n);
    invalidate();
  }
  return 0;
}

DrawCacheSlot *DrawCache::handOut(int32_t index, int32_t key, int32_t *slotIndex) {
  DrawCacheSlot &s = slots_[index];
  s.key = key;
  s.stamp = nextStamp_++;
  s.y = index * owner_->lineHeight;
  s.drawnWidth = 0;
  s.valid = 0;
  if (slotIndex) *slotIndex = index;
  return &s;
}

DrawCacheSlot *DrawCache::lookup(int32_t key, int32_t columns, const char *text,
                                 const char *attributes, int32_t *slotIndex) {
  if (slotIndex) *slotIndex = -1;
  checkCapacity();
  int32_t firstFree = -1, oldest = -1, match = -1;
  int32_t oldestAge = -1;
  for (int32_t i = 0; i < capacity_; i++) {
    const DrawCacheSlot &s = slots_[i];
    if (!s.valid) {
      if (firstFree < 0) firstFree = i;
      continue;
    }
    int32_t age = nextStamp_ - s.stamp;
    if (age > oldestAge) {
      oldestAge = age;
      oldest = i;
    }
    if (s.key == key) {
      match = i;
      break;
    }
  }
  if (match >= 0) {
    DrawCacheSlot &s = slots_[match];
    bool same = strncmp(s.text, text ? text : "", kDrawCacheCopy) == 0 &&
                strncmp(s.attributes, attributes ? attributes : "", kDrawCacheCopy) == 0;
    if (same && s.columns >= columns) {
      s.stamp = nextStamp_++;
      if (slotIndex) *slotIndex = match;
      return &s;
    }
    // The line is known but its content changed or it needs more columns: its own band is reused,
    // so the key does not take a second slot.
    return handOut(match, key, slotIndex);
  }
  int32_t chosen = firstFree >= 0 ? firstFree : oldest;
  if (chosen < 0) return nullptr;
  return handOut(chosen, key, slotIndex);
}
