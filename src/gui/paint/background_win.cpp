/*
 * Builds and keeps a screen-sized background bitmap with two pixel buffers beside it, the composed
 * picture and its paled form. A build releases the old set, lays out the loaded picture, frees
 * that picture and writes the paled pixels into the bitmap. A change of paleness repeats only the
 * last step from the kept composition, without a new layout. Both use the shared bitmap header
 * that the build fills in, so a build must have succeeded first.
 */
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "render/background.h"

static BITMAPINFO backgroundHeader;

// Clears each pointer after release, so a repeated call does nothing more; the build also uses it
// to drop a half-made set.
void freeDesktopBackground() {
  if (desktopBackground.bitmap) DeleteObject(static_cast<HGDIOBJ>(desktopBackground.bitmap));
  desktopBackground.bitmap = nullptr;
  free(desktopBackground.composition);
  free(desktopBackground.paled);
  desktopBackground.composition = desktopBackground.paled = nullptr;
  desktopBackground.ready = 0;
}

static void freePicture() {
  free(backgroundPicture.pixels);
  backgroundPicture = BackgroundPicture();
}

void buildDesktopBackground() {
  DesktopBackground &bg = desktopBackground;
  freeDesktopBackground();
  bg.failed = 0;
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  if (!screen) {
    bg.failed = 1;
    return;
  }
  bg.width = GetDeviceCaps(screen, HORZRES);
  bg.height = GetDeviceCaps(screen, VERTRES);
  HBITMAP bitmap = bg.width > 0 && bg.height > 0 ? CreateCompatibleBitmap(screen, bg.width, bg.height) : nullptr;
  if (!bitmap) {
    bg.width = bg.height = 0;
    bg.failed = 1;
    ReleaseDC(desktop, screen);
    return;
  }
  bg.bitmap = bitmap;
  memset(&backgroundHeader, 0, sizeof backgroundHeader);
  BITMAPINFOHEADER &h = backgroundHeader.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bg.width;
  h.biHeight = bg.height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  GetDIBits(screen, bitmap, 0, (UINT)bg.height, nullptr, &backgroundHeader, DIB_RGB_COLORS);
  // The query with null bits fills in the header, so the 24-bit uncompressed layout the buffers
  // rely on is set again after it.
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biHeight = bg.height;
  uint32_t size = (uint32_t)backgroundRowBytes(bg.width) * (uint32_t)bg.height;
  if (h.biSizeImage < size) h.biSizeImage = size;
  bg.imageSize = h.biSizeImage;
  bg.composition = static_cast<uint8_t *>(malloc(bg.imageSize));
  bg.paled = static_cast<uint8_t *>(malloc(bg.imageSize));
  if (!bg.composition || !bg.paled) {
    freeDesktopBackground();
    bg.width = 0;
    bg.failed = 1;
    ReleaseDC(desktop, screen);
    return;
  }
  BackgroundLayout layout = backgroundLayoutSettings();
  memset(bg.composition, 0xFF, bg.imageSize);
  layoutBackground(bg.composition, bg.width, bg.height, backgroundPicture.pixels,
                   backgroundPicture.width, backgroundPicture.height, layout);
  // The composition now holds the pixels, so another build needs the picture loaded again.
  freePicture();
  paleBackground(bg.composition, bg.paled, bg.imageSize, layout.backpale);
  SetDIBits(screen, bitmap, 0, (UINT)bg.height, bg.paled, &backgroundHeader, DIB_RGB_COLORS);
  ReleaseDC(desktop, screen);
  bg.ready = 1;
}

void paleDesktopBackground() {
  DesktopBackground &bg = desktopBackground;
  if (!bg.ready || !bg.composition || !bg.paled) return;
  paleBackground(bg.composition, bg.paled, bg.imageSize, backgroundLayoutSettings().backpale);
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  if (!screen) {
    bg.failed = 1;
    return;
  }
  SetDIBits(screen, static_cast<HBITMAP>(bg.bitmap), 0, (UINT)bg.height, bg.paled,
            &backgroundHeader, DIB_RGB_COLORS);
  ReleaseDC(desktop, screen);
}
