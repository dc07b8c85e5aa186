/*
 * Declares the built-in pictures as pairs of a byte array and its length. The arrays have no bound
 * here, so sizeof cannot be applied to them and the matching _size constant has to travel with the
 * pointer. The bytes are still encoded: a PNG pair fits the two arguments of Image::decodePng.
 */
#pragma once
// The images built into the program: the committed files of src/resources/images, turned into
// byte arrays by the build.
#include <cstddef>
#include <cstdint>

extern const uint8_t embedded_icon_sheet_png[];
extern const size_t embedded_icon_sheet_png_size;
extern const uint8_t embedded_icon_sheet2_png[];
extern const size_t embedded_icon_sheet2_png_size;

extern const uint8_t embedded_basekeys_jpg[];
extern const size_t embedded_basekeys_jpg_size;
extern const uint8_t embedded_bmindent_jpg[];
extern const size_t embedded_bmindent_jpg_size;
extern const uint8_t embedded_bmseq_jpg[];
extern const size_t embedded_bmseq_jpg_size;
extern const uint8_t embedded_bookmarks_jpg[];
extern const size_t embedded_bookmarks_jpg_size;
extern const uint8_t embedded_dragex_jpg[];
extern const size_t embedded_dragex_jpg_size;
extern const uint8_t embedded_dragicon_jpg[];
extern const size_t embedded_dragicon_jpg_size;
extern const uint8_t embedded_htile_jpg[];
extern const size_t embedded_htile_jpg_size;
extern const uint8_t embedded_log_jpg[];
extern const size_t embedded_log_jpg_size;
extern const uint8_t embedded_logo_jpg[];
extern const size_t embedded_logo_jpg_size;
