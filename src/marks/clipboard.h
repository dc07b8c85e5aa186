#pragma once
#include <cstdint>

// Non-zero while the program itself writes the clipboard or the clip dialog is open.
extern int32_t clipPhase;
// Tick until which clipboard change notices follow our own write; 0 none.
extern int64_t clipIgnoreTick;
