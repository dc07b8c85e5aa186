#pragma once
#include <cstdint>

// The configuration text built into the program: what a new bview-config.txt holds and what is
// read when no file exists. Generated from src/resources/default-config.txt.
extern const char builtinConfigText[];
// Its length in bytes, without the terminator.
extern const int32_t builtinConfigTextLength;
