// The least of the assistance popup, until it is built: it never opens.
#include "view/text_view.h"

int AssistPopup::open(int32_t, int32_t, int32_t, int, int) { return 9; }
void AssistPopup::close() {
  mode = 0;
  variant = 0;
}
void AssistPopup::onMouseMove(int32_t, int32_t) {}
// Nothing to paint while it never opens.
void AssistPopup::paint(HDC) {}
int32_t AssistPopup::actionAt(int32_t, int32_t, int keepOpen) {
  if (!keepOpen) close();
  return 0;
}
int TextView::runPopupAction(int32_t, int32_t) { return 9; }
