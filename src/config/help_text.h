#pragma once
#include <cstdint>

#include "base/key_map.h"
#include "base/tables.h"

class TextBlock;

// The help text, packed in the program's data by tools/pack-help.py. Records: a control byte n;
// below 64 the next n bytes are text, else the next n >> 6 bytes (1 to 3) are a pattern written
// n & 63 times.
extern const uint8_t packedHelpText[];
extern const int32_t packedHelpTextSize;

// Unpacks records into buffer; 9 when a write would reach size or beyond, else 0. outLength
// (may be null) receives the bytes written either way.
int unpackHelpRecords(const uint8_t *packed, int32_t packedSize, char *buffer, int32_t size,
                      int32_t *outLength = nullptr);
// The same for packedHelpText.
int unpackHelpText(char *buffer, int32_t size);
// The unpacked help text; unpacked by the first call, kept for the run.
const char *helpText();

// Skips the whole lines that are not shown in the current start mode ("w:" outside Linux mode
// only, "u:" in Linux mode only, "b:" never); returns the start of the next shown line, behind
// its "w:", "u:" or "x:" marker.
const char *skipKeyLayoutLines(const char *position);

// Anchor names (cut to 89 characters) to line numbers within the help block.
extern KeyMap helpIndex;
void registerHelpAnchor(const char *name, int32_t length, int32_t line);
// -1 after "broken help link: %s" when the name is unknown.
int32_t findHelpAnchor(const char *name);

// The longest help line taken; longer ones end a pass with "help overflow".
constexpr int32_t kHelpLineMax = 4087;

// The index entries of the text: a link line per chapter (with a blank line between chapters)
// and an indented link line per bracket heading. 0, or 9 after "help overflow".
int collectHelpIndex(const char *text, StringTable &entries);
// Adds the heading lines and the text to a block open for adding: the index in place of the
// "{index}" line, every anchor registered with its line within the block and blanked out.
// 0, or 9 at the first line that failed.
int addHelpLines(TextBlock *block, const char *text, const StringTable &entries);

// The how-to text of a menu command, null when it has none.
const char *howToText(int32_t id);

// The about box's texts.
extern const char *const kHelpProductTitle;
extern const char *const kAboutDescription;
