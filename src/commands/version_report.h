#pragma once
#include <cstdint>

class StringMap;

// Reads the pairs of a "$version:key=value,...$" record into the map: 0, or 9 when the text
// does not begin with the record's tag. At most 290 characters are looked at.
int parseVersionBlock(const char *text, int64_t length, StringMap &map);
