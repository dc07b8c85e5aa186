#pragma once
#include <cstdint>

// Small helpers that several file commands and the viewer share.

// The part of a path behind its last '\', else behind its last ':', else the whole path.
const char *fileNamePart(const char *path);
char *fileNamePart(char *path);

// Copies (at most 511 and 1013 characters) in a per-thread buffer, every '/' turned into '\'
// or every '\' into '/'.
const char *withBackslashes(const char *text);
const char *withSlashes(const char *text);

// The full path of the first existing file of that name: in the current folder (unless
// skipCurrentFolder), then in the folders of PATH (split at ';'). With skipCurrentFolder, every
// PATH entry that names the current folder ("." or empty) is passed over too. The text stays
// valid until the next call on the same thread; null when found nowhere.
const char *findFileInPath(const char *name, int skipCurrentFolder);

// Searches the name in PATH, once with each extension of PATHEXT when that is set; prints every
// hit unless quiet and gives their number.
int whichProgram(const char *name, int quiet);

// True when a file of that name could be created; it is created and removed again.
bool canCreateFile(const char *name);

// 0, or 9 after an error message when fewer than needed arguments were given.
int checkArgCount(int count, int needed);

// Writes a zero-filled file of 1 to 524,288,000 bytes and reports the bytes written; 0 or 9.
int writeTest(const char *name, int64_t size);
