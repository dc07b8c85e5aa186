#pragma once
#include <cstdint>

// Set while a started user command's program is waited for.
extern uint8_t userCommandWaiting;
