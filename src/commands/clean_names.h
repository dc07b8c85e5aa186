#pragma once
#include <cstdint>

// Strict deblank: lower case, only a-z, digits, "." and "\" stay.
extern uint8_t strictNames;
