#include "view/text_view.h"

bool TextView::markFindMaskReset() {
  if (findMaskResetDelay <= 0 || findMaskResetPending) return false;
  findMaskResetPending = 1;
  composeBottomLines();
  redraw();
  return true;
}
