/*
 * Checks the Image class from PNG bytes to pixels and back, together with its pixel access, its
 * drawing and the dot font. The input mostly comes from writePng, and withChunkAtEnd splices a
 * further chunk into such a file. Several tests run on a DIB image, Image(true), and on a heap
 * image, Image(false), because the two store a picture differently: a DIB has its rows bottom-up
 * and blue in the low byte, a heap image has them top-down and red in the low byte.
 */
#include "render/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_file.h"

namespace {

// A PNG of any colour type and depth, written directly with libpng, so that the decoder is
// checked against data it did not produce itself. Samples are given per channel, 8 or 16 bits.
std::vector<uint8_t> writePng(int width, int height, int colorType, int depth,
                              const std::vector<uint16_t> &samples) {
  // Depth must be 8 or 16, and samples must hold width * height * channels values, row by row from
  // the top; nothing here checks the count.
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point instead of returning, so both structs
  // are released here and the caller gets an empty vector.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto *v = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A palette image needs its PLTE chunk, and png_write_info writes it, so it has to be set before
  // that call. With two entries the samples can be 0 or 1.
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    png_set_PLTE(png, info, palette, 2);
  }
  png_write_info(png, info);
  int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                 : colorType == PNG_COLOR_TYPE_RGB      ? 3
                 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                          : 1;
  int bytes = depth / 8;
  std::vector<uint8_t> row((size_t)width * channels * bytes);
  for (int y = 0; y < height; y++) {
    for (int i = 0; i < width * channels; i++) {
      uint16_t s = samples[(size_t)y * width * channels + i];
      if (bytes == 2) {
        // PNG stores 16-bit samples with the high byte first: 1000 is 0x03E8 and becomes 0x03,
        // 0xE8.
        row[i * 2] = (uint8_t)(s >> 8);
        row[i * 2 + 1] = (uint8_t)s;
      } else {
        row[i] = (uint8_t)s;
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// One row of three RGBA pixels: half transparent, opaque and fully transparent.
const std::vector<uint16_t> threePixels = {10, 20, 30, 128, 10, 20, 30, 255, 10, 20, 30, 0};

// Builds a pixel in the DIB layout: argb(255, 10, 20, 30) is 0xFF0A141E. A part above 255 would
// spill into the one above it.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

TEST(ImageDecode, DibImagesHoldOpaqueColourOverWhiteAndZeroForTransparentPixels) {
  std::vector<uint8_t> png = writePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, threePixels);
  Image image(true);
  ASSERT_EQ(image.decodePng(png.data(), png.size()), 0);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 1);
  // Half transparent over white: (10 * 128 + 255 * 127) / 256 is 131.5, cut to 131. Division by
  // 255 would give 132.
  EXPECT_EQ(image.getPixel(0, 0), argb(255, 131, 136, 141));
  EXPECT_EQ(image.getPixel(1, 0), argb(255, 10, 20, 30));
  EXPECT_EQ(image.getPixel(2, 0), 0u);
}

// A heap image is not blended: the first pixel keeps alpha 128 and the transparent one keeps its
// colour. Comparing bytes instead of 32-bit words checks the order in memory.
TEST(ImageDecode, HeapImagesKeepTheBytesOfThePng) {
  std::vector<uint8_t> png = writePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, threePixels);
  Image image(false);
  ASSERT_EQ(image.decodePng(png.data(), png.size()), 0);
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(image.pixels);
  std::vector<uint8_t> got(bytes, bytes + 12);
  std::vector<uint8_t> want = {10, 20, 30, 128, 10, 20, 30, 255, 10, 20, 30, 0};
  EXPECT_EQ(got, want);
}

TEST(ImageDecode, DibRowsAreStoredBottomUpAndRgbIsOpaque) {
  // Two rows of RGB: the top row red, the bottom row blue.
  std::vector<uint8_t> png = writePng(2, 2, PNG_COLOR_TYPE_RGB, 8,
                                      {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255});
  Image dib(true), heap(false);
  ASSERT_EQ(dib.decodePng(png.data(), png.size()), 0);
  ASSERT_EQ(heap.decodePng(png.data(), png.size()), 0);
  EXPECT_EQ(dib.getPixel(0, 0), 0xFFFF0000u);
  // The same number means two colours here: 0xFF0000FF is blue from the bottom row in the DIB, but
  // red from the top row in the heap image.
  EXPECT_EQ(dib.pixels[0], 0xFF0000FFu) << "the bottom row comes first in a DIB";
  EXPECT_EQ(heap.pixels[0], 0xFF0000FFu) << "R in the low byte";
  EXPECT_EQ(heap.getPixel(1, 1), 0xFFFF0000u) << "blue in bits 16-23";
}

TEST(ImageDecode, SameSizeKeepsThePixelMemory) {
  std::vector<uint8_t> png = writePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, threePixels);
  for (bool dib : {true, false}) {
    Image image(dib);
    ASSERT_EQ(image.decodePng(png.data(), png.size()), 0);
    uint32_t *first = image.pixels;
    // The marker tells a real second decode from one that returns early because the size matches.
    image.setPixel(1, 0, 0x12345678);
    ASSERT_EQ(image.decodePng(png.data(), png.size()), 0);
    EXPECT_EQ(image.pixels, first) << dib;
    EXPECT_NE(image.getPixel(1, 0), 0x12345678u) << "decoded again";
  }
}

// A failed decode must leave the image as it was: the buffer address, the size and a marked pixel
// are compared after each input. The grey, palette and 16-bit inputs are well-formed but
// unsupported, and give the same 9 as damaged data.
TEST(ImageDecode, UnreadableAndUnsupportedPngsFailAndLeaveTheImage) {
  std::vector<uint8_t> good = writePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, threePixels);
  struct Case {
    const char *what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"not a PNG", std::vector<uint8_t>(60, 'x')},
      {"empty", {}},
      {"palette", writePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1})},
      {"grey", writePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200})},
      {"grey with alpha", writePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 9})},
      {"16-bit RGB", writePng(1, 1, PNG_COLOR_TYPE_RGB, 16, {1000, 2000, 3000})},
      {"16-bit RGBA", writePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {1, 2, 3, 65535})},
  };
  for (const Case &c : cases) {
    for (bool dib : {true, false}) {
      Image image(dib);
      ASSERT_EQ(image.allocate(5, 4), 0);
      image.setPixel(2, 3, 0xCAFEBABE);
      uint32_t *before = image.pixels;
      EXPECT_EQ(image.decodePng(c.data.data(), c.data.size()), 9) << c.what;
      EXPECT_EQ(image.pixels, before) << c.what;
      EXPECT_EQ(image.width, 5) << c.what;
      EXPECT_EQ(image.height, 4) << c.what;
      EXPECT_EQ(image.getPixel(2, 3), 0xCAFEBABEu) << c.what;
    }
  }
}

// The PNG with a chunk put in front of its IEND chunk (the last 12 bytes), behind the image data.
std::vector<uint8_t> withChunkAtEnd(std::vector<uint8_t> png, const char *type, const std::string &data) {
  // A PNG chunk is a big-endian length, four type letters, the data and a CRC. The length counts
  // the data alone: 1001 bytes give 00 00 03 E9.
  std::vector<uint8_t> chunk;
  uint32_t n = (uint32_t)data.size();
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back((uint8_t)(n >> shift));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the skip of 4 bytes. With a wrong CRC
  // the chunk could be refused for that reason, and the size limit would go untested.
  uint32_t crc = (uint32_t)crc32(0, chunk.data() + 4, (uInt)(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back((uint8_t)(crc >> shift));
  png.insert(png.end() - 12, chunk.begin(), chunk.end());
  return png;
}

// What a PNG declares is checked before memory is taken for it: a side above 5000 pixels (as for
// JPEG) and a chunk above 1 MB are refused, whatever the data behind them.
TEST(ImageDecode, APngBeyondTheLimitsIsRefused) {
  // The refused pictures are one pixel over the limit on one side and a single pixel on the other,
  // so it is the side that counts and not the area.
  std::vector<uint8_t> wide = writePng(5001, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<uint16_t>(5001 * 3, 7));
  std::vector<uint8_t> high = writePng(1, 5001, PNG_COLOR_TYPE_RGB, 8, std::vector<uint16_t>(5001 * 3, 7));
  std::vector<uint8_t> edge = writePng(5000, 2, PNG_COLOR_TYPE_RGB, 8, std::vector<uint16_t>(5000 * 6, 7));
  std::vector<uint8_t> small = writePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, threePixels);
  struct Case {
    const char *what;
    std::vector<uint8_t> data;
    int result;
  } cases[] = {
      {"5001 wide", wide, 9},
      {"5001 high", high, 9},
      {"5000 wide", edge, 0},
      {"a text chunk of 2 MB behind the image", withChunkAtEnd(small, "tEXt", "k" + std::string(2 << 20, 'x')), 9},
      {"a text chunk of 1000 bytes", withChunkAtEnd(small, "tEXt", "k" + std::string(1000, 'x')), 0},
  };
  for (const Case &c : cases) {
    Image image(false);
    ASSERT_EQ(image.allocate(2, 2), 0);
    EXPECT_EQ(image.decodePng(c.data.data(), c.data.size()), c.result) << c.what;
    // A refused PNG leaves the width of 2 from allocate. Of the accepted ones, edge is 5000 wide
    // and the other is built from the 3-pixel PNG.
    EXPECT_EQ(image.width, c.result ? 2 : (c.data == edge ? 5000 : 3)) << c.what;
  }
}

// The pattern varies alpha as well: (0, 0) is 0 and (0, 1) is 11 * 0x01030507 = 0x0B21374D. All 32
// bits must come back, so neither direction may blend a heap image.
TEST(ImageEncode, HeapImageSurvivesEncodingAndDecoding) {
  Image source(false);
  ASSERT_EQ(source.allocate(7, 5), 0);
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 7; x++) source.setPixel(x, y, (uint32_t)(x * 37 + y * 11) * 0x01030507u);
  size_t size = 0;
  uint8_t *png = source.encodePng(&size);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(memcmp(png, "\x89PNG", 4), 0);
  Image back(false);
  ASSERT_EQ(back.decodePng(png, size), 0);
  // The caller owns the buffer from encodePng and releases it with free. The pixels are compared
  // after that, so the decoded image must not depend on it.
  free(png);
  ASSERT_EQ(back.width, 7);
  ASSERT_EQ(back.height, 5);
  EXPECT_EQ(memcmp(back.pixels, source.pixels, 7 * 5 * 4), 0);
}

// In memory the DIB has (0, 1) first and blue before red, and the encoder has to undo both.
// Decoding into a heap image shows the plain order of the file.
TEST(ImageEncode, DibImageEncodesUprightRgba) {
  Image dib(true);
  ASSERT_EQ(dib.allocate(1, 2), 0);
  dib.setPixel(0, 0, argb(255, 1, 2, 3));
  dib.setPixel(0, 1, argb(255, 4, 5, 6));
  size_t size = 0;
  uint8_t *png = dib.encodePng(&size);
  ASSERT_NE(png, nullptr);
  Image heap(false);
  ASSERT_EQ(heap.decodePng(png, size), 0);
  free(png);
  const uint8_t *b = reinterpret_cast<const uint8_t *>(heap.pixels);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(ImageFiles, SaveAndLoadThroughFiles) {
  Image source(false);
  ASSERT_EQ(source.allocate(4, 3), 0);
  source.drawRect(0, 0, 4, 3, 0x00336699, 1);
  std::string path = testsupport::uniqueTempPath("saved.png");
  ASSERT_EQ(source.savePng(path.c_str()), 0);
  Image loaded(false);
  EXPECT_EQ(loaded.loadPngFile(path.c_str()), 0);
  EXPECT_EQ(loaded.getPixel(3, 2), 0xFF336699u);
  remove(path.c_str());

  std::string missingFolder = testsupport::uniqueTempPath("no-such-folder") + "/x.png";
  // A missing folder gives 10 when writing and 9 when reading.
  EXPECT_EQ(source.savePng(missingFolder.c_str()), 10);
  EXPECT_EQ(loaded.loadPngFile(missingFolder.c_str()), 9);
  Image empty(false);
  EXPECT_EQ(empty.savePng(path.c_str()), 9) << "nothing to encode";
}

// In a 4 x 1 image, index 4 lies directly behind the last pixel and -1 directly before the first.
// Writes there are dropped and reads give 0; the two end pixels are read afterwards to show that
// no write landed on them.
TEST(ImagePixels, IndexOutsideTheImageIsIgnored) {
  for (bool dib : {true, false}) {
    Image image(dib);
    ASSERT_EQ(image.allocate(4, 1), 0);
    image.setPixel(3, 0, 0x11223344);
    image.setPixel(4, 0, 0x55667788);
    image.setPixel(-1, 0, 0x55667788);
    EXPECT_EQ(image.getPixel(4, 0), 0u) << dib;
    EXPECT_EQ(image.getPixel(3, 0), 0x11223344u) << dib;
    EXPECT_EQ(image.getPixel(0, 0), dib ? 0u : 0xFFFFFFFFu) << "a heap image starts white";
  }
  Image none(false);
  EXPECT_EQ(none.getPixel(0, 0), 0u);
}

// Alpha 255 returns the source exactly, but alpha 0 over white gives 254, since 255 * 255 / 256 is
// just above 254 and is cut. Decoding into a DIB therefore cannot rely on this blend for
// transparent pixels, which it stores as 0.
TEST(ImagePixels, CompositeOverWeightsTheSourceByItsAlpha) {
  EXPECT_EQ(compositeOver(argb(255, 1, 2, 3), 0x00FFFFFF), argb(255, 1, 2, 3));
  EXPECT_EQ(compositeOver(argb(128, 10, 20, 30), 0x00FFFFFF), argb(255, 131, 136, 141));
  EXPECT_EQ(compositeOver(argb(0, 10, 20, 30), 0x00FFFFFF), argb(255, 254, 254, 254));
  EXPECT_EQ(compositeOver(argb(64, 200, 0, 0), 0x00000000), argb(255, 50, 0, 0));
}

TEST(ImageDrawing, DrawNeedsADibImage) {
  Image heap(false);
  ASSERT_EQ(heap.allocate(2, 2), 0);
  EXPECT_EQ(heap.draw(nullptr, 0, 0, 2, 2, 0, 0, -1, -1, 0), 9);
}

// The arguments are x, y, width, height, colour and a fill flag. From (1, 1) with 4 x 3 the
// outline covers columns 1 to 4 and rows 1 to 3; without the flag the two pixels inside stay
// black.
TEST(ImageDrawing, RectOutlineAndFillOnAHeapImage) {
  Image image(false);
  ASSERT_EQ(image.allocate(6, 5), 0);
  image.drawRect(0, 0, 6, 5, 0, 1);  // black
  EXPECT_EQ(image.drawRect(1, 1, 4, 3, 0x0000FF, 0), 0);
  const uint32_t R = 0xFF0000FF, K = 0xFF000000;
  std::vector<uint32_t> want = {K, K, K, K, K, K,  //
                                K, R, R, R, R, K,  //
                                K, R, K, K, R, K,  //
                                K, R, R, R, R, K,  //
                                K, K, K, K, K, K};
  EXPECT_EQ(std::vector<uint32_t>(image.pixels, image.pixels + 30), want);
  // Rows and columns outside the image are skipped.
  EXPECT_EQ(image.drawRect(4, 3, 10, 10, 0x00FF00, 1), 0);
  // The rectangle would reach column 13 and row 12. Columns 4 and 5 of rows 3 and 4 remain, so (3,
  // 4), just left of it, stays black.
  EXPECT_EQ(image.getPixel(5, 4), 0xFF00FF00u);
  EXPECT_EQ(image.getPixel(3, 4), K);
}

// Two source pixels over four columns make a step of 0.5. Column 1 lies halfway between 0 and 0xC8
// (200) and gets 100, which is 0x64.
TEST(ImageDrawing, ScaledCopyInterpolatesBetweenSourcePixels) {
  Image source(false), target(false);
  ASSERT_EQ(source.allocate(2, 1), 0);
  source.setPixel(0, 0, 0xFF000000);
  source.setPixel(1, 0, 0xFF0000C8);
  ASSERT_EQ(target.allocate(4, 2), 0);
  target.drawScaledAll(source);
  // Source x for the four columns: 0, 0.5, 1, 1.5 (the neighbour clamped at the last column).
  std::vector<uint32_t> row(target.pixels, target.pixels + 4);
  EXPECT_EQ(row, (std::vector<uint32_t>{0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF0000C8}));
  EXPECT_EQ(target.getPixel(1, 1), 0xFF000064u);
}

// A glyph is a string of 35 characters, 5 columns by 7 rows, with blanks where no dot is set. A
// character missing from the font gives 35 blanks instead of null.
TEST(ImageDrawing, DotTextDrawsEachGlyphInItsCell) {
  EXPECT_EQ(std::string(dotFontGlyph('~')), std::string(35, ' ')) << "not in the font";
  EXPECT_EQ(strlen(dotFontGlyph('A')), 35u);
  for (int c : std::vector<int>{'#', '&', '>', '@', ']', '_', 'a', 'z', '|', 196, 214, 220, 223, 228, 246, 252})
    EXPECT_NE(std::string(dotFontGlyph((unsigned char)c)), std::string(35, ' ')) << c;
  EXPECT_EQ(std::string(dotFontGlyph('I'), 5), " ... ");

  Image image(false);
  ASSERT_EQ(image.allocate(40, 24), 0);
  image.drawDotText(0, 0, "II", 0, 3, 3);
  // Scale 3: dots of 2 x 2 with a one-pixel gap; the second character starts at 3 * 6 + 1.
  EXPECT_EQ(image.getPixel(3, 0), 0xFF000000u);
  EXPECT_EQ(image.getPixel(4, 1), 0xFF000000u);
  EXPECT_EQ(image.getPixel(5, 0), 0xFFFFFFFFu) << "gap between dots";
  EXPECT_EQ(image.getPixel(2, 0), 0xFFFFFFFFu) << "column 0 of I is blank";
  EXPECT_EQ(image.getPixel(19 + 3, 0), 0xFF000000u);
  image.drawDotText(38, 20, "I", 0, 3, 3);  // cut at the edges, no fault
}

}  // namespace
