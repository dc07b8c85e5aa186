#include "view/text_view.h"

bool TextView::markFindMaskReset() {
  if (findMaskResetDelay <= 0 || findMaskResetPending) return false;
  findMaskResetPending = 1;
  composeBottomLines();
  redraw();
  return true;
}

// No clipboard word group is kept yet, so nothing is marked.
void TextView::markClipWords(const char *, char *, int32_t) {}
