/*
 * Checks the cache that assigns rows to horizontal strips of a bitmap. lookup() finds or hands out
 * a slot for a row key, and a slot with valid 0 has to be drawn and filled in by the caller, which
 * use() imitates while counting redraws. The number of slots follows from the line and bitmap
 * heights in the shared RenderContext, so the tests change those and call checkCapacity(). In a
 * full cache the slot unused for longest is given away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/draw_cache.h"
#include "text/text_test_support.h"

namespace {

using texttest::logged;

class DrawCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    view.lineHeight = 10;
    view.cacheBitmapHeight = 70;  // 7 rows less 2: five slots
  }

  // Looks the row up and, as the row drawer does, draws a handed-out slot.
  int32_t use(int32_t key, const char *text = "row", const char *attrs = "   ", int32_t columns = 80) {
    int32_t index = -2;
    DrawCacheSlot *slot = cache.lookup(key, columns, text, attrs, &index);
    if (!slot) return index;
    EXPECT_EQ(slot, &cache.slot(index));
    if (!slot->valid) {
      // The slot keeps what was drawn, since later lookups are compared with it. The width of 100
      // just has to differ from the 0 of a fresh slot.
      snprintf(slot->text, sizeof slot->text, "%s", text);
      snprintf(slot->attributes, sizeof slot->attributes, "%s", attrs);
      slot->columns = columns;
      slot->drawnWidth = 100;
      slot->valid = 1;
      redraws++;
    }
    return index;
  }

  RenderContext view;
  DrawCache cache{&view};
  int redraws = 0;
};

TEST_F(DrawCacheTest, SlotsAreTakenInOrderAndReusedLeastRecentlyUsed) {
  EXPECT_EQ(use(100), 0);
  EXPECT_EQ(use(101), 1);
  EXPECT_EQ(use(102), 2);
  EXPECT_EQ(cache.capacity(), 5);
  EXPECT_EQ(cache.slot(2).y, 20);
  EXPECT_EQ(use(103), 3);
  EXPECT_EQ(use(104), 4);
  EXPECT_EQ(redraws, 5);
  // Used again: the same slot, no redraw.
  EXPECT_EQ(use(100), 0);
  EXPECT_EQ(redraws, 5);
  // Full: the least recently used slot (101) goes.
  EXPECT_EQ(use(105), 1);
  EXPECT_EQ(cache.slot(1).key, 105);
  // 102 is the oldest by now. Key 100 survives because its second use renewed it, and the 7
  // redraws are the five first ones plus 105 and 106.
  EXPECT_EQ(use(106), 2);
  EXPECT_EQ(use(100), 0);
  EXPECT_EQ(redraws, 7);

  cache.invalidate();
  EXPECT_EQ(cache.nextStamp(), 1);
  EXPECT_EQ(use(200), 0);
  EXPECT_EQ(use(201), 1);
  EXPECT_EQ(use(202), 2);
}

TEST_F(DrawCacheTest, AChangedRowIsRedrawnInItsSlot) {
  EXPECT_EQ(use(7, "text", "aaaa", 40), 0);
  EXPECT_EQ(use(8), 1);
  struct {
    const char *text;
    const char *attrs;
    int32_t columns;
    bool redrawn;
  } cases[] = {
      {"text", "aaaa", 40, false},
      {"text", "aaaa", 30, false},  // fewer columns fit what is drawn
      {"text", "aaaa", 41, true},   // more columns do not
      {"text", "aaab", 41, true},
      {"texT", "aaab", 41, true},
      {"texT", "aaab", 41, false},
  };
  // The cases build on each other: use() stores the columns only when it redraws, so after the
  // 30-column lookup the slot still holds 40, and 41 is too many.
  for (const auto &c : cases) {
    int before = redraws;
    EXPECT_EQ(use(7, c.text, c.attrs, c.columns), 0) << c.text << c.columns;
    EXPECT_EQ(redraws - before, c.redrawn ? 1 : 0) << c.text << " " << c.attrs << " " << c.columns;
  }
  // A handed-out slot of the same key starts afresh.
  int32_t index = -1;
  DrawCacheSlot *slot = cache.lookup(7, 41, "new", "   ", &index);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(slot->valid, 0);
  EXPECT_EQ(slot->drawnWidth, 0);
  EXPECT_EQ(slot->y, 0);
}

TEST_F(DrawCacheTest, CapacityFollowsLineAndBitmapHeight) {
  EXPECT_EQ(use(1), 0);
  EXPECT_EQ(use(2), 1);
  // A new line height empties the cache.
  view.lineHeight = 14;
  view.cacheBitmapHeight = 100;
  EXPECT_EQ(cache.checkCapacity(), 0);
  EXPECT_EQ(cache.capacity(), 5);
  EXPECT_EQ(cache.slot(0).key, 1);  // same count of slots: nothing changes
  // 100 / 12 gives 8 lines, less 2 makes 6 slots. The count differs from the former 5, so the
  // slots are cleared.
  view.lineHeight = 12;
  EXPECT_EQ(cache.checkCapacity(), 0);
  EXPECT_EQ(cache.capacity(), 6);
  EXPECT_EQ(cache.slot(0).key, -1);
  EXPECT_EQ(cache.slot(1).valid, 0);
  EXPECT_EQ(use(2), 0);
  EXPECT_EQ(cache.slot(0).y, 0);
  EXPECT_EQ(use(3), 1);
  EXPECT_EQ(cache.slot(1).y, 12);

  view.lineHeight = 8;
  // 1880 / 8 - 2 = 233 is over the limit of 200, and the capacity is set to 190.
  view.cacheBitmapHeight = 1880;
  EXPECT_EQ(cache.checkCapacity(), 0);
  EXPECT_TRUE(logged("[note] drawcache.full: 233/200"));
  EXPECT_EQ(cache.capacity(), 190);
  for (int32_t key = 0; key < 190; key++) EXPECT_EQ(use(1000 + key), key);
  EXPECT_EQ(use(5000), 0);

  struct {
    int32_t lineHeight;
    int32_t bitmapHeight;
    int result;
    int32_t capacity;
  } cases[] = {
      {0, 1000, 9, 0}, {10, 49, 9, 0}, {10, 50, 0, 3}, {10, 2010, 0, 199}, {10, 2020, 0, 190},
  };
  // The heights sit on the limits: 49 would give 2 slots and is refused, 50 gives the minimum of
  // 3, 2010 gives 199, and 2020 reaches 200 and drops to 190.
  for (const auto &c : cases) {
    view.lineHeight = c.lineHeight;
    view.cacheBitmapHeight = c.bitmapHeight;
    EXPECT_EQ(cache.checkCapacity(), c.result) << c.lineHeight << "/" << c.bitmapHeight;
    EXPECT_EQ(cache.capacity(), c.capacity) << c.lineHeight << "/" << c.bitmapHeight;
  }
  view.lineHeight = 0;
  int32_t index = 5;
  EXPECT_EQ(cache.lookup(1, 80, "row", "   ", &index), nullptr);
  EXPECT_EQ(index, -1);
}

}  // namespace
