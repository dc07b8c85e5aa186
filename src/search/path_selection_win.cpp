#include "view/text_view.h"

// The path-mask file selection is not built yet: there is nothing to rebuild.
void TextView::resetFileSelection() {}

void TextView::resetAllFileSelections() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->resetFileSelection();
}
