#pragma once
#include <cstdint>

// Console output of the Windows ANSI code page (1252) in the OEM code page (850). Characters
// that 850 lacks go to look-alikes; bytes without a counterpart stay.
uint8_t ansiToDosChar(uint8_t c);
uint8_t dosToAnsiChar(uint8_t c);
