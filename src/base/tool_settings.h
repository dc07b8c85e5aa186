#pragma once
#include <cstdint>

// The settings record of the file-tool layer. toolSettings is the live record the layer reads;
// toolSettingsCopy receives the file commands' own options.
struct ToolSettings {
  int32_t debug = 0;
  int32_t memcheck = 0;
  int32_t verbose = 0;
  uint8_t nowarn = 0;
  uint8_t noerr = 0;
  uint8_t nonote = 0;
  uint8_t echoonerr = 0;
};

extern ToolSettings toolSettings;
extern ToolSettings toolSettingsCopy;
