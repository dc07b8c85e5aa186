/*
 * Feeds JPEGs made in memory, and some broken input, to loadJpegMemory and loadJpegFile. Both
 * return a buffer of three bytes per pixel, which the caller releases with free, and set width and
 * height through pointers; input they cannot use gives null. As JPEG is lossy, colours are
 * compared with a margin.
 */
#include "render/jpeg_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/jpeg_test_support.h"
#include "support/temp_file.h"

namespace {

using testsupport::encodeJpeg;
using testsupport::flatJpeg;

// The length is passed along because a JPEG contains zero bytes, at which a plain C string would
// end.
std::string asText(const std::vector<uint8_t> &bytes) {
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

TEST(JpegLoader, MemoryAndFileGiveTopDownRgbRows) {
  // Top half red, bottom half blue: the first row of the buffer is red.
  std::vector<uint8_t> jpeg = encodeJpeg(16, 16, 3, [](int, int y, uint8_t *p) {
    p[0] = y < 8 ? 250 : 0;
    p[1] = 0;
    p[2] = y < 8 ? 0 : 250;
  });
  testsupport::TempFile file("pic.jpg", asText(jpeg));
  int w = 0, h = 0;
  uint8_t *fromMemory = loadJpegMemory(jpeg.data(), jpeg.size(), &w, &h);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_GT(fromMemory[0], 200);
  EXPECT_LT(fromMemory[2], 50);
  // Start of the last row: 15 rows of 16 pixels at 3 bytes, offset 720.
  const uint8_t *last = fromMemory + 15 * 16 * 3;
  EXPECT_LT(last[0], 50);
  EXPECT_GT(last[2], 200);
  int fw = 0, fh = 0;
  uint8_t *fromFile = loadJpegFile(file.path(), &fw, &fh);
  ASSERT_NE(fromFile, nullptr);
  // The size is asserted first, so that the comparison below stays inside both buffers.
  ASSERT_EQ(fw * fh, 256);
  EXPECT_EQ(memcmp(fromFile, fromMemory, 16 * 16 * 3), 0);
  free(fromMemory);
  free(fromFile);
}

// One grey component and quality 30 keep the largest JPEG small, though it still decodes to 5000 *
// 5000 * 3 = 75,000,000 bytes. The last pixel is checked to show that the whole picture was
// filled.
TEST(JpegLoader, SidesUpTo5000PixelsLoad) {
  struct Case {
    int width, height;
    bool loads;
  } cases[] = {{5000, 5000, true}, {5001, 1, false}, {1, 5001, false}, {1, 1, true}};
  for (const Case &c : cases) {
    std::vector<uint8_t> jpeg =
        encodeJpeg(c.width, c.height, 1, [](int, int, uint8_t *p) { *p = 128; }, 30);
    int w = -1, h = -1;
    uint8_t *pixels = loadJpegMemory(jpeg.data(), jpeg.size(), &w, &h);
    EXPECT_EQ(pixels != nullptr, c.loads) << c.width << " x " << c.height;
    if (pixels) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
      EXPECT_NEAR(pixels[(size_t)(w * h - 1) * 3], 128, 2);
    }
    free(pixels);
  }
}

TEST(JpegLoader, GreyscaleGivesThreeEqualBytes) {
  // The largest sample is 7 * 30 + 7 = 217, so none wraps in its byte.
  std::vector<uint8_t> jpeg =
      encodeJpeg(8, 8, 1, [](int x, int y, uint8_t *p) { *p = (uint8_t)(x * 30 + y); });
  int w = 0, h = 0;
  uint8_t *pixels = loadJpegMemory(jpeg.data(), jpeg.size(), &w, &h);
  ASSERT_NE(pixels, nullptr);
  for (int i = 0; i < w * h; i++) {
    EXPECT_EQ(pixels[i * 3], pixels[i * 3 + 1]) << i;
    EXPECT_EQ(pixels[i * 3], pixels[i * 3 + 2]) << i;
  }
  free(pixels);
}

TEST(JpegLoader, NotAJpegGivesNullAndLeavesTheFileClosed) {
  std::string path = testsupport::uniqueTempPath("fake.jpg");
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("\x89PNG\r\n this is no picture at all", f);
  // The test closes its own handle first, so that the remove below can only trip over one left
  // open by the loader.
  fclose(f);
  int w = 0, h = 0;
  EXPECT_EQ(loadJpegFile(path.c_str(), &w, &h), nullptr);
  // Windows refuses to delete a file that is still open.
  EXPECT_EQ(remove(path.c_str()), 0);
  EXPECT_EQ(loadJpegFile(path.c_str(), &w, &h), nullptr) << "missing file";
  EXPECT_EQ(loadJpegMemory(reinterpret_cast<const uint8_t *>("xy"), 2, &w, &h), nullptr);
  EXPECT_EQ(loadJpegMemory(nullptr, 0, &w, &h), nullptr);
}

TEST(JpegLoader, TruncatedJpegInMemoryEnds) {
  std::vector<uint8_t> jpeg = flatJpeg(64, 64, 10, 200, 30);
  // A JPEG ends with a two-byte end marker, so the first cut removes just that; the others remove
  // more.
  for (size_t keep : {jpeg.size() - 2, jpeg.size() * 2 / 3, (size_t)400}) {
    int w = 0, h = 0;
    uint8_t *pixels = loadJpegMemory(jpeg.data(), keep, &w, &h);
    // The decoder ends, with what it had or with nothing; never reading past the data.
    if (pixels) {
      EXPECT_EQ(w, 64);
      EXPECT_EQ(h, 64);
    }
    free(pixels);
  }
  int w = 0, h = 0;
  EXPECT_EQ(loadJpegMemory(jpeg.data(), 100, &w, &h), nullptr) << "cut inside the header";
}

}  // namespace
