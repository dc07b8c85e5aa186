#pragma once
#include <cstdint>

// Line ends the rewrite writes: bit 0 LF, bit 1 CR LF, neither: none.
extern int32_t lineEndMode;
// The action the progress line shows while a file is rewritten.
extern const char *lineEndAction;

// Rewrites the file with the chosen line ends, in place or into target (its folders made
// first). 0, or 9 after an error message.
int rewriteLineEnds(const char *name, const char *target);
