/*
 * Checks the prepared background bitmaps against real GDI. The desktop background is built from a
 * tiny picture placed in the global state, then followed through its composition, the paled copy
 * and the bitmap made from that copy, and finally freed. The picture bitmap is checked for its
 * size and for being created a single time. Both live in globals, so each test frees what it
 * created.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "config/config_file.h"
#include "render/background.h"
#include "render/pictures.h"

namespace {

TEST(DesktopBackground, BuildsAScreenSizedBitmapAndConsumesThePicture) {
  // A 2 x 1 black picture, once at the bottom right: after paling by 5 its pixels are 204.
  const uint8_t savedFlip = configFile.backFlip, savedRepeat = configFile.backRepeat,
                savedReprev = configFile.backReprev;
  const int32_t savedPale = configFile.backPale;
  configFile.backFlip = configFile.backRepeat = configFile.backReprev = 0;
  configFile.backPale = 5;
  // Two pixels of three bytes make 6 bytes, and zeroes are black. The build takes the buffer over,
  // so the test does not free it.
  backgroundPicture.pixels = static_cast<uint8_t *>(calloc(6, 1));
  backgroundPicture.width = 2;
  backgroundPicture.height = 1;
  buildDesktopBackground();
  DesktopBackground &bg = desktopBackground;
  ASSERT_TRUE(bg.ready);
  EXPECT_FALSE(bg.failed);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(bg.width, GetDeviceCaps(screen, HORZRES));
  EXPECT_EQ(bg.height, GetDeviceCaps(screen, VERTRES));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(backgroundPicture.pixels, nullptr) << "consumed";
  ASSERT_NE(bg.paled, nullptr);
  // Rows are stored bottom up, so the last pixel of row 0 is the bottom right corner: at width
  // 1920 its offset is 1919 * 3 = 5757.
  const uint8_t *lastPixel = bg.paled + (bg.width - 1) * 3;  // bottom row, right edge
  EXPECT_EQ(lastPixel[0], 204);
  // The composition keeps the unpaled black, from which a later paling can start afresh.
  EXPECT_EQ(bg.composition[(bg.width - 1) * 3], 0);
  EXPECT_EQ(bg.paled[0], 255) << "white elsewhere";

  // The bitmap holds the paled copy.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bg.width;
  info.bmiHeader.biHeight = bg.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  uint8_t *back = static_cast<uint8_t *>(malloc(bg.imageSize));
  HDC dc = GetDC(nullptr);
  ASSERT_EQ(GetDIBits(dc, static_cast<HBITMAP>(bg.bitmap), 0, 1, back, &info, DIB_RGB_COLORS), 1);
  ReleaseDC(nullptr, dc);
  // One step of tolerance allows for rounding in the bitmap's colour conversion.
  EXPECT_NEAR(back[(bg.width - 1) * 3], 204, 1);
  free(back);

  // Paling again follows the configured paleness.
  configFile.backPale = 1;
  // lastPixel still points into the paled copy, so this relies on paling in place. Black fits 255
  // - 255 / paleness: 204 for 5, 0 for 1.
  paleDesktopBackground();
  EXPECT_EQ(lastPixel[0], 0);

  freeDesktopBackground();
  configFile.backFlip = savedFlip;
  configFile.backRepeat = savedRepeat;
  configFile.backReprev = savedReprev;
  configFile.backPale = savedPale;
  EXPECT_FALSE(bg.ready);
  EXPECT_EQ(bg.bitmap, nullptr);
  EXPECT_EQ(bg.paled, nullptr);
}

TEST(PictureBitmap, CreatedOnceAndFreed) {
  createPictureBitmap();
  ASSERT_TRUE(pictureBitmap.created);
  void *first = pictureBitmap.bitmap;
  // A second call must keep the handle, or the first bitmap would be lost.
  createPictureBitmap();
  EXPECT_EQ(pictureBitmap.bitmap, first);
  BITMAP info = {};
  ASSERT_NE(GetObjectA(static_cast<HBITMAP>(first), sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 800);
  EXPECT_EQ(info.bmHeight, 600);
  freePictureBitmap();
  EXPECT_FALSE(pictureBitmap.created);
  EXPECT_EQ(pictureBitmap.bitmap, nullptr);
}

}  // namespace
