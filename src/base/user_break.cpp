#include "base/user_break.h"

std::atomic<uint8_t> userBreak{0};
std::atomic<uint8_t> exitOnBreak{1};
