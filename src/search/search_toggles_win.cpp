#include "view/text_view.h"

bool TextView::markFindMaskReset() {
  if (findMaskResetDelay <= 0 || findMaskResetPending) return false;
  findMaskResetPending = 1;
  composeBottomLines();
  redraw();
  return true;
}

#include "search/search_toggles.h"

uint8_t lineMatchMode = 0;
int32_t lineMatchViews[2] = {-1, -1};
// No clipboard word group is kept yet, so nothing is marked.
void TextView::markClipWords(const char *, char *, int32_t) {}
