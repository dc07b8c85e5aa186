#include "view/text_view.h"

// The wheel steps through hits while set; the lock cursor shows it.
void TextView::setWheelHitMode(int on, int) { wheelHitMode = static_cast<uint8_t>(on != 0); }

void TextView::updateCursor(int) {
  if (wheelHitMode && lockCursor)
    SetCursor(lockCursor);
  else
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}
