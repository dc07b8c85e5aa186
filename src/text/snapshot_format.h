#pragma once
#include <cstdint>

// The snapshot text: a document header line, the header area, then one section per file: the
// file header line (prefix, padding, attributes), the file name line, the content lines and one
// empty line.

// What the program writes as the first line of a text made in memory.
extern const char *const kDefaultSnapHeader;
// The built-in text shown when nothing was loaded.
extern const char *const kIntroText;
extern const char *const kDefaultFilePrefix;

// A key value is cut to this many characters.
constexpr int kPrefixKeyMax = 90;
// Room for a cluster prefix: the key value and "create ".
constexpr int kPrefixSize = kPrefixKeyMax + 8;

// Reads the file prefix from a document header line (":snapfile zmt," with ",lprefix=" or
// ",prefix=", or ":cluster zmt," with ",prefix="). prefix (kPrefixSize bytes) is emptied first.
// prefixMode is set for every snapshot header and for a cluster header with a prefix; sameLine
// when the file name stands on the header line itself. Returns the prefix length.
int32_t parseSnapshotHeader(const char *line, char *prefix, uint8_t *prefixMode,
                            uint8_t *sameLine);
