#pragma once
#include <atomic>
#include <cstdint>

// What the text store and the log need from the views and the rendering. The views and the
// rendering are built for Windows only, so these live here, where every build sees them.

// Non-zero while a load, reload, wrap or help build runs (1 the start-up load, 2 the others);
// set by the busy scope of the views.
extern std::atomic<int32_t> reloadBusy;

// The "-trace" start option: the program logs its inner steps.
extern uint8_t traceMode;
