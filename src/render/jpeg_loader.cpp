/*
 * Decodes a JPEG from a file or from memory into one malloc'ed RGB buffer. Both loaders feed
 * decodeJpeg, which picks libjpeg's stdio source or a small memory source that reads the caller's
 * bytes in place. A fatal libjpeg error jumps back to decodeJpeg's setjmp, which releases
 * everything and returns null.
 */
#include "render/jpeg_loader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "base/file_system.h"

namespace {

// Keeps the buffer size small enough for 32-bit arithmetic: 5000 * 5000 * 3 is 75,000,000 bytes.
constexpr JDIMENSION kMaxSide = 5000;

// base must stay the first member, because jpegFatal casts libjpeg's pointer to it back to the
// whole struct.
struct JpegError {
  jpeg_error_mgr base;
  jmp_buf jump;
};

// libjpeg prints its message, then the loader takes over again and cleans up.
void jpegFatal(j_common_ptr info) {
  (*info->err->output_message)(info);
  longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};

void sourceStart(j_decompress_ptr) {}

// Data that ends early gets an end-of-image marker, so decoding ends with what it has.
boolean sourceFill(j_decompress_ptr info) {
  WARNMS(info, JWRN_JPEG_EOF);
  info->src->next_input_byte = endOfImage;
  info->src->bytes_in_buffer = sizeof endOfImage;
  return TRUE;
}

void sourceSkip(j_decompress_ptr info, long count) {
  if (count > 0 && (size_t)count <= info->src->bytes_in_buffer) {
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= (size_t)count;
  }
}

void sourceEnd(j_decompress_ptr) {}

// Decodes from the open file, or from memory when file is null. Everything libjpeg may leave
// through its error hook stays inside this one frame.
uint8_t *decodeJpeg(FILE *file, const uint8_t *bytes, size_t count, int *outWidth,
                    int *outHeight) {
  jpeg_decompress_struct info;
  JpegError error;
  jpeg_source_mgr memorySource;
  // Volatile because it changes after setjmp; otherwise its value would be indeterminate after the
  // jump and free could get a wrong pointer.
  uint8_t *volatile buffer = nullptr;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = jpegFatal;
  // Set before the decompressor is created, so that errors during creation land here too.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    free(buffer);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  if (file) {
    jpeg_stdio_src(&info, file);
  } else {
    memorySource.next_input_byte = bytes;
    memorySource.bytes_in_buffer = count;
    memorySource.init_source = sourceStart;
    memorySource.fill_input_buffer = sourceFill;
    memorySource.skip_input_data = sourceSkip;
    memorySource.resync_to_restart = jpeg_resync_to_restart;
    memorySource.term_source = sourceEnd;
    info.src = &memorySource;
  }
  jpeg_read_header(&info, TRUE);
  if (info.image_width > kMaxSide || info.image_height > kMaxSide) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  // Must follow jpeg_read_header, which sets its own default colour space. The dimensions are then
  // calculated ahead of jpeg_start_decompress, so the buffer can be sized first.
  info.out_color_space = JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  int width = (int)info.output_width, height = (int)info.output_height;
  if (info.output_components != 3 || width <= 0 || height <= 0) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  size_t rowBytes = (size_t)width * 3;
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             (JDIMENSION)rowBytes, 1);
  *outWidth = width;
  *outHeight = height;
  buffer = static_cast<uint8_t *>(malloc(rowBytes * (size_t)height));
  if (!buffer) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JDIMENSION line = info.output_scanline;
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    memcpy(buffer + (size_t)line * rowBytes, row[0], rowBytes);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return buffer;
}

}  // namespace

uint8_t *loadJpegFile(const char *name, int *width, int *height) {
  FILE *file = name ? fsOpen(name, "rb") : nullptr;
  if (!file) return nullptr;
  uint8_t *pixels = decodeJpeg(file, nullptr, 0, width, height);
  // libjpeg does not close the file, so it is closed here whether decoding worked or not.
  fclose(file);
  return pixels;
}

uint8_t *loadJpegMemory(const uint8_t *bytes, size_t count, int *width, int *height) {
  if (!bytes || count == 0) return nullptr;
  return decodeJpeg(nullptr, bytes, count, width, height);
}
