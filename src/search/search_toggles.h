#pragma once
#include <cstdint>

// Line match: two views scroll together; the view numbers of the pair.
extern uint8_t lineMatchMode;
extern int32_t lineMatchViews[2];
