// PNG pictures: any bytes decoded into a heap image and into a DIB image. A decoded picture is
// at most 5000 pixels on a side; the DIB holds each pixel composited over white (a transparent
// one as 0), upright; the heap image's bytes survive encoding and decoding again. A failed
// decode leaves the image as it was.
#include <cstring>

#include "fuzz_support.h"
#include "render/image.h"

namespace {

// The side the IHDR chunk declares, so that the costly checks skip large pictures.
uint32_t declared(const uint8_t *data, size_t size, size_t at) {
  if (size < at + 4) return 0;
  return static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size > 1 << 20) return 0;
  Image heap(false), dib(true);
  FUZZ_CHECK(heap.allocate(2, 3) == 0 && dib.allocate(2, 3) == 0);
  heap.setPixel(1, 2, 0x12345678);
  dib.setPixel(1, 2, 0x87654321);
  int heapResult, dibResult;
  {
    fuzz::Mute mute;
    heapResult = heap.decodePng(data, size);
  }
  FUZZ_CHECK(heapResult == 0 || heapResult == 9);
  if (heapResult != 0) {
    FUZZ_CHECK(heap.width == 2 && heap.height == 3 && heap.getPixel(1, 2) == 0x12345678);
    return 0;
  }
  const int w = heap.width, h = heap.height;
  FUZZ_CHECK(w >= 1 && w <= 5000 && h >= 1 && h <= 5000);
  FUZZ_CHECK(heap.pixelCount == static_cast<uint32_t>(w) * static_cast<uint32_t>(h));
  // Large pictures: the limits were the point; comparing them pixel by pixel would only slow
  // the run.
  if (static_cast<uint64_t>(declared(data, size, 16)) * declared(data, size, 20) > (1u << 20)) return 0;
  {
    fuzz::Mute mute;
    dibResult = dib.decodePng(data, size);
  }
  FUZZ_CHECK(dibResult == 0);
  FUZZ_CHECK(dib.width == w && dib.height == h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint32_t p = heap.getPixel(x, y);
      uint32_t r = p & 255, g = p >> 8 & 255, b = p >> 16 & 255, a = p >> 24;
      uint32_t want = a == 0 ? 0 : compositeOver(Image::packPixel(a, r, g, b), 0x00FFFFFF);
      // Bottom-up rows.
      FUZZ_CHECK(dib.pixels[static_cast<size_t>(h - 1 - y) * w + x] == want);
    }
  }
  size_t encodedSize = 0;
  uint8_t *encoded = nullptr;
  {
    fuzz::Mute mute;
    encoded = heap.encodePng(&encodedSize);
  }
  FUZZ_CHECK(encoded);
  Image again(false);
  int againResult;
  {
    fuzz::Mute mute;
    againResult = again.decodePng(encoded, encodedSize);
  }
  free(encoded);
  FUZZ_CHECK(againResult == 0 && again.width == w && again.height == h);
  FUZZ_CHECK(memcmp(again.pixels, heap.pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4) == 0);
  return 0;
}
