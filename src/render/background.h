#pragma once
#include <cstdint>

// The desktop background: the configured picture laid out over a white screen-sized
// composition (bottom-up rows of B, G, R, each padded to 4 bytes), a paled copy of it, and the
// screen-compatible bitmap that holds the paled copy.

// The loaded background picture: malloc'ed R, G, B rows, top row first, as loadJpegFile gives
// them. buildDesktopBackground consumes it.
struct BackgroundPicture {
  uint8_t *pixels = nullptr;
  int width = 0;
  int height = 0;
};
extern BackgroundPicture backgroundPicture;

struct BackgroundLayout {
  uint8_t backflip = 0;    // mirror the picture horizontally
  uint8_t backrepeat = 0;  // repeat it over the screen
  uint8_t backreprev = 0;  // repeat it mirrored, back and forth
  int32_t backpale = 5;    // paleness, 1 (none) to 30
};
// The layout settings of the configuration.
BackgroundLayout backgroundLayoutSettings();

struct DesktopBackground {
  int32_t width = 0;   // screen size; 0 after a failure
  int32_t height = 0;
  void *bitmap = nullptr;
  uint32_t imageSize = 0;
  uint8_t *composition = nullptr;  // unpaled
  uint8_t *paled = nullptr;        // what the bitmap holds
  uint8_t ready = 0;
  uint8_t failed = 0;
};
extern DesktopBackground desktopBackground;

inline int backgroundRowBytes(int width) { return (width * 3 + 3) & ~3; }

// Lays the picture (R, G, B rows, top-down) over a composition of screenWidth x screenHeight,
// which it first fills white: the picture's bottom row on the screen's bottom row, its right
// column on the right edge, repeated and mirrored as the layout says.
void layoutBackground(uint8_t *composition, int screenWidth, int screenHeight,
                      const uint8_t *picture, int pictureWidth, int pictureHeight,
                      const BackgroundLayout &layout);
// Every byte c of the composition becomes 255 - (255 - c) / paleness in the paled copy.
void paleBackground(const uint8_t *composition, uint8_t *paled, uint32_t size, int paleness);

void buildDesktopBackground();
void freeDesktopBackground();
// Pales the composition again with the current paleness and puts it into the bitmap.
void paleDesktopBackground();
