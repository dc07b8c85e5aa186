#pragma once
#include <cstdint>

// The id of the running process (process_id_win.cpp, process_id_posix.cpp).
uint32_t systemProcessId();
