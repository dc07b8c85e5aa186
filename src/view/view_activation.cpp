// Activation of views and the mouse position in the text.
#include "view/text_view.h"

// The position under the mouse is not followed yet: nothing changes.
int32_t TextView::locateMouse(int32_t, int32_t, TextBlock **outBlock) {
  if (outBlock) *outBlock = nullptr;
  return 0;
}
