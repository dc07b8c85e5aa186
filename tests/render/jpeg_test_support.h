/*
 * Compresses a picture, given as a function from x and y to samples, into a JPEG held in a vector.
 */
#pragma once
// JPEGs made by the tests themselves with libjpeg.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

// components 3: pixel(x, y, rgb) fills three bytes; 1: one grey byte.
inline std::vector<uint8_t> encodeJpeg(int width, int height, int components,
                                       const std::function<void(int, int, uint8_t *)> &pixel,
                                       int quality = 90) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error manager must be in place before jpeg_create_compress. The standard one ends the
  // process on an error, so nothing here checks for failure.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char *out = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0, libjpeg allocates and grows the buffer itself; it belongs to
  // the caller and is freed below.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = (JDIMENSION)width;
  info.image_height = (JDIMENSION)height;
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // Defaults depend on in_color_space, so that comes first; they also reset the quality, so that
  // is set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row((size_t)width * components);
  while (info.next_scanline < info.image_height) {
    int y = (int)info.next_scanline;
    for (int x = 0; x < width; x++) pixel(x, y, &row[(size_t)x * components]);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

inline std::vector<uint8_t> flatJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  return encodeJpeg(width, height, 3, [&](int, int, uint8_t *p) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
  });
}

}  // namespace testsupport
