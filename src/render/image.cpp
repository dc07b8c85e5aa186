/*
 * Holds pictures as 32-bit pixels, reads and writes them as PNG through libpng, and draws scaled
 * pictures, rectangles and dot-matrix text. An image lives either in malloc'ed memory, top row
 * first with red in the low byte, or in a DIB, bottom row first with blue in the low byte. The
 * constructor fixes the kind; pixelIndex hides the row order, but code that packs or unpacks
 * colours must look at useDib. PNG data goes through memory buffers both ways, and a libpng error
 * jumps back into the read or write helper, which turns it into a nonzero code.
 */
#include "render/image.h"

#include <png.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_system.h"
#include "base/messages.h"
#include "files/file_status.h"

Image iconSheet(true);
Image iconSheet2(true);

Image::Image(bool dib) : useDib(dib ? 1 : 0) {}

Image::~Image() { release(); }

void Image::release() {
  if (useDib) {
    releaseDib(false);
  } else {
    free(pixels);
  }
  // With no pixels and a count of 0, pixelIndex gives -1 for every position, so drawing on a
  // released image does nothing.
  pixels = nullptr;
  width = height = 0;
  pixelCount = 0;
}

int Image::allocate(int w, int h) {
  // The product is taken in 64 bits and held to a quarter of INT32_MAX, so the byte count at 4
  // bytes a pixel still fits a signed 32-bit integer.
  if (w <= 0 || h <= 0 || (int64_t)w * h > INT32_MAX / 4) {
    imageError("cannot alloc bitmap");
    return 9;
  }
  if (useDib) {
    if (allocateDib(w, h) != 0) return 9;
  } else {
    // The old pixels go before the new ones are requested. If malloc fails, the image is left
    // empty with size 0, not with its former content.
    release();
    size_t bytes = (size_t)w * (size_t)h * 4;
    pixels = static_cast<uint32_t *>(malloc(bytes + 12));
    if (!pixels) {
      imageError("out of memory");
      return 9;
    }
    memset(pixels, 0xFF, bytes);  // opaque white
  }
  width = w;
  height = h;
  pixelCount = (uint32_t)w * (uint32_t)h;
  return 0;
}

// Here y counts from the top for both kinds of image. With width 10 and height 5, the point (3, 0)
// is index 3 in malloc'ed pixels and 3 + 4 * 10 = 43 in a DIB.
long Image::pixelIndex(int x, int y) const {
  if (!pixels) return -1;
  int64_t row = useDib ? (int64_t)height - 1 - y : y;
  int64_t index = (int64_t)x + row * width;
  if (index < 0 || index >= (int64_t)pixelCount) return -1;
  return (long)index;
}

// A position whose index falls outside the pixels is ignored without a message.
void Image::setPixel(int x, int y, uint32_t value) {
  long index = pixelIndex(x, y);
  if (index >= 0) pixels[index] = value;
}

// The 0 for a position outside the pixels looks the same as a stored transparent black pixel; a
// caller that must tell them apart asks pixelIndex first.
uint32_t Image::getPixel(int x, int y) const {
  long index = pixelIndex(x, y);
  return index >= 0 ? pixels[index] : 0;
}

// Puts s over d by the alpha of s; the result is opaque whatever alpha d has. Half transparent red
// 0x80FF0000 over white gives 127 + 126 = 253 for red and 0 + 126 = 126 for green and blue, so
// 0xFFFD7E7E.
uint32_t compositeOver(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  // An opaque source is returned as it is, because the shift by 8 below would darken it: 255 * 255
  // >> 8 is 254.
  if (a == 255) return s;
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    uint32_t c = ((sc * a) >> 8) + ((dc * (255 - a)) >> 8);
    result |= c << shift;
  }
  return result;
}

// ---- PNG

namespace {

// The largest picture side decoded, as for JPEG, and the most memory one chunk may take.
constexpr png_uint_32 kPngMaxSide = 5000;
constexpr png_alloc_size_t kPngChunkMax = 1 << 20;

// The read position in the encoded bytes: pngRead moves next forward and lowers left by the same
// amount. The bytes belong to the caller of decodePng.
struct PngSource {
  const uint8_t *next;
  size_t left;
};

// The output buffer of encodePng. It does not grow; pngWrite raises an error when it runs short.
struct PngSink {
  uint8_t *buffer;
  size_t used;
  size_t capacity;
};

// libpng requires that an error handler does not return. The jump lands in the setjmp of
// readWholePng or writeWholePng, whichever is running.
void pngErrorHook(png_structp png, png_const_charp text) {
  printOut("PNGError: %s\n", text);
  png_longjmp(png, 1);
}

// Returning from a warning lets libpng carry on, so a picture with warnings only is still decoded.
void pngWarningHook(png_structp, png_const_charp text) { printOut("PNGWarn: %s\n", text); }

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  PngSource *source = static_cast<PngSource *>(png_get_io_ptr(png));
  // png_error does not come back, so the copy below runs only when all n bytes are there. A
  // cut-off file therefore ends as a decoding error.
  if (n > source->left) png_error(png, "Read Error: Buffer Underflow");
  memcpy(out, source->next, n);
  source->next += n;
  source->left -= n;
}

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  PngSink *sink = static_cast<PngSink *>(png_get_io_ptr(png));
  size_t room = sink->capacity - sink->used;
  // The first test keeps room - 10 from wrapping round, as both are unsigned. With 1032 bytes
  // free, a write of 1021 passes and one of 1022 is refused.
  if (room <= 10 || n >= room - 10) png_error(png, "Write Error: Buffer Overflow");
  memcpy(sink->buffer + sink->used, data, n);
  sink->used += n;
}

// The sink is memory, so there is nothing to flush. The hook still has to be given: without one,
// libpng falls back to its own flush, which takes the io pointer for a stdio FILE.
void pngFlush(png_structp) {}

// Decoded rows stay owned by libpng until the structures are destroyed.
struct DecodedPng {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every return of decodePng, also when only the first of the two structures could be
  // created. The rows from png_get_rows are gone after it.
  ~DecodedPng() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// Reads the whole PNG; 0 when libpng could read it. Kept apart from any object with a destructor
// because libpng's errors return here through longjmp.
int readWholePng(png_structp png, png_infop info, PngSource *source) {
  // setjmp gives 0 on the direct call and nonzero when pngErrorHook jumps back. It has to come
  // before the libpng calls below, since any of them may raise an error.
  if (setjmp(png_jmpbuf(png))) return 9;
  png_set_read_fn(png, source, pngRead);
  // The header is checked before any row is allocated, and no chunk gets more memory than a
  // picture of ours needs: libpng would allocate what a damaged or hostile file declares, and
  // by default it only warns about a chunk above its limit and reads it all the same.
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_set_chunk_malloc_max(png, kPngChunkMax);
  png_set_benign_errors(png, 0);
  // The identity transform converts nothing: the rows keep the colour type and bit depth of the
  // file, which is why decodePng checks both before it reads pixels.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return 0;
}

// Expects tightly packed rows of R, G, B, A bytes, top row first. Gives 0, or 11 after any libpng
// error; the caller destroys the structures in both cases.
int writeWholePng(png_structp png, png_infop info, PngSink *sink, const uint8_t *rgba, int width,
                  int height) {
  if (setjmp(png_jmpbuf(png))) return 11;
  png_set_write_fn(png, sink, pngWrite, pngFlush);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Level 1 is the fastest compression, at the price of larger output.
  png_set_compression_level(png, 1);
  static png_color palette[256];  // all zero
  // In an RGBA picture a palette is only a suggestion for displays with few colours, so the zero
  // entries do not alter the pixels. They do take 256 * 3 bytes of the output.
  png_set_PLTE(png, info, palette, 256);
  png_color_8 bits = {};
  bits.red = bits.green = bits.blue = bits.alpha = 8;
  png_set_sBIT(png, info, &bits);
  png_write_info(png, info);
  for (int y = 0; y < height; y++)
    png_write_row(png, const_cast<png_bytep>(rgba + (size_t)y * (size_t)width * 4));
  png_write_end(png, info);
  return 0;
}

}  // namespace

// Decodes in two stages: libpng reads the whole picture into its own rows, then these are
// converted into this image. A broken or unsupported file is turned down before the first pixel is
// touched, so the former picture survives it.
int Image::decodePng(const uint8_t *bytes, size_t count) {
  DecodedPng decoded;
  decoded.png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHook, pngWarningHook);
  if (!decoded.png) {
    imageError("cannot create PNG reader");
    return 9;
  }
  decoded.info = png_create_info_struct(decoded.png);
  if (!decoded.info) {
    imageError("cannot create PNG reader");
    return 9;
  }
  // A null pointer counts as zero bytes, so the first read raises the libpng error instead of
  // copying from null.
  PngSource source = {bytes, bytes ? count : 0};
  if (readWholePng(decoded.png, decoded.info, &source) != 0) return 9;

  png_structp png = decoded.png;
  png_infop info = decoded.info;
  int w = (int)png_get_image_width(png, info);
  int h = (int)png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  int channels = png_get_channels(png, info);
  // Palette, grey and 16-bit images would be misread as RGB bytes.
  if (png_get_bit_depth(png, info) != 8 ||
      !((colorType == PNG_COLOR_TYPE_RGB && channels == 3) ||
        (colorType == PNG_COLOR_TYPE_RGB_ALPHA && channels == 4))) {
    imageError("only 8-bit RGB and RGBA PNG images are supported");
    return 9;
  }
  png_bytepp rows = png_get_rows(png, info);
  if (!rows) return 9;
  // An image of the same size keeps its buffer, so pixel pointers taken earlier remain valid; any
  // other size goes through allocate.
  if (w != width || h != height || !pixels) {
    if (allocate(w, h) != 0) return 9;
  }
  for (int y = 0; y < h; y++) {
    const uint8_t *p = rows[y];
    for (int x = 0; x < w; x++, p += channels) {
      uint32_t r = p[0], g = p[1], b = p[2], a = channels == 4 ? p[3] : 255;
      if (useDib) {
        // Alpha blending wants premultiplied colour: a transparent pixel is 0 in every byte,
        // the rest is made opaque over white.
        setPixel(x, y, a == 0 ? 0 : compositeOver(packPixel(a, r, g, b), 0x00FFFFFF));
      } else {
        // Red goes into the low byte, so on a little-endian machine the bytes lie in memory as R,
        // G, B, A, the order in which encodePng copies them out again. Alpha is kept unchanged
        // here.
        pixels[(size_t)y * (size_t)w + (size_t)x] = r | g << 8 | b << 16 | a << 24;
      }
    }
  }
  return 0;
}

int Image::loadPngFile(const char *name) {
  int64_t size = 0;
  char *data = loadFileWithSize(name, &size);
  if (!data) return 9;
  int rc = decodePng(reinterpret_cast<const uint8_t *>(data), (size_t)size);
  // decodePng has copied the pixels by now, or failed; either way the encoded bytes are no longer
  // needed.
  free(data);
  return rc;
}

// Gives a malloc'ed buffer that the caller frees, or null for an empty image or any failure. The
// output is built entirely in memory, which lets savePng open its file only after the encoding has
// worked.
uint8_t *Image::encodePng(size_t *outSize) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  size_t count = (size_t)width * (size_t)height;
  // Twice the 4 raw bytes a pixel, plus 1000 for the fixed parts, of which the palette chunk alone
  // takes 780. A picture of 10 x 10 gets 1800 bytes.
  size_t capacity = count * 8 + 1000;
  uint8_t *rgba = static_cast<uint8_t *>(malloc(capacity));
  uint8_t *out = static_cast<uint8_t *>(malloc(capacity));
  if (!rgba || !out) {
    free(rgba);
    free(out);
    imageError("out of memory");
    return nullptr;
  }
  memset(out, 0, count * 8);
  if (useDib) {
    uint8_t *p = rgba;
    // getPixel turns the bottom-up rows of the DIB round, and the shifts take its 0xAARRGGBB
    // values apart into the byte order of PNG.
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++, p += 4) {
        uint32_t v = getPixel(x, y);
        p[0] = (uint8_t)(v >> 16);
        p[1] = (uint8_t)(v >> 8);
        p[2] = (uint8_t)v;
        p[3] = (uint8_t)(v >> 24);
      }
    }
  } else {
    memcpy(rgba, pixels, count * 4);
  }
  PngSink sink = {out, 0, capacity};
  int rc = 9;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHook, pngWarningHook);
  if (png) {
    png_infop info = png_create_info_struct(png);
    // The codes 9, 10 and 11 stand for no writer, no info structure and a libpng error; all of
    // them end in null below.
    rc = info ? writeWholePng(png, info, &sink, rgba, width, height) : 10;
    png_destroy_write_struct(&png, info ? &info : nullptr);
  }
  free(rgba);
  if (rc != 0) {
    free(out);
    return nullptr;
  }
  // The buffer is larger than the PNG in it: only the first sink.used bytes count.
  if (outSize) *outSize = sink.used;
  return out;
}

// Gives 0, or 9 when nothing could be encoded, 10 when the file could not be opened and 11 when
// not all bytes were written.
int Image::savePng(const char *name) {
  size_t size = 0;
  uint8_t *data = encodePng(&size);
  if (!data) return 9;
  char text[300];
  FILE *f = fsOpen(name, "wb");
  if (!f) {
    snprintf(text, sizeof text, "cannot write: %s", name);
    imageError(text);
    free(data);
    return 10;
  }
  size_t written = fwrite(data, 1, size, f);
  // The result of fclose counts too: stdio may still hold buffered bytes, and a full disk can show
  // up only when they are written at closing.
  int closed = fclose(f);
  free(data);
  if (written != size || closed != 0) {
    snprintf(text, sizeof text, "cannot full write: %s (disk full?)", name);
    imageError(text);
    return 11;
  }
  return 0;
}

// ---- software drawing

void Image::drawScaled(Image &source, const ImageRect &d, const ImageRect &s) {
  // Two DIB images are tried with blendFrom first; a nonzero result falls through to the software
  // loop, as does every other pairing.
  if (useDib && source.useDib && blendFrom(source, d, s) == 0) return;
  if (d.width <= 0 || d.height <= 0 || s.width <= 0 || s.height <= 0) return;
  // The right and lower neighbours are held inside the source rectangle, so a picture cut from a
  // sheet does not pick up colour from the one next to it.
  int lastX = s.x + s.width - 1, lastY = s.y + s.height - 1;
  for (int i = 0; i < d.height; i++) {
    // Maps the target row back to a source position. Stretching 2 rows to 4 gives 0, 0.5, 1 and
    // 1.5: row 1 mixes source rows 0 and 1 half and half, and row 3 uses source row 1 twice
    // because of the limit.
    double fy = s.y + (double)i * s.height / d.height;
    int y0 = (int)fy;
    int y1 = y0 + 1 > lastY ? lastY : y0 + 1;
    double ty = fy - y0;
    for (int j = 0; j < d.width; j++) {
      double fx = s.x + (double)j * s.width / d.width;
      int x0 = (int)fx;
      int x1 = x0 + 1 > lastX ? lastX : x0 + 1;
      double tx = fx - x0;
      // The first pixel without a valid source or target position ends this row; the following
      // rows are still tried.
      if (x0 < 0 || y0 < 0 || source.pixelIndex(x0, y0) < 0 || source.pixelIndex(x1, y1) < 0 ||
          d.x + j < 0 || d.y + i < 0 || pixelIndex(d.x + j, d.y + i) < 0)
        break;
      uint32_t p00 = source.getPixel(x0, y0), p10 = source.getPixel(x1, y0);
      uint32_t p01 = source.getPixel(x0, y1), p11 = source.getPixel(x1, y1);
      uint32_t value = 0;
      // All four bytes are interpolated, alpha included, and the result replaces the target pixel.
      // Nothing is blended with what was there before.
      for (int shift = 0; shift <= 24; shift += 8) {
        double top = ((p00 >> shift) & 255) * (1 - tx) + ((p10 >> shift) & 255) * tx;
        double bottom = ((p01 >> shift) & 255) * (1 - tx) + ((p11 >> shift) & 255) * tx;
        // The 0.5 rounds to the nearest value: halfway between 100 and 101 gives 101. It also
        // lifts a full 255 to 255.5, hence the limit on the next line.
        double c = top * (1 - ty) + bottom * ty + 0.5;
        value |= (uint32_t)(c > 255 ? 255 : c) << shift;
      }
      setPixel(d.x + j, d.y + i, value);
    }
  }
}

void Image::drawScaledAll(Image &source) {
  // The two directions scale independently, so the picture takes on the proportions of this image.
  drawScaled(source, {0, 0, width, height}, {0, 0, source.width, source.height});
}

int Image::drawRect(int x, int y, int w, int h, uint32_t colour, int fill) {
  if (useDib) return drawRectDib(x, y, w, h, colour, fill);
  if (!pixels) return 9;
  if (x == 0 && y == 0 && w > 400 && h > 250 && fill) imageLog("!# big DrawRect call, screen blanked");
  // Any alpha in colour is overwritten: the rectangle is always opaque.
  uint32_t value = colour | 0xFF000000u;
  int left = x < 0 ? 0 : x;
  // Columns are clipped once for all rows. With x = -3, w = 10 and a width of 100, a full row runs
  // from 0 up to but not including 7.
  int right = x + w > width ? width : x + w;  // exclusive
  for (int r = 0; r < h; r++) {
    int row = y + r;
    if (row < 0) continue;
    if (row >= height) break;
    uint32_t *line = pixels + (size_t)row * (size_t)width;
    if (fill || r == 0 || r == h - 1) {
      for (int c = left; c < right; c++) line[c] = value;
    } else {
      // Each side of an outline is tested separately, so a side that lies outside the image is
      // left out and not moved to the image's edge.
      if (x >= 0 && x < width) line[x] = value;
      if (x + w - 1 >= 0 && x + w - 1 < width) line[x + w - 1] = value;
    }
  }
  return 0;
}

// Draws one glyph for each byte of text, on one line; x and y are the top left corner of the
// first. Every dot is a small block, and the gaps between dots keep the old pixels.
void Image::drawDotText(int x, int y, const char *text, uint32_t colour, int sx, int sy) {
  if (!pixels || !text || sx <= 0 || sy <= 0) return;
  // Five dot columns, an empty one and one more pixel: with sx = 2 each character advances 13
  // pixels and its dots cover at most 10.
  int cell = sx * 6 + 1;
  // Dots with a pitch above 2 are drawn one pixel smaller, which leaves a gap between them: pitch
  // 3 gives dots of 2 pixels, while pitch 2 gives dots that touch.
  int dotW = sx > 2 ? sx - 1 : sx, dotH = sy > 2 ? sy - 1 : sy;
  uint32_t value = colour | 0xFF000000u;
  for (int index = 0; text[index]; index++) {
    // The cast keeps codes above 127 from becoming negative, so the umlauts reach their entries in
    // the font.
    const char *glyph = dotFontGlyph((unsigned char)text[index]);
    for (int row = 0; row < 7; row++) {
      for (int col = 0; col < 5; col++) {
        if (glyph[row * 5 + col] == ' ') continue;
        int px = x + cell * index + sx * col, py = y + sy * row;
        for (int dy = 0; dy < dotH; dy++) {
          for (int dx = 0; dx < dotW; dx++) {
            int qx = px + dx, qy = py + dy;
            // The clipping is needed because pixelIndex tests only the combined index: in
            // malloc'ed pixels of width 10, the point (10, 0) would be index 10, the first pixel
            // of the next row.
            if (qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
            setPixel(qx, qy, value);
          }
        }
      }
    }
  }
}

// ---- the dot font: 7 rows of 5 bits, the high bit the left column

namespace {

struct DotGlyph {
  unsigned char code;
  uint8_t rows[7];
};

// The order of the entries does not matter, as DotFontTable sorts them in by code. A code without
// an entry is drawn as a blank but still advances the text.
const DotGlyph dotGlyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'"', {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'&', {0x08, 0x14, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'\'', {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'@', {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}},
    {'\\', {0x10, 0x10, 0x08, 0x04, 0x02, 0x01, 0x01}},
    {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'|', {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {196, {0x11, 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11}},  // A with umlaut
    {214, {0x11, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // O with umlaut
    {220, {0x11, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // U with umlaut
    {223, {0x0C, 0x12, 0x12, 0x14, 0x12, 0x11, 0x16}},  // sharp s
    {228, {0x0A, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},  // a with umlaut
    {246, {0x0A, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},  // o with umlaut
    {252, {0x0A, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},  // u with umlaut
};

// The glyphs unpacked into one string for each byte value: 35 characters, row after row, '.' for a
// dot and ' ' for none, and a closing zero.
struct DotFontTable {
  char patterns[256][36];
  DotFontTable() {
    for (auto &p : patterns) {
      memset(p, ' ', 35);
      p[35] = 0;
    }
    // The mask starts at 0x10 for the left column and moves right: a row byte of 0x11 sets columns
    // 0 and 4.
    for (const DotGlyph &g : dotGlyphs)
      for (int row = 0; row < 7; row++)
        for (int col = 0; col < 5; col++)
          if (g.rows[row] & (0x10 >> col)) patterns[g.code][row * 5 + col] = '.';
  }
};

}  // namespace

const char *dotFontGlyph(unsigned char c) {
  // Built on the first call and kept until the program ends, so the returned pointers stay valid
  // and must not be freed.
  static const DotFontTable table;
  return table.patterns[c];
}

// ---- messages

void imageError(const char *text) {
  printOut("error: %.200s\n", text ? text : "");
}

void imageLog(const char *format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 1023 characters and still end with a zero.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Line breaks inside the text are replaced so that one message stays one line of output: CR LF
  // becomes '_ with the quote first.
  for (char *p = text; *p; p++) {
    if (*p == '\n') *p = '_';
    if (*p == '\r') *p = '\'';
  }
  printOut("%s\n", text);
}
