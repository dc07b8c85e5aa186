#pragma once
#include <cstddef>
#include <cstdint>

#include "base/printf_format.h"

// A rectangle of 32-bit pixels: a plain heap buffer (bytes R, G, B, A, rows top-down), or a DIB
// section with its own memory device context (A R G B from the high byte down, rows bottom-up),
// which is what makes drawing with per-pixel alpha possible. Device contexts and GDI handles are
// kept as plain pointers so that the codecs and heap images build everywhere.
struct ImageRect {
  int x, y, width, height;
};

class Image {
 public:
  explicit Image(bool useDib);
  ~Image();
  Image(const Image &) = delete;
  Image &operator=(const Image &) = delete;

  void release();
  int allocate(int width, int height);

  // 0 when decoded; 9 when the data is no 8-bit RGB or RGBA PNG, cannot be read, or the pixels
  // cannot be allocated. A failed decode leaves the image as it was.
  int decodePng(const uint8_t *bytes, size_t count);
  int loadPngFile(const char *name);
  // A malloc'ed PNG of the image (the caller frees it) with its size, or null.
  uint8_t *encodePng(size_t *outSize);
  // 0; 9 when encoding fails, 10 when the file cannot be created, 11 on a short write.
  int savePng(const char *name);

  // DIB images only (9 otherwise). A negative source width or height takes the destination's.
  int draw(void *dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int fade);
  void drawScaled(Image &source, const ImageRect &dest, const ImageRect &src);
  void drawScaledAll(Image &source);
  // colour is a Windows colour value 0x00BBGGRR.
  int drawRect(int x, int y, int w, int h, uint32_t colour, int fill);
  void drawDotText(int x, int y, const char *text, uint32_t colour, int sx, int sy);

  void setPixel(int x, int y, uint32_t value);
  uint32_t getPixel(int x, int y) const;
  static uint32_t packPixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
  }
  int rowBytes() const { return width * 4; }
  static int channels() { return 4; }

  int32_t width = 0;
  int32_t height = 0;
  uint32_t pixelCount = 0;
  uint32_t *pixels = nullptr;
  uint8_t useDib = 0;
  void *hdc = nullptr;
  void *hbitmap = nullptr;
  void *oldBitmap = nullptr;

 private:
  // Platform half (image_win.cpp; image_posix.cpp stands in for the host build).
  int allocateDib(int w, int h);
  void releaseDib(bool keepDc);
  int blendFrom(Image &source, const ImageRect &dest, const ImageRect &src);
  int drawRectDib(int x, int y, int w, int h, uint32_t colour, int fill);
  long pixelIndex(int x, int y) const;
};

// One pixel over another: the source's colour weighted by its alpha; the result is opaque.
uint32_t compositeOver(uint32_t source, uint32_t background);

// The 35-character dot pattern (rows of 5, '.' a dot) of a character; blanks for unknown ones.
const char *dotFontGlyph(unsigned char c);

// GdiAlphaBlend looked up at run time; blend() returns 0 when it is missing.
struct AlphaBlendApi {
  void *module = nullptr;
  void *function = nullptr;
  AlphaBlendApi();
  ~AlphaBlendApi();
  int blend(void *dc, int x, int y, int w, int h, void *srcDc, int sx, int sy, int sw, int sh,
            uint8_t constantAlpha, uint8_t alphaFormat);
};
AlphaBlendApi &alphaBlendApi();

void imageError(const char *text);
void imageLog(const char *format, ...) ZMT_PRINTF(1, 2);

extern Image iconSheet;
extern Image iconSheet2;
