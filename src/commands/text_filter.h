#pragma once

// The current line of the file-tool layer and its attribute line (one colour letter per
// character, blank for the default), shared by the filter and the dump commands.
extern char sharedLine[4096 + 1];
extern char sharedAttrs[4086 + 1];

// Frees the line buffers of the text filter command (library shutdown).
void freeFilterBuffers();
