#pragma once
#include <cstdint>

class FoldMap;

// A text above this many bytes is refused as a word group.
constexpr int64_t kClipWordGroupMax = 1000000;
// Words of this length and longer are never coloured.
constexpr int32_t kClipWordMax = 190;
constexpr char kClipWordFound = 0x1C;
constexpr char kClipWordMissing = 0x1D;

// The word group of a text: the folded text between two blanks with every byte that is no word
// character blanked, in a blank-filled buffer of length + 100 bytes (free it). Null when memory
// runs out.
char *buildClipWordGroup(const char *text, int64_t length, const FoldMap &fold);

// Sets the attribute byte of each word of the line to found or missing in the group. length is
// the row width; a word reaching into its last 10 positions ends the walk.
void markClipWordsIn(const char *group, const char *line, char *attrs, int32_t length,
                     const FoldMap &fold);
