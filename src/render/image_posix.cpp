// Host stand-in for the DIB half of Image: a "DIB" image is plain memory in the DIB layout, so
// the decoder's layout can be checked; nothing can be drawn to a device.
#include <cstdlib>
#include <cstring>

#include "render/image.h"

int Image::allocateDib(int w, int h) {
  releaseDib(true);
  pixels = static_cast<uint32_t *>(calloc((size_t)w * (size_t)h, 4));
  if (!pixels) {
    imageError("cannot alloc bitmap");
    return 9;
  }
  return 0;
}

void Image::releaseDib(bool) {
  free(pixels);
  pixels = nullptr;
  width = height = 0;
  pixelCount = 0;
}

int Image::draw(void *, int, int, int, int, int, int, int, int, int) { return 9; }

int Image::blendFrom(Image &, const ImageRect &, const ImageRect &) { return 9; }

int Image::drawRectDib(int, int, int, int, uint32_t, int) { return 9; }
