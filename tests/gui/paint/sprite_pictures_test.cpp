// The pictures on the buttons: every sprite the paint draws for an action carries a pictogram
// of its own, so that two buttons are told apart at a glance and not by their tooltips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/paint/paint_helpers.h"
#include "gui/paint/view_menus.h"
#include "render/embedded_images.h"
#include "render/image.h"

namespace {

struct ActionSprite {
  std::string action;
  int32_t x, y, w, h;
};

// Where the paint copies each sprite from and what a click on it does. A button's normal and
// pressed look, and the looks of one button in its states, are one action.
std::vector<ActionSprite> actionSprites() {
  std::vector<ActionSprite> out;
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 6; ++col) {
      const char *name = buttonSpriteNames[row][col];
      if (!name[0]) continue;
      // Rows 5 and 6 name their state ("zip0", "zip1"); the pressed looks of row 4 lie under
      // row 5, and nothing draws them.
      std::string action = name;
      if (row >= 5) action.pop_back();
      for (int state = 0; state < (row < 4 ? 2 : 1); ++state) {
        int32_t x = 0, y = 0;
        EXPECT_EQ(buttonSpriteOrigin(name, state, &x, &y), 0) << name;
        out.push_back({action, x + spriteOrigin.x, y + spriteOrigin.y, row >= 5 ? 34 : 40, 15});
      }
    }
  }
  for (const char *name : {"net0", "net1", "net2"}) {
    int32_t x = 0, y = 0;
    EXPECT_EQ(buttonSpriteOrigin(name, 0, &x, &y), 0) << name;
    out.push_back({name, x + spriteOrigin.x, y + spriteOrigin.y, 40, 15});
  }
  // The hot zones by their tooltips' first lines; 54 is a picture, no button.
  for (int32_t zone = 0; zone < kHotZoneCount; ++zone) {
    const PictureHotZone *z = findHotZone(zone);
    if (!z || zone == 54) continue;
    std::string tip = z->tooltip;
    std::string action = tip.substr(0, tip.find('\n'));
    if (action == "back to normal text") action = "toggle filtered view";
    out.push_back({action, z->x1, z->y1, z->width(), z->height()});
  }
  // The sprites the chrome copies by their places on the sheet.
  const ActionSprite fixed[] = {
      {"close view", 486, 509, 16, 14},     {"minimise all", 459, 509, 16, 14},
      {"full size", 355, 509, 16, 14},      {"full size", 433, 509, 16, 14},
      {"tiling", 378, 509, 16, 14},         {"tiling", 404, 509, 16, 14},
      {"new view", 332, 509, 16, 14},       {"frame mode", 305, 509, 16, 17},
      {"cycle views", 278, 509, 15, 14},    {"cycle views", 252, 509, 15, 14},
      {"list of files", 146, 559, 22, 26},  {"list of files", 146, 591, 22, 26},
      {"filter", 145, 428, 35, 24},         {"filter", 145, 460, 35, 24},
      {"filter", 145, 492, 35, 24},         {"filter", 145, 524, 35, 24},
      {"case", 253, 612, 33, 15},           {"case", 253, 636, 33, 15},
      {"1click", 211, 612, 33, 15},         {"1click", 211, 636, 33, 15},
      {"sequence", 379, 612, 33, 15},       {"sequence", 379, 636, 33, 15},
      {"statistics", 339, 172, 8, 14},      {"save all", 614, 119, 34, 35},
      {"save all", 649, 105, 28, 29},       {"drop changes", 718, 119, 34, 35},
      {"drop changes", 683, 105, 26, 29},   {"reedit", 650, 152, 27, 31},
      {"stop monitor", 660, 205, 39, 34},   {"bookmark masks", 299, 456, 14, 8},
      {"bookmark masks", 328, 456, 14, 8},  {"delete bookmark", 397, 456, 21, 8},
      {"event log", 424, 444, 17, 17},      {"event log", 444, 444, 17, 17},
      {"event log", 464, 444, 17, 17},      {"stop loading", 284, 754, 452, 35},
      {"stop shift", 22, 560, 44, 50},      {"scroll up", 27, 266, 26, 20},
      {"scroll down", 27, 513, 26, 20},     {"scroll thumb", 27, 390, 26, 20},
      {"scroll thumb", 27, 420, 26, 20},
  };
  out.insert(out.end(), std::begin(fixed), std::end(fixed));
  // The digits of the statistics field and the states of the dictionary.
  for (int d = 0; d < 10; ++d) out.push_back({"statistics", 219 + 12 * d, 172, 8, 14});
  for (int32_t y : {272, 305, 337, 369, 393, 417, 441, 465, 489, 513})
    out.push_back({"dictionary", 612, y, 20, 16});
  return out;
}

// The decoded sheet keeps red in the low byte, alpha in the high one.
int luminance(uint32_t abgr) {
  return (299 * (abgr & 255) + 587 * ((abgr >> 8) & 255) + 114 * ((abgr >> 16) & 255)) / 1000;
}

// The pixels clearly darker than the sprite's fill (its most frequent opaque colour): the
// border and the pictogram.
std::vector<uint8_t> inkMask(const Image &sheet, const ActionSprite &s) {
  std::vector<uint32_t> colours;
  std::vector<int> counts;
  for (int32_t y = s.y; y < s.y + s.h; ++y) {
    for (int32_t x = s.x; x < s.x + s.w; ++x) {
      uint32_t p = sheet.getPixel(x, y);
      if ((p >> 24) < 128) continue;
      size_t i = 0;
      while (i < colours.size() && colours[i] != (p & 0xFFFFFF)) ++i;
      if (i == colours.size()) {
        colours.push_back(p & 0xFFFFFF);
        counts.push_back(0);
      }
      ++counts[i];
    }
  }
  uint32_t fill = 0;
  int most = 0;
  for (size_t i = 0; i < colours.size(); ++i)
    if (counts[i] > most) most = counts[i], fill = colours[i];
  std::vector<uint8_t> mask;
  for (int32_t y = s.y; y < s.y + s.h; ++y) {
    for (int32_t x = s.x; x < s.x + s.w; ++x) {
      uint32_t p = sheet.getPixel(x, y);
      mask.push_back((p >> 24) >= 128 && luminance(p) < luminance(fill) - 40);
    }
  }
  return mask;
}

class SpritePicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
  }
  Image sheet{false};
};

// Two sprites of the same size that do different things differ in at least a tenth of their
// pixels' ink: no button looks like another one with a different colour.
TEST_F(SpritePicturesTest, SpritesOfDifferentActionsDifferInTheirInk) {
  std::vector<ActionSprite> sprites = actionSprites();
  ASSERT_GT(sprites.size(), 150u);
  std::vector<std::vector<uint8_t>> masks;
  for (const ActionSprite &s : sprites) masks.push_back(inkMask(sheet, s));
  int pairs = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    for (size_t j = i + 1; j < sprites.size(); ++j) {
      const ActionSprite &a = sprites[i], &b = sprites[j];
      if (a.action == b.action || a.w != b.w || a.h != b.h) continue;
      // One rectangle of the sheet that serves two actions is one sprite.
      if (a.x == b.x && a.y == b.y) continue;
      ++pairs;
      int differ = 0;
      for (size_t k = 0; k < masks[i].size(); ++k) differ += masks[i][k] != masks[j][k];
      EXPECT_GE(differ * 10, a.w * a.h)
          << a.action << " at " << a.x << "," << a.y << " and " << b.action << " at " << b.x
          << "," << b.y << " (" << a.w << "x" << a.h << "): " << differ << " pixels differ";
    }
  }
  EXPECT_GT(pairs, 500);
}

// The buttons a new user looks for first carry a picture inside their border, not a plain
// rectangle or the outline of one.
TEST_F(SpritePicturesTest, OpenSetupHelpAndReloadAreNoPlainRectangles) {
  for (const char *name : {"open", "setup", "help", "reload"}) {
    for (int state : {0, 1}) {
      if (state && !strcmp(name, "open")) continue;  // its pressed look is never drawn
      int32_t x = 0, y = 0;
      ASSERT_EQ(buttonSpriteOrigin(name, state, &x, &y), 0) << name;
      ActionSprite s{name, x + spriteOrigin.x, y + spriteOrigin.y, 40, 15};
      std::vector<uint8_t> mask = inkMask(sheet, s);
      // Inside the 1-pixel border: the ink's bounding box, and how much of it is ink.
      int32_t left = s.w, right = -1, top = s.h, bottom = -1, ink = 0;
      for (int32_t r = 1; r < s.h - 1; ++r) {
        for (int32_t c = 1; c < s.w - 1; ++c) {
          if (!mask[r * s.w + c]) continue;
          ++ink;
          left = std::min(left, c), right = std::max(right, c);
          top = std::min(top, r), bottom = std::max(bottom, r);
        }
      }
      SCOPED_TRACE(testing::Message() << name << " state " << state);
      ASSERT_GE(ink, 25);
      int32_t box = (right - left + 1) * (bottom - top + 1);
      EXPECT_LT(ink * 10, box * 9) << "a filled rectangle";
      int inner = 0;
      for (int32_t r = top + 1; r < bottom; ++r)
        for (int32_t c = left + 1; c < right; ++c) inner += mask[r * s.w + c];
      EXPECT_GE(inner, 8) << "the outline of a rectangle";
    }
  }
}

}  // namespace
