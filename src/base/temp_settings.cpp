/*
 * Holds the shared temporary-file settings, both off at the start.
 */
#include "base/temp_settings.h"

TempSettings tempSettings;
