#include "config/fonts.h"

HFONT mainfont = nullptr;
HFONT mainfont2 = nullptr;
HFONT smallfont = nullptr;
HFONT smallfont2 = nullptr;
HFONT menufont = nullptr;

// The fonts are not made yet: the views draw with the system font.
int createFonts() { return 9; }
