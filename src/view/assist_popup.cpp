#include "view/assist_popup.h"

// Only closing exists until the popup itself is built.
void AssistPopup::close() { mode = 0; }
