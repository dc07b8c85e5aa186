#include "text/key_translation.h"

// The configuration reader sets it in every build; only the Windows message loop reads it.
uint8_t numericKeypadFlag = 0;
