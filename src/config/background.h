#pragma once
#include <cstdint>

// The configured background picture as decoded: packed 24-bit RGB rows, top row first (freed
// with free() by whoever consumes it).
struct BackgroundPicture {
  uint8_t *pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t shown = 0;  // a background picture is shown
};
extern BackgroundPicture backgroundPicture;

// Loads the configuration's background picture (a JPEG); a name without a folder is looked up
// in the current folder and the folders of PATH. 0 when a picture was loaded, else 1.
int loadBackgroundImage();
