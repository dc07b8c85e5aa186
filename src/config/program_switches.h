#pragma once
#include <cstdint>

// Program-wide switches that configuration key words and start options set and that the frame,
// the views and the loader read.

// framemode: master (both on), isolated (borders only), overscan (both off).
extern uint8_t masterMode;
extern uint8_t viewBorders;
// startlean: start in lean mode.
extern uint8_t leanMode;
// tabsize: a fixed tab size; 0 lets the loader detect it.
extern int32_t fixedTabSize;
// clipwritedelay: clipboard change messages are ignored this long after an own write.
extern int32_t clipWriteDelay;
// The bookmark set in use (1..9), -1 when none is open; the startbmset line saves it.
extern int32_t activeBookmarkSet;
