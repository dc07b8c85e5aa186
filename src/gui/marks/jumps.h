#pragma once
#include <cstdint>

class TextBlock;
class TextStore;
class TextView;

// The block whose file name best matches the name or path, for the view as the target: inside
// its path mask first (the first there when the source line's file lies outside it, else the
// nearest to that file), else the nearest anywhere; null when none matches or while busy.
// sourceLine 0: no source.
TextBlock *findTargetFile(TextStore *store, TextView *view, const char *name, int32_t sourceLine,
                          int unused);

// Restores every view that is maximised in the frame.
void unmaximizeAllViews(TextView *view);
