#pragma once
#include <windows.h>

#include <cstdint>

// The desktop's size, which the paint's bitmaps follow. Null hook: the desktop window's
// rectangle; a test can put in other sizes.
using DesktopSizeFn = void (*)(int32_t *width, int32_t *height);
extern DesktopSizeFn desktopSizeHook;
void desktopSize(int32_t *width, int32_t *height);

// Creates the display-cache bitmap. Null hook: a bitmap compatible with the device context; a
// test can make it fail.
using CacheBitmapFn = HBITMAP (*)(HDC dc, int32_t width, int32_t height);
extern CacheBitmapFn cacheBitmapHook;
HBITMAP createCacheBitmap(HDC dc, int32_t width, int32_t height);
