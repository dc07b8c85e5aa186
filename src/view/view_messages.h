#pragma once
#include <cstdint>

// Input state shared by all views, refreshed by the view message handler.
extern uint8_t shiftDown;
extern uint8_t ctrlDown;
extern uint8_t altDown;
extern uint8_t leftButtonDown;
extern uint8_t rightButtonDown;
extern uint8_t middleButtonDown;
