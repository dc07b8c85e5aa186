#include "search/search_toggles.h"

#include "view/text_view.h"

uint8_t lineMatchMode = 0;
int32_t lineMatchViews[2] = {-1, -1};

bool TextView::markFindMaskReset() {
  if (findMaskResetDelay <= 0 || findMaskResetPending) return false;
  findMaskResetPending = 1;
  composeBottomLines();
  redraw();
  return true;
}

// The other search toggles are not built yet.
void TextView::cycleFindMaskReset(int) {}
void TextView::toggleEasySettings() {}
void TextView::toggleClipWordGroup() {}
void TextView::toggleLineMatch() {}
void TextView::onCtrlB() {}
