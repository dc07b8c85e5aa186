#include "render/background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture whose pixel (x, y) has R = x, G = y, B = 7, so every screen pixel tells which
// picture pixel it shows.
std::vector<uint8_t> coordinatePicture(int width, int height) {
  std::vector<uint8_t> p((size_t)width * height * 3);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint8_t *q = &p[((size_t)y * width + x) * 3];
      q[0] = (uint8_t)x;
      q[1] = (uint8_t)y;
      q[2] = 7;
    }
  return p;
}

struct Screen {
  int width, height;
  std::vector<uint8_t> bytes;
  Screen(int w, int h) : width(w), height(h), bytes((size_t)backgroundRowBytes(w) * h) {}
  // B, G, R of screen pixel (x, y), y counted from the top as on screen.
  const uint8_t *at(int x, int y) const {
    return &bytes[(size_t)(height - 1 - y) * backgroundRowBytes(width) + (size_t)x * 3];
  }
  bool white(int x, int y) const {
    const uint8_t *p = at(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  // The picture pixel shown at (x, y), or -1, -1 for white.
  std::pair<int, int> shows(int x, int y) const {
    const uint8_t *p = at(x, y);
    if (p[0] != 7) return {-1, -1};
    return {p[2], p[1]};
  }
};

TEST(BackgroundLayout, PictureFillsOnlyTheBottomRightCorner) {
  std::vector<uint8_t> picture = coordinatePicture(100, 50);
  Screen screen(1024, 768);
  layoutBackground(screen.bytes.data(), 1024, 768, picture.data(), 100, 50, BackgroundLayout());
  EXPECT_EQ(screen.shows(1023, 767), std::make_pair(99, 49));
  EXPECT_EQ(screen.shows(924, 718), std::make_pair(0, 0));
  EXPECT_EQ(screen.shows(924, 767), std::make_pair(0, 49));
  int coloured = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) coloured += screen.white(x, y) ? 0 : 1;
  EXPECT_EQ(coloured, 100 * 50);
  EXPECT_TRUE(screen.white(923, 767));
  EXPECT_TRUE(screen.white(1023, 717));
}

TEST(BackgroundLayout, RepeatFlipAndBackAndForth) {
  std::vector<uint8_t> picture = coordinatePicture(10, 4);
  struct Probe {
    int x, y, px, py;
  };
  struct Case {
    const char *what;
    BackgroundLayout layout;
    std::vector<Probe> probes;
  } cases[] = {
      {"repeat",
       {0, 1, 0, 5},
       {{39, 11, 9, 3}, {30, 8, 0, 0}, {29, 11, 9, 3}, {0, 0, 0, 0}, {5, 3, 5, 3}}},
      {"flip and repeat",
       {1, 1, 0, 5},
       {{39, 11, 0, 3}, {30, 11, 9, 3}, {29, 11, 0, 3}, {20, 8, 9, 0}}},
      {"back and forth",
       // Columns from the right: 9..0, then 0..9 (the edge column twice), and the same for rows
       // from the bottom.
       {0, 1, 1, 5},
       {{39, 11, 9, 3}, {30, 11, 0, 3}, {29, 11, 0, 3}, {20, 11, 9, 3}, {19, 11, 9, 3},
        {39, 8, 9, 0}, {39, 7, 9, 0}, {39, 4, 9, 3}}},
      {"flip only",
       {1, 0, 0, 5},
       {{39, 11, 0, 3}, {30, 8, 9, 0}}},
  };
  for (const Case &c : cases) {
    Screen screen(40, 12);
    layoutBackground(screen.bytes.data(), 40, 12, picture.data(), 10, 4, c.layout);
    for (const Probe &p : c.probes)
      EXPECT_EQ(screen.shows(p.x, p.y), std::make_pair(p.px, p.py))
          << c.what << " at " << p.x << "," << p.y;
    bool repeats = c.layout.backrepeat;
    EXPECT_EQ(screen.white(0, 0), !repeats) << c.what;
  }
}

TEST(BackgroundLayout, PalenessDividesTheDistanceToWhite) {
  std::vector<uint8_t> black(6, 0), paled(6, 1);
  paleBackground(black.data(), paled.data(), 6, 5);
  EXPECT_EQ(paled, std::vector<uint8_t>(6, 204));
  paleBackground(black.data(), paled.data(), 6, 1);
  EXPECT_EQ(paled, std::vector<uint8_t>(6, 0));
  std::vector<uint8_t> grey = {100, 255, 254};
  std::vector<uint8_t> out(3);
  paleBackground(grey.data(), out.data(), 3, 2);
  EXPECT_EQ(out, (std::vector<uint8_t>{178, 255, 255}));
}

TEST(BackgroundLayout, OddScreenWidthsPadRowsToFourBytes) {
  EXPECT_EQ(backgroundRowBytes(1366), 4100);
  EXPECT_EQ(backgroundRowBytes(1024), 3072);
  std::vector<uint8_t> picture = coordinatePicture(3, 2);
  Screen screen(1366, 4);
  layoutBackground(screen.bytes.data(), 1366, 4, picture.data(), 3, 2, {0, 1, 0, 5});
  // Every row starts at a multiple of 4100 bytes: the right edge of each row shows column 2.
  for (int y = 0; y < 4; y++) EXPECT_EQ(screen.shows(1365, y).first, 2) << y;
  EXPECT_EQ(screen.shows(1365, 3).second, 1);
  EXPECT_EQ(screen.shows(1365, 2).second, 0);
  EXPECT_EQ(screen.shows(0, 0), std::make_pair(2, 0)) << "1365 columns left of the edge: 455 tiles";
}

}  // namespace
