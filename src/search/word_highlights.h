#pragma once
#include <cstdint>

// The arithmetic of word highlights and of clicks on hits, tabs and the overview strip, free of
// windows so that it is tested everywhere.

// The word part of a highlight entry "colour word": behind the colour name and its blanks.
const char *highlightEntryWord(const char *entry);
// Whether the entry highlights the word: exactly, or ignoring case.
bool highlightEntryMatches(const char *entry, const char *word, bool caseSensitive);

// The word around a hit of a line (letters, digits, accent letters and '_') into out: 0, 4 when
// shorter than 4 bytes, 3 when longer than 90, 9 when the hit lies outside the line.
int hitWordAt(const char *line, int32_t hitOffset, int32_t hitLength, char *out, int32_t outSize);

// The view a bookmark dragged from view self (of count views) goes to: the right neighbour
// (the first after the last) with fewer than 3 views or within 10 pixels of the anchor, else
// one view per 25 pixels to the right or left, wrapping and never the view itself. -1 without
// views.
int32_t pickTargetIndex(int32_t self, int32_t count, int32_t anchorX, int32_t x);

// The bookmark set (1..9) of a tab under the point, relative to the strip origin; shownMask bit
// n: the tab of set n + 1 is shown. 0 when no shown tab is there.
int32_t tabStripSet(int32_t dx, int32_t dy, uint16_t shownMask, bool verbose);

// The top line for a click at y into an overview strip from stripTop to stripBottom over a
// source of lineCount lines with textRows rows on screen.
int64_t overviewTopLine(int32_t y, int32_t stripTop, int32_t stripBottom, int64_t lineCount,
                        int32_t textRows);
