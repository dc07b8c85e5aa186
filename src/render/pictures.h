#pragma once
#include <cstddef>
#include <cstdint>

// The help pictures built into the program (JPEG), decoded on the first use of the help text.
struct PictureRow {
  const uint8_t *data;  // null ends the table
  size_t size;
  const char *name;
  uint8_t *pixels;  // packed B, G, R rows, top row first
  int width;
  int height;
};

struct PictureTable {
  PictureRow *rows;
  int count;  // rows walked by the last decode; 0 until then
};
extern PictureTable pictureTable;

// Decodes every picture once; later calls do nothing. Always true.
bool loadPictures();
void freePictures();
// The same over any table.
bool loadPictureTable(PictureTable &table);
void freePictureTable(PictureTable &table);

// The 800 x 600 bitmap through which help pictures reach the screen.
struct PictureBitmap {
  void *bitmap = nullptr;
  uint8_t created = 0;
  uint8_t failed = 0;
};
extern PictureBitmap pictureBitmap;

void createPictureBitmap();
void freePictureBitmap();
