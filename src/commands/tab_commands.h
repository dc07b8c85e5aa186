#pragma once
#include <cstdint>

// The TAB scan, TAB expansion and TAB compression steps (the walk calls them per file; their
// declarations are in file_commands.h).

// Scanned text files per main indentation width 0..9.
extern int32_t indentWidthFiles[10];

// Copies the line with every TAB widened to blanks up to the next multiple of tabWidth (output
// columns); stops at size - 1 characters and always terminates the destination.
void detabLine(const char *line, char *destination, int size, int tabWidth);
