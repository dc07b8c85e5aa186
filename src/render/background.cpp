/*
 * Lays a picture out over a white screen-sized composition and derives the paler copy from it.
 * layoutBackground walks the screen from its bottom right corner, leftwards and upwards, and picks
 * a source row and column for each pixel. paleBackground then works on the finished bytes alone.
 * Both write into buffers that the caller has allocated.
 */
#include "render/background.h"

#include <cstdlib>
#include <cstring>

#include "config/config_file.h"

BackgroundPicture backgroundPicture;
DesktopBackground desktopBackground;

BackgroundLayout backgroundLayoutSettings() {
  BackgroundLayout layout;
  layout.backflip = configFile.backFlip;
  layout.backrepeat = configFile.backRepeat;
  layout.backreprev = configFile.backReprev;
  layout.backpale = configFile.backPale;
  return layout;
}

void layoutBackground(uint8_t *composition, int screenWidth, int screenHeight,
                      const uint8_t *picture, int pictureWidth, int pictureHeight,
                      const BackgroundLayout &layout) {
  int rowBytes = backgroundRowBytes(screenWidth);
  memset(composition, 0xFF, (size_t)rowBytes * (size_t)screenHeight);
  if (!picture || pictureWidth <= 0 || pictureHeight <= 0) return;
  int firstColumn = layout.backflip ? 0 : pictureWidth - 1;
  int firstColumnStep = layout.backflip ? 1 : -1;
  // Bitmap row 0 is the screen's bottom row.
  int r = 0, rowStep = 1;
  for (int row = 0; row < screenHeight; row++, r += rowStep) {
    if (r < 0 || r >= pictureHeight) {
      if (!layout.backrepeat) break;
      if (layout.backreprev) {
        // Turning round takes one step back into the picture, so the edge row is used twice: 3
        // rows are taken as 0, 1, 2, 2, 1, 0, 0, 1.
        rowStep = -rowStep;
        r += rowStep;
      } else {
        r = 0;
      }
    }
    const uint8_t *source = picture + (size_t)(pictureHeight - 1 - r) * (size_t)pictureWidth * 3;
    uint8_t *target = composition + (size_t)row * (size_t)rowBytes;
    int l = firstColumn, columnStep = firstColumnStep;
    for (int x = screenWidth - 1; x >= 0; x--, l += columnStep) {
      if (l < 0 || l >= pictureWidth) {
        if (!layout.backrepeat) break;
        if (layout.backreprev) {
          columnStep = -columnStep;
          l += columnStep;
        } else {
          l = firstColumn;
        }
      }
      const uint8_t *p = source + (size_t)l * 3;
      uint8_t *q = target + (size_t)x * 3;
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
}

void paleBackground(const uint8_t *composition, uint8_t *paled, uint32_t size, int paleness) {
  if (paleness <= 1) {
    memcpy(paled, composition, size);
    return;
  }
  // With paleness 5, black becomes 255 - 255 / 5 = 204, while white stays 255. The division cuts
  // off the fraction.
  for (uint32_t i = 0; i < size; i++) paled[i] = (uint8_t)(255 - (255 - composition[i]) / paleness);
}
