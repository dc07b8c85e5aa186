#pragma once
#include <cstdint>

// Widths of the bookmark bar: in views at least two thirds of the frame wide, and in others.
// Resizing the bar changes them.
extern int32_t bookBarWidthWide;
extern int32_t bookBarWidthNarrow;
