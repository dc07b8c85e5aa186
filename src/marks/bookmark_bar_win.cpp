#include "view/text_view.h"

// The wheel steps through hits while set.
void TextView::setWheelHitMode(int on, int) { wheelHitMode = static_cast<uint8_t>(on != 0); }

