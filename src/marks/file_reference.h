#pragma once
#include <cstdint>

class TextBlock;
class TextStore;

// A reference in a text line such as "main.cpp:123" or "notes.txt (987)", read around a column.
struct FileReference {
  char name[501] = {};
  int32_t lineNumber = 0;
  // The columns the reference covers, the line number included.
  int32_t firstColumn = -1, lastColumn = -1;
};

// Reads the reference at the column of the (TAB-expanded) line: 0, 1 when the line is shorter
// than 5 characters or the column is at or beyond its end, 2 when its line number lies beyond
// the 32-bit range (the name and the columns are read, the number stays 0). Slashes become
// backslashes.
int readFileReference(const char *line, int32_t column, FileReference *out);

// Whether a block's file name matches the referenced name: with a "." in the name, the same
// ignoring case and trailing blanks, or the longer one ends with the shorter one right after a
// backslash or colon; without a ".", the block's name (only its last part when the name has no
// backslash) contains the name.
bool fileNameMatches(const char *blockName, const char *name);

// How the target file was chosen.
enum TargetChoice {
  TARGET_NONE = 0,
  TARGET_FIRST_IN_PATH = 1,    // the source lies outside the target's path
  TARGET_NEAREST_IN_PATH = 2,  // the source lies inside it
  TARGET_NEAREST_ANYWHERE = 3,
};

// Chooses the block the name refers to: inside the target's selection (isSelected) before the
// others, nearest by block index to the source line's block (sourceLine 0: none).
TextBlock *chooseTargetFile(TextStore *store, const char *name, int32_t sourceLine,
                            bool (*isSelected)(void *context, int32_t blockIndex), void *context,
                            int *outChoice);
