#pragma once
#include <cstdint>
#include <cstdio>

class TextView;

// Writing changed settings back into the configuration file, in the lines that set them.

// The writer of any recorded id 1..999: a settings store item, else one of the configuration's
// own entries (area, space, framemode ...). 1 when a line was written (with flag 0 a CR LF goes
// first), 9 when the id cannot be written or its value is refused.
int confSaveSpecial(int flag, FILE *file, int32_t id);

// Writes the text up to its first LF or terminator within the length, without the CRs at its
// end, then CR LF. The length, or the smaller count of characters that could be written; 9 for a
// negative length.
int writeConfigLine(const char *text, int32_t length, FILE *file);

// 0 both absent or equal, 2 only b present, 1 otherwise.
int compareNullable(const char *a, const char *b);

// Stores the new value in *old when it differs and marks the id changed in the live
// configuration.
void touchIfChanged(uint8_t newValue, uint8_t *old, int32_t id);

// The bookmark set in use for the startbmset line; -1 when none is open.
int32_t bookmarkSetInUse();

// 0 nothing done, 1 reloaded, 9 the reload failed. exists tells whether the file is there.
int reloadConfigIfChanged(TextView *view, int *exists, int force);

// Whether an external editor works on one of the loaded files.
bool editorActive();
