#pragma once
#include <cstdint>

// Input state shared by all views, refreshed by the view message handler.
extern uint8_t shiftDown;
extern uint8_t ctrlDown;
extern uint8_t altDown;
extern uint8_t leftButtonDown;
extern uint8_t rightButtonDown;
extern uint8_t middleButtonDown;
// The word under the mouse while ALT is held (highlighted in every view once hoverWordShown is
// set) and the one before it.
extern char mouseWord[500];
extern char previousMouseWord[500];
