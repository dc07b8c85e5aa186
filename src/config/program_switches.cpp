/*
 * Gives the switches the values that hold until something assigns them.
 */
#include "config/program_switches.h"

uint8_t masterMode = 1;
uint8_t viewBorders = 1;
uint8_t leanMode = 0;
int32_t fixedTabSize = 0;
int32_t clipWriteDelay = 750;
int32_t activeBookmarkSet = -1;
