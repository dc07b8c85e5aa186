#pragma once
#include <cstddef>
#include <cstdint>

// A JPEG as one malloc'ed buffer of packed R, G, B rows, top row first (the caller frees it), or
// null: missing or broken data, or more than 5000 pixels in either direction. Greyscale comes
// out as three equal bytes.
uint8_t *loadJpegFile(const char *name, int *width, int *height);
uint8_t *loadJpegMemory(const uint8_t *bytes, size_t count, int *width, int *height);
