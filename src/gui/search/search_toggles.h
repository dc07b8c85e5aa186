#pragma once
#include <cstdint>

// Line match: two views scroll together; the view numbers of the pair.
extern uint8_t lineMatchMode;
extern int32_t lineMatchViews[2];

// The find mask's automatic reset after a pause: on switch and delay in milliseconds.
extern uint8_t findMaskResetOn;
extern int32_t findMaskResetDelay;
