// The least of the assistance popup, until it is built: it never opens.
#include "view/text_view.h"

int AssistPopup::open(int32_t, int32_t, int32_t, int, int) { return 9; }
void AssistPopup::close() {
  mode = 0;
  variant = 0;
}
void AssistPopup::onMouseMove(int32_t, int32_t) {}

void TextView::closePopup(int, int mode3Only) {
  if (mode3Only && assistPopup.mode != 3) return;
  assistPopup.close();
}
