#pragma once
#include <windows.h>

#include <cstdint>

// The five fonts the views draw with, created from the font slots of the settings store; null
// until created.
extern HFONT mainfont;    // slot 0
extern HFONT mainfont2;   // slot 1
extern HFONT smallfont;   // slot 2, book font 1
extern HFONT smallfont2;  // slot 3, book font 2
extern HFONT menufont;    // slot 4

// The slot's logical font: its numbers and a face name of at most 21 characters (the line
// spacing is no part of it).
void describeFont(int32_t slot, LOGFONTA *out);

// Creates all five from their slots. A slot without a face name, or one whose font cannot be
// created, keeps its previous font after an error message; an empty menu font name ends the
// run. 0.
int createFonts();
