/*
 * Keeps one shared 800 by 600 bitmap compatible with the screen: made on the first call, deleted
 * on request, and not tried again once its creation has failed.
 */
#include <windows.h>

#include "render/pictures.h"

void createPictureBitmap() {
  if (pictureBitmap.created || pictureBitmap.failed) return;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, 800, 600) : nullptr;
  if (screen) ReleaseDC(nullptr, screen);
  if (!bitmap) {
    pictureBitmap.failed = 1;
    return;
  }
  pictureBitmap.bitmap = bitmap;
  pictureBitmap.created = 1;
}

void freePictureBitmap() {
  if (pictureBitmap.bitmap) DeleteObject(static_cast<HGDIOBJ>(pictureBitmap.bitmap));
  pictureBitmap.bitmap = nullptr;
  pictureBitmap.created = 0;
}
