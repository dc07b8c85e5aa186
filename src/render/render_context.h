#pragma once
#include <cstdint>

// The few values of a view that the line decoration, the colouring and the display cache read.
// The view owns one and keeps it current; tools and tests fill one of their own.

constexpr int32_t kScratchCells = 4096;

// The flag byte of a line of the view's current source; never null.
using LineFlagsFn = uint8_t *(*)(void *owner, int32_t line);

struct RenderContext {
  int32_t tabSize = 8;           // at least 1 when used
  int32_t horizontalOffset = 0;  // columns scrolled out on the left
  uint8_t filteredView = 0;      // a filtered list is shown: no comment carry between lines
  // Null: the lines of mainText.
  LineFlagsFn lineFlags = nullptr;
  void *flagsOwner = nullptr;
  int32_t lineHeight = 0;         // pixels of one row of the main font
  int32_t cacheBitmapHeight = 0;  // pixels of the display-cache bitmap
  char scratchRow[kScratchCells];

  uint8_t *flagByte(int32_t line);
};

// The flag byte of a line of the text store (store is a TextStore, null for mainText): the low
// byte of its attribute word; past the end of the text, the store's spare word.
uint8_t *storeLineFlags(void *store, int32_t line);
