// The on-screen buttons, as far as they are built: the tooltip, the info box and the hit test;
// no button is placed yet, so none is hit.
#include "view/text_view.h"

bool TextView::hoverTooltips(int32_t, int32_t) { return false; }
bool TextView::overTextButton(int32_t, int32_t) { return false; }
bool TextView::overFindLineButton(int32_t, int32_t) { return false; }
int TextView::onButtonClick(int32_t, int32_t, int) { return 0; }
int TextView::onButtonClickAlt(int32_t, int32_t, int) { return 0; }

#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text_utils.h"
#include "marks/clip_record.h"

bool TextView::hitButton(HitRect &button, int32_t x, int32_t y, int testOnly) {
  if (button.left < 0) return false;
  if (x < button.left || x >= button.right || y < button.top || y >= button.bottom) return false;
  if (!testOnly) {
    // A clicked button does not show its tooltip right afterwards.
    button.hoverTick = currentTick() - 10000;
    clearButtonState();
  }
  return true;
}

void TextView::setTooltip(const char *text, int keepPosition, int32_t x, int32_t y) {
  tooltipLink[0] = 0;
  if (!text) {
    tooltipText[0] = 0;
    tooltipExpiry = 0;
    return;
  }
  copyBounded(tooltipText, text, sizeof tooltipText);
  // "@(name)" names the help page the tooltip's link opens; the text ends before it.
  if (char *open = strstr(tooltipText, "@(")) {
    if (char *close = strchr(open + 2, ')')) {
      size_t n = static_cast<size_t>(close - open - 2);
      if (n >= sizeof tooltipLink) n = sizeof tooltipLink - 1;
      memcpy(tooltipLink, open + 2, n);
      tooltipLink[n] = 0;
      *open = 0;
    }
  }
  tooltipExpiry = currentTick() + 10000;
  if (x > 0) {
    tooltipX = x;
    tooltipY = y;
  } else if (!keepPosition) {
    tooltipX = mouseX;
    tooltipY = mouseY;
  }
}

void TextView::showInfoBox(const char *text, int kind) {
  if (text) {
    copyBounded(infoBoxText, text, sizeof infoBoxText);
    infoBoxTick = currentTick();
    infoBoxKind = kind;
  } else {
    infoBoxText[0] = 0;
    infoBoxTick = 0;
    infoBoxKind = 0;
    infoBoxClose = HitRect();
  }
  redraw();
}

void TextView::clipboardStatsText(char *buffer, int32_t size) {
  if (!buffer || size <= 10) return;
  int32_t bytes = 0, lines = 0, words = 0;
  clipRecord.stats(&bytes, &lines, &words);
  snprintf(buffer, static_cast<size_t>(size - 10), "clipboard:\n%d bytes, %d lines, %d words",
           static_cast<int>(bytes), static_cast<int>(lines), static_cast<int>(words));
}

// The statistics as the info box (kind 2, renewed after every copy while shown). The tooltip
// form waits for the tooltips.
void TextView::showStatsInfo(bool asTooltip, int32_t, int32_t) {
  if (asTooltip) return;
  char text[500];
  clipboardStatsText(text, sizeof text);
  showInfoBox(text, 2);
}
