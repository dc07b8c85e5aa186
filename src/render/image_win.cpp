// The DIB half of Image: sections in their own memory device contexts, alpha-blended drawing.
#include <windows.h>

#include "render/image.h"

// A DIB image owns a memory device context, a 32-bit section selected into it and a pointer to
// that section's pixels, so direct pixel writes and GDI calls work on the same memory. Allocation
// first drops the old section but keeps the context for reuse, and leaves width, height and
// pixelCount at 0. Drawing goes through the one shared AlphaBlendApi and falls back to a plain
// StretchBlt copy, without transparency, when blend() returns 0.
int Image::allocateDib(int w, int h) {
  releaseDib(true);
  if (!hdc) {
    hdc = CreateCompatibleDC(nullptr);
    if (!hdc) {
      imageError("cannot alloc DC");
      return 9;
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = (DWORD)w * (DWORD)h * 4;
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(static_cast<HDC>(hdc), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    imageError("cannot alloc bitmap");
    return 9;
  }
  hbitmap = bitmap;
  pixels = static_cast<uint32_t *>(bits);
  HGDIOBJ previous = SelectObject(static_cast<HDC>(hdc), bitmap);
  if (!previous || previous == HGDI_ERROR) {
    imageError("selectobject failed");
  } else if (!oldBitmap) {
    oldBitmap = previous;
  }
  return 0;
}

void Image::releaseDib(bool keepDc) {
  // GDI does not delete a bitmap while it is selected into a context, so the context's original
  // bitmap goes back in before DeleteObject runs.
  if (hdc && oldBitmap) {
    SelectObject(static_cast<HDC>(hdc), static_cast<HGDIOBJ>(oldBitmap));
    oldBitmap = nullptr;
  }
  if (hbitmap) {
    DeleteObject(static_cast<HGDIOBJ>(hbitmap));
    hbitmap = nullptr;
  }
  pixels = nullptr;
  width = height = 0;
  pixelCount = 0;
  if (!keepDc && hdc) {
    DeleteDC(static_cast<HDC>(hdc));
    hdc = nullptr;
  }
}

int Image::draw(void *dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int fade) {
  if (!useDib || !hdc || !hbitmap) return 9;
  if (sw < 0) sw = w;
  if (sh < 0) sh = h;
  // Clamping keeps 255 - fade within a byte. Fade 0 blends at full strength, 64 gives a constant
  // alpha of 191, and 255 leaves the target unchanged.
  if (fade < 0) fade = 0;
  if (fade > 255) fade = 255;
  if (!alphaBlendApi().blend(dc, x, y, w, h, hdc, sx, sy, sw, sh, (uint8_t)(255 - fade),
                             AC_SRC_ALPHA))
    StretchBlt(static_cast<HDC>(dc), x, y, w, h, static_cast<HDC>(hdc), sx, sy, sw, sh, SRCCOPY);
  return 0;
}

int Image::blendFrom(Image &source, const ImageRect &d, const ImageRect &s) {
  if (!hdc || !source.hdc) return 9;
  if (!alphaBlendApi().blend(hdc, d.x, d.y, d.width, d.height, source.hdc, s.x, s.y, s.width,
                             s.height, 255, AC_SRC_ALPHA))
    StretchBlt(static_cast<HDC>(hdc), d.x, d.y, d.width, d.height, static_cast<HDC>(source.hdc),
               s.x, s.y, s.width, s.height, SRCCOPY);
  return 0;
}

int Image::drawRectDib(int x, int y, int w, int h, uint32_t colour, int fill) {
  if (!hdc) return 9;
  HDC dc = static_cast<HDC>(hdc);
  if (fill) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) {
      imageError("createbrush failed");
      return 9;
    }
    // FillRect leaves out the right and bottom edges: x = 2 with w = 3 fills columns 2, 3 and 4.
    RECT r = {x, y, x + w, y + h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return 0;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  if (!pen) return 9;
  HGDIOBJ previous = SelectObject(dc, pen);
  // LineTo does not draw its end point, so each side begins with the corner the side before it
  // left out.
  MoveToEx(dc, x, y, nullptr);
  LineTo(dc, x + w, y);
  LineTo(dc, x + w, y + h);
  LineTo(dc, x, y + h);
  LineTo(dc, x, y);
  SelectObject(dc, previous);
  DeleteObject(pen);
  return 0;
}

using GdiAlphaBlendFn = BOOL(WINAPI *)(HDC, int, int, int, int, HDC, int, int, int, int,
                                       BLENDFUNCTION);

AlphaBlendApi::AlphaBlendApi() {
  HMODULE gdi = LoadLibraryA("gdi32.dll");
  module = gdi;
  if (gdi) function = reinterpret_cast<void *>(GetProcAddress(gdi, "GdiAlphaBlend"));
}

AlphaBlendApi::~AlphaBlendApi() {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

int AlphaBlendApi::blend(void *dc, int x, int y, int w, int h, void *srcDc, int sx, int sy,
                         int sw, int sh, uint8_t constantAlpha, uint8_t alphaFormat) {
  // A missing function and a failed call both give 0, so callers need a single test for their
  // fallback.
  if (!function) return 0;
  BLENDFUNCTION blendFunction = {AC_SRC_OVER, 0, constantAlpha, alphaFormat};
  GdiAlphaBlendFn fn = reinterpret_cast<GdiAlphaBlendFn>(function);
  return fn(static_cast<HDC>(dc), x, y, w, h, static_cast<HDC>(srcDc), sx, sy, sw, sh,
            blendFunction)
             ? 1
             : 0;
}

AlphaBlendApi &alphaBlendApi() {
  // Built on the first call and kept until the program exits, so the lookup happens once.
  static AlphaBlendApi api;
  return api;
}
