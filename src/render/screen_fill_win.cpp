// The least of the screen composition and painting: plain rows in the main font, until the
// rendering is built.
#include <cstring>

#include "config/fonts.h"
#include "config/settings_store.h"
#include "view/text_view.h"

int TextView::fillScreen() {
  screenBlank = 1;
  int32_t count = lineCount();
  for (int32_t r = 0; r < rows && r < kScreenRows; ++r) {
    int64_t line = static_cast<int64_t>(pos.topLine) + r;
    setRowText(r, line < count ? lineText(static_cast<int32_t>(line)) : "", 0, 0);
    setRowAttrs(r, "", 0);
  }
  return 0;
}

void TextView::composeBottomLines() {}

// The rows the assistance bar covers at the top.
int32_t TextView::headerRowCount() {
  if (!settingsStore.getFlag(SET_ASSIST)) return 0;
  return lineHeight < 22 ? 2 : 1;
}

void TextView::scrollMaskTexts() {}

bool decorateHelpLinks(TextView *, int32_t, const char *, char *, int32_t) { return false; }
