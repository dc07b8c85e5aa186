#pragma once
#include <cstdint>

// The temporary-file settings of the file commands: "-keeptmp" keeps their temporary files,
// "-showtmp" shows their names.
struct TempSettings {
  uint8_t keep = 0;
  uint8_t show = 0;
};
extern TempSettings tempSettings;
