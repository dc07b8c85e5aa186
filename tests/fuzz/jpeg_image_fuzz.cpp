// JPEG pictures: any bytes decoded from memory, and from a file of the same bytes. A decoded
// picture is at most 5000 pixels on a side, with width x height x 3 bytes that can all be read,
// and decoding the same bytes again gives the same pixels; the file decodes to the same size as
// memory whenever both decode.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "render/jpeg_loader.h"

namespace {

const std::string &filePath() {
  static const std::string path = "/tmp/bview-fuzz-jpeg-" + std::to_string(getpid()) + ".jpg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size > 1 << 20) return 0;
  int w = -1, h = -1, w2 = -1, h2 = -1;
  uint8_t *pixels = nullptr, *again = nullptr;
  {
    fuzz::Mute mute;
    pixels = loadJpegMemory(data, size, &w, &h);
    if (pixels) again = loadJpegMemory(data, size, &w2, &h2);
  }
  if (!pixels) return 0;
  FUZZ_CHECK(w >= 1 && w <= 5000 && h >= 1 && h <= 5000);
  FUZZ_CHECK(again && w2 == w && h2 == h);
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
  FUZZ_CHECK(memcmp(pixels, again, bytes) == 0);
  free(again);
  free(pixels);
  // Small inputs also go through the file source.
  if (size > 4096) return 0;
  FILE *f = fopen(filePath().c_str(), "wb");
  FUZZ_CHECK(f);
  FUZZ_CHECK(fwrite(data, 1, size, f) == size);
  fclose(f);
  uint8_t *fromFile = nullptr;
  {
    fuzz::Mute mute;
    fromFile = loadJpegFile(filePath().c_str(), &w2, &h2);
  }
  remove(filePath().c_str());
  if (fromFile) FUZZ_CHECK(w2 == w && h2 == h);
  free(fromFile);
  return 0;
}
