#pragma once
#include <cstddef>
#include <cstdint>

// Widths of the bookmark bar: in views at least two thirds of the frame wide, and in others.
// Resizing the bar changes them.
extern int32_t bookBarWidthWide;
extern int32_t bookBarWidthNarrow;

// The text of the loading box for the loader's file counter (it turns the spinner), the
// activity, the milliseconds it runs (they blink the dot), the bytes done and the expected
// total (0: unknown). At most 90 characters.
void loadingBoxText(char *out, size_t size, int32_t fileCounter, const char *activity,
                    int64_t elapsedMs, int64_t done, int64_t total);

// An event log line wider than the log (maxWidth pixels) that names a path keeps the start of
// the message and the path's end, where the file's name stands: the text before the path whole
// while the name fits beside it (else its start), "..." and as much of the end as fits.
// extents[i] is the width of the first i + 1 characters, dotsWidth that of "...". The length
// written to out, 0 when there is no path.
int32_t cutKeepingPathEnd(const char *text, int32_t length, const int32_t *extents,
                          int32_t dotsWidth, int32_t maxWidth, char *out, int32_t size,
                          int32_t *outWidth);

// Told of every event log line the paint draws: the text as drawn and its rectangle. For tests.
typedef void (*LogLineDrawHookFn)(const char *text, int32_t length, int32_t left, int32_t top,
                                  int32_t right, int32_t bottom);
extern LogLineDrawHookFn logLineDrawHook;

// The text of the line-and-column box beside the mouse.
void positionBoxText(char *out, size_t size, bool longForm, int64_t line, int32_t column,
                     int32_t value);

// Strength of the load show after that many milliseconds: the share of the row colour that
// fades toward the edges (s) and the base (b).
void loadShowStrength(int64_t elapsedMs, bool full, double *s, double *b);
