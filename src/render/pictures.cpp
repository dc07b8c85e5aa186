/*
 * Decodes the JPEG pictures embedded in the program into bitmap-ready pixels and frees them again.
 * Loading and freeing both walk a row table that ends at a null data pointer, and the table's
 * count, non-zero after a load, tells whether there is anything to do. Loading after a free
 * decodes afresh.
 */
#include "render/pictures.h"

#include <cstdlib>

#include "render/embedded_images.h"
#include "render/jpeg_loader.h"
#include "base/app_log.h"

PictureBitmap pictureBitmap;

#define PICTURE(name) {embedded_##name##_jpg, embedded_##name##_jpg_size, #name, nullptr, 0, 0}
static PictureRow pictureRows[] = {
    PICTURE(basekeys), PICTURE(bmindent), PICTURE(bmseq),    PICTURE(bookmarks),
    PICTURE(dragex),   PICTURE(dragicon), PICTURE(htile),    PICTURE(log),
    PICTURE(logo),     {nullptr, 0, nullptr, nullptr, 0, 0},
};
#undef PICTURE
PictureTable pictureTable = {pictureRows, 0};

bool loadPictureTable(PictureTable &table) {
  if (table.count != 0) return true;
  int walked = 0;
  for (PictureRow *row = table.rows; row && row->data; row++, walked++) {
    if (row->size == 0) {
      logError(0, "pic %s not available", row->name);
      continue;
    }
    row->pixels = loadJpegMemory(row->data, row->size, &row->width, &row->height);
    if (!row->pixels) {
      logError(0, "pic %s failed to load", row->name);
      row->width = row->height = 0;
      continue;
    }
    // R, G, B to B, G, R, the order of a device-independent bitmap.
    uint8_t *p = row->pixels;
    for (size_t i = 0, n = (size_t)row->width * (size_t)row->height; i < n; i++, p += 3) {
      uint8_t red = p[0];
      p[0] = p[2];
      p[2] = red;
    }
  }
  // Rows that failed count too, so nine rows give 9 even if two did not decode; later calls do not
  // retry them, and their pixels stay null.
  table.count = walked;
  return true;
}

void freePictureTable(PictureTable &table) {
  if (table.count == 0) return;
  for (PictureRow *row = table.rows; row && row->data; row++) {
    free(row->pixels);
    row->pixels = nullptr;
    row->width = row->height = 0;
  }
  table.count = 0;
}

bool loadPictures() { return loadPictureTable(pictureTable); }

void freePictures() { freePictureTable(pictureTable); }
