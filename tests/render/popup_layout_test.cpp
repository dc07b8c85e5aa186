/*
 * Pins where the popup's icons land, how they fade and how large they are drawn, all in plain
 * numbers without a window. The helpers build the two arguments, each test changes a field or two,
 * and layoutPopupIcons fills an array with zones and positions and returns how many it placed.
 * Mode 1 gives ten icons, mode 2 seven, and mode 3 five, or three with variant 3. The order in the
 * array matters, since the tests find an icon by its index.
 */
#include "render/popup_layout.h"

#include <gtest/gtest.h>

namespace {

// Every zone 20 x 16 unless set otherwise.
PopupZoneSizes sizes(int32_t width = 20, int32_t height = 16) {
  PopupZoneSizes s;
  for (int z = 0; z < kPopupZones; ++z) {
    s.width[z] = width;
    s.height[z] = height;
  }
  return s;
}

// The client width of 800 set here is what the right edge check counts from.
PopupLayoutInput input(int32_t mode, int32_t variant, int32_t cx, int32_t y) {
  PopupLayoutInput in;
  in.mode = mode;
  in.variant = variant;
  in.cx = cx;
  in.y = y;
  in.clientWidth = 800;
  in.lineHeight = 16;
  return in;
}

TEST(PopupLayout, BlankTextRingOfTenIcons) {
  PopupZoneSizes s = sizes();
  // Zone 20 gets a width of its own; in the stacked call below zone 22 takes its slot.
  s.width[20] = 30;
  PopupPlace icons[kPopupIconsMax];
  ASSERT_EQ(layoutPopupIcons(input(1, 0, 400, 300), s, icons), 10);
  struct Want {
    int32_t zone, x, y;
  } want[] = {{15, 336, 330}, {16, 336, 262}, {23, 438, 267}, {25, 439, 336}, {19, 430, 300},
              {20, 340, 302}, {27, 378, 265}, {28, 378, 350}, {18, 408, 343}, {17, 400, 252}};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(icons[i].zone, want[i].zone);
    EXPECT_EQ(icons[i].x, want[i].x);
    EXPECT_EQ(icons[i].y, want[i].y);
    EXPECT_EQ(icons[i].height, 16);
  }
  // Stacked views clone up and down.
  PopupLayoutInput in = input(1, 0, 400, 300);
  // Stacking keeps the count at ten but swaps slots 4 and 5 from zones 19 and 20 to 21 and 22.
  in.stacked = 1;
  ASSERT_EQ(layoutPopupIcons(in, s, icons), 10);
  EXPECT_EQ(icons[4].zone, 21);
  EXPECT_EQ(icons[5].zone, 22);
  EXPECT_EQ(icons[5].x, 400 - 40 - 20);
  EXPECT_EQ(icons[5].y, 299);
}

TEST(PopupLayout, WordIconsMoveInsideTheWindowEdges) {
  PopupZoneSizes s = sizes(24, 24);
  PopupPlace icons[kPopupIconsMax];
  // Far from the edges: the gaps of 12 beside the word.
  ASSERT_EQ(layoutPopupIcons(input(2, 0, 400, 200), s, icons), 7);
  EXPECT_EQ(icons[1].zone, 2);
  EXPECT_EQ(icons[1].x, 400 + 12 + 12);
  EXPECT_EQ(icons[2].zone, 1);
  // x is the left edge, so the icon's own width of 24 comes off too: 352, ending at 376. That is
  // 24 before cx, just as the right icon starts 24 after it at 424.
  EXPECT_EQ(icons[2].x, 400 - 12 - 24 - 12);
  EXPECT_EQ(icons[6].x, 400 + 24 + 49);
  // Near the left edge the left search icon starts at x = 1.
  for (int32_t cx : {0, 10, 36}) {
    SCOPED_TRACE(cx);
    ASSERT_EQ(layoutPopupIcons(input(2, 0, cx, 200), s, icons), 7);
    // By the formula above cx = 36 would give -12 and cx = 0 would give -48; all three are held at
    // 1.
    EXPECT_EQ(icons[2].x, 1);
  }
  // Near the right edge the right search icon ends one short of the width.
  ASSERT_EQ(layoutPopupIcons(input(2, 0, 790, 200), s, icons), 7);
  // Unmoved, the icon would start at 790 + 24 = 814 and end at 838, so it is pushed back to start
  // at 775.
  EXPECT_EQ(icons[1].x + icons[1].width, 799);
  // Stacked: the up and down icons.
  PopupLayoutInput in = input(2, 0, 400, 200);
  in.stacked = 1;
  ASSERT_EQ(layoutPopupIcons(in, s, icons), 7);
  EXPECT_EQ(icons[1].zone, 4);
  EXPECT_EQ(icons[2].zone, 3);
  // A mouse resting where the edit icon would be moves it 40 to the right.
  in = input(2, 0, 400, 200);
  // The icon would span 473 to 497, and 483 lies inside it, so it goes to 513.
  in.lastMouseX = 400 + 24 + 49 + 10;
  ASSERT_EQ(layoutPopupIcons(in, s, icons), 7);
  EXPECT_EQ(icons[6].x, 400 + 24 + 49 + 40);
}

TEST(PopupLayout, ListIconsAndTheFilterZone) {
  PopupZoneSizes s = sizes(20, 20);
  s.width[5] = 40;
  PopupPlace icons[kPopupIconsMax];
  ASSERT_EQ(layoutPopupIcons(input(3, 0, 300, 100), s, icons), 5);
  EXPECT_EQ(icons[2].zone, 5);
  // Zone 5 is 40 wide, so x = 280 centres it on cx = 300.
  EXPECT_EQ(icons[2].x, 280);
  EXPECT_EQ(icons[2].y, 100 + 4 - 5);
  EXPECT_EQ(icons[4].x, 300 - 20 - 20 - 7);
  struct Case {
    uint8_t autoFilter, normalView;
    int32_t zone;
  } cases[] = {{1, 0, 14}, {1, 1, 13}, {0, 0, 12}, {0, 1, 11}};
  // The two flags pick the zone of the third icon and leave its place alone: autoFilter chooses 13
  // or 14 over 11 or 12, and normalView takes the lower of the pair.
  for (const Case &c : cases) {
    PopupLayoutInput in = input(3, 3, 300, 100);
    in.autoFilter = c.autoFilter;
    in.normalView = c.normalView;
    ASSERT_EQ(layoutPopupIcons(in, s, icons), 3);
    EXPECT_EQ(icons[2].zone, c.zone);
    EXPECT_EQ(icons[2].x, 300 - 20 - 8);
    EXPECT_EQ(icons[2].y, 58);
  }
}

TEST(PopupLayout, AMissingZoneLeavesNoIcons) {
  PopupPlace icons[kPopupIconsMax];
  struct Case {
    int32_t mode, variant, missing;
  } cases[] = {{1, 0, 17}, {2, 0, 29}, {3, 0, 6}, {3, 3, 11}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.missing);
    PopupZoneSizes s = sizes();
    // A width of -1 marks a zone as missing. One such zone that the mode needs drops the whole
    // set, not just its own icon.
    s.width[c.missing] = -1;
    EXPECT_EQ(layoutPopupIcons(input(c.mode, c.variant, 300, 200), s, icons), 0);
  }
  // A zone that no mode uses does not matter.
  PopupZoneSizes s = sizes();
  s.width[40] = -1;
  EXPECT_EQ(layoutPopupIcons(input(1, 0, 300, 200), s, icons), 10);
}

TEST(PopupLayout, IconsFadeInAndShrinkAwayFromTheMouse) {
  struct Fade {
    int64_t t;
    int32_t fade;
  } fades[] = {{0, -1}, {99, -1}, {100, 213}, {200, 170}, {299, 128}, {300, 128}, {5000, 128}};
  // Before 100 the result is -1. From there it falls by about 43 per 100, 213 then 170 then 128,
  // and stays at 128 from 300 on.
  for (const Fade &f : fades) EXPECT_EQ(popupFade(f.t), f.fade) << f.t;
  struct Size {
    int32_t mode, variant, icon;
    bool under;
    int32_t percent;
  } sizes[] = {{1, 0, 0, false, 60}, {1, 0, 9, true, 100}, {2, 0, 0, false, 100},
               {2, 0, 4, false, 60}, {2, 0, 4, true, 100},  {2, 0, 6, false, 100},
               {3, 0, 1, false, 60}, {3, 0, 2, false, 100}, {3, 3, 2, false, 80},
               {3, 3, 0, false, 100}};
  // An icon that shrinks goes to 60 percent, or 80 for the third one of mode 3 variant 3, and is
  // back at 100 under the mouse. The rows with 100 and no mouse are icons that keep their full
  // size.
  for (const Size &s : sizes)
    EXPECT_EQ(popupIconPercent(s.mode, s.variant, s.icon, s.under), s.percent)
        << s.mode << "/" << s.variant << " icon " << s.icon;
}

}  // namespace
