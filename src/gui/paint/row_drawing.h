#pragma once
#include <cstdint>

// How often a row came from the display cache, and how often it had to be drawn into it first.
extern int64_t drawCacheHits;
extern int64_t drawCacheMisses;

// Colours of an attribute code: the text colour (black for codes without one) and the
// background colour (white for codes without one; used in title and text rows only).
uint32_t attributeTextColour(unsigned char code, bool singleHit);
uint32_t attributeBackColour(unsigned char code, bool singleHit);
