// The least of the views' search timers and filtered views, until the search views are built.
#include "view/gui_seams.h"
#include "view/text_view.h"

void TextView::onTimer(UINT_PTR id) {
  if (window) killTimer(window, id);
}

void TextView::armHoverTimer() {}

uint32_t TextView::clampLine(int64_t line) {
  int64_t count = lineCount();
  if (line >= count) line = count - 1;
  if (line < 0) line = 0;
  return static_cast<uint32_t>(line);
}

void TextView::leaveFilter() { filterMode = 0; }
