#pragma once
#include <cstdint>

#include "base/printf_format.h"

// Attribute codes of the screen rows and the small text helpers of the composition that need no
// window.

constexpr int kAttrCells = 800;

// Sets count cells from start to code; nothing unless start >= 0, count >= 0 and the run ends
// within the 800 cells.
void fillAttrs(char *attrs, int32_t start, char code, int32_t count);

// Code of a word-highlight colour name (case counts): "Red" 16 .. "magenta" 27, "orange" 60;
// 0 for any other name, which takes an automatic colour.
int highlightColorCode(const char *name);

// Behind "COL": up to 10 digits, then START (anchor 1), END (2) or FULL (3); anchor 0 without
// one. Returns the position behind what was read.
const char *parseColumnSuffix(const char *text, int *anchor);

// Codes the operators of a mask text: '1' for operators and single stars, 'g' for the escapes
// (the backslash of an escaped operator, the first star of "**"). Only the first n characters
// take part.
void markOperatorCodes(const char *mask, char *attrs, int32_t n);
bool maskHasOperators(const char *mask);

// Appends while the text has at most size - 10 characters, then cuts it there.
void appendFormat(char *buffer, int32_t size, const char *format, ...)
    ZMT_PRINTF(3, 4);

// The distance figure of the path line: " %llu lines, %.0f m" below 0.1 km, else km or miles;
// a narrow view gets only " %llu lines".
void formatLineDistance(char *out, int32_t size, int64_t lines, bool wide, bool miles);
// ", mach %.0f" (or %.1f below 1) for more than 1000 lines in at least 30 ms; else empty and
// false.
bool formatMach(char *out, int32_t size, int64_t lines, int64_t millis);

// A help-link target: the line begins with the part before the first '*' and contains each
// further part.
bool matchHelpTarget(const char *line, const char *pattern);
