#include <windows.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <vector>

#include "render/image.h"

namespace {

// A 3 x 1 sprite: transparent, half transparent, opaque; each colour (10, 20, 30).
Image *makeSprite() {
  Image heap(false);
  if (heap.allocate(3, 1) != 0) return nullptr;
  uint8_t *b = reinterpret_cast<uint8_t *>(heap.pixels);
  const uint8_t bytes[12] = {10, 20, 30, 0, 10, 20, 30, 128, 10, 20, 30, 255};
  for (int i = 0; i < 12; i++) b[i] = bytes[i];
  size_t size = 0;
  uint8_t *png = heap.encodePng(&size);
  Image *sprite = new Image(true);
  int rc = png ? sprite->decodePng(png, size) : 9;
  free(png);
  if (rc != 0) {
    delete sprite;
    return nullptr;
  }
  return sprite;
}

// A real window on the test display, and a bitmap compatible with its device context to draw
// into: reading pixels back from the window itself would depend on what other tests' windows
// cover on the shared display.
class DrawTarget {
 public:
  DrawTarget() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "bviewImageDrawTest";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(WS_EX_NOACTIVATE, "bviewImageDrawTest", "image draw", WS_POPUP, 0, 0,
                              64, 16, nullptr, nullptr, wc.hInstance, nullptr);
    windowDc_ = window_ ? GetDC(window_) : nullptr;
    dc_ = windowDc_ ? CreateCompatibleDC(windowDc_) : nullptr;
    bitmap_ = windowDc_ ? CreateCompatibleBitmap(windowDc_, 64, 16) : nullptr;
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~DrawTarget() {
    if (dc_) {
      if (old_) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    if (windowDc_) ReleaseDC(window_, windowDc_);
    if (window_) DestroyWindow(window_);
  }
  bool ok() const { return dc_ && bitmap_; }
  HDC dc() const { return dc_; }
  void fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = {0, 0, 64, 16};
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }

 private:
  HWND window_ = nullptr;
  HDC windowDc_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

int channelOf(COLORREF c, int i) { return (int)((c >> (8 * i)) & 255); }

TEST(ImageDrawWindow, AlphaPixelsOverRedAndWhiteAtFadeZeroAndHalf) {
  Image *sprite = makeSprite();
  ASSERT_NE(sprite, nullptr);
  DrawTarget target;
  ASSERT_TRUE(target.ok());
  // What an opaque pixel of the sprite holds: colour 131, 136, 141 for the half-transparent one
  // (made opaque over white at decode time), 10, 20, 30 for the opaque one.
  const int halfColour[3] = {131, 136, 141};
  const int fullColour[3] = {10, 20, 30};
  for (COLORREF background : {RGB(255, 0, 0), RGB(255, 255, 255)}) {
    for (int fade : {0, 128}) {
      target.fill(background);
      // Each sprite pixel drawn as a 4 x 4 block.
      ASSERT_EQ(sprite->draw(target.dc(), 0, 0, 12, 4, 0, 0, 3, 1, fade), 0);
      COLORREF transparent = GetPixel(target.dc(), 1, 1);
      COLORREF half = GetPixel(target.dc(), 5, 1);
      COLORREF full = GetPixel(target.dc(), 9, 1);
      EXPECT_EQ(transparent, background) << "fade " << fade;
      double weight = (255 - fade) / 255.0;
      for (int i = 0; i < 3; i++) {
        int bg = channelOf(background, i);
        double wantHalf = halfColour[i] * weight + bg * (1 - weight);
        double wantFull = fullColour[i] * weight + bg * (1 - weight);
        EXPECT_NEAR(channelOf(half, i), wantHalf, 1.0) << "fade " << fade << " channel " << i;
        EXPECT_NEAR(channelOf(full, i), wantFull, 1.0) << "fade " << fade << " channel " << i;
      }
    }
  }
  delete sprite;
}

TEST(ImageDrawWindow, DibRectAndScaledBlendUseTheDeviceContext) {
  Image sheet(true), target(true);
  ASSERT_EQ(sheet.allocate(4, 4), 0);
  ASSERT_NE(sheet.hdc, nullptr);
  void *firstDc = sheet.hdc;
  ASSERT_EQ(sheet.allocate(8, 8), 0);
  EXPECT_EQ(sheet.hdc, firstDc) << "one device context for the image's life";
  // A filled rectangle through GDI; an opaque DIB pixel has alpha 0 after FillRect, so mark the
  // alpha by hand before blending.
  ASSERT_EQ(sheet.drawRect(0, 0, 8, 8, RGB(0, 0, 200), 1), 0);
  GdiFlush();
  for (uint32_t i = 0; i < sheet.pixelCount; i++) sheet.pixels[i] |= 0xFF000000u;
  EXPECT_EQ(sheet.getPixel(3, 3), 0xFF0000C8u);
  ASSERT_EQ(target.allocate(16, 16), 0);
  target.drawScaled(sheet, {0, 0, 16, 16}, {0, 0, 8, 8});
  GdiFlush();
  EXPECT_EQ(target.getPixel(15, 15) & 0x00FFFFFFu, 0x0000C8u);
}

}  // namespace
