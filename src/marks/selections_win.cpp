// Mouse selections and the scrolling that keys and gestures share; the selections' clipboard
// handling is not built yet, so nothing is read.
#include "view/text_view.h"
#include "view/view_messages.h"

namespace {

// The last top line that still shows text: the end of the text with the non-text rows below it.
int64_t scrollEnd(TextView *view) {
  return static_cast<int64_t>(view->lineCount()) + view->nonTextRows;
}

}  // namespace

void TextView::scrollUpLine() {
  uint32_t step = shiftDown && !hasSelection() ? 5 : 1;
  pos.topLine = pos.topLine > step ? pos.topLine - step : 0;
}

void TextView::scrollDownLine() {
  int64_t step = shiftDown && !hasSelection() ? 5 : 1;
  for (int64_t i = 0; i < step; ++i) {
    if (static_cast<int64_t>(pos.topLine) + rows >= scrollEnd(this)) break;
    ++pos.topLine;
  }
}

void TextView::scrollUpLines(int32_t n) {
  if (n < 0) n = 0;
  pos.topLine = pos.topLine > static_cast<uint32_t>(n) ? pos.topLine - n : 0;
}

void TextView::scrollDownLines(int32_t n) {
  if (n < 0) n = 0;
  int64_t end = scrollEnd(this);
  int64_t top = pos.topLine;
  // A whole page down while a page remains after it; else the last page.
  if (top + 2 * static_cast<int64_t>(n) < end) {
    top += n;
  } else {
    int64_t last = end - n;
    if (last > top) top = last;
  }
  pos.topLine = static_cast<uint32_t>(top < 0 ? 0 : top);
}

void TextView::onClipboardChanged() {}

// The modifier-key gestures and the copies of view text are not built yet.
void TextView::stampControlDown() {}
void TextView::onShiftReleased() {}
void TextView::onControlReleased() {}
void TextView::onAltReleased() {}
int TextView::pasteClipboard(int) { return 0; }

// The least of the mouse selections, until they are built: nothing is selected or followed.
void TextView::mouseMoveHook() {}
void TextView::mouseDownHook() {}
void TextView::trackSelection(int64_t, int32_t, int, int) {}
int TextView::actOnSelection(int, int, char, int) { return 1; }
int TextView::markRange(int, int) { return 1; }
int TextView::followLink(int64_t, int32_t, int, int *onLink, int) {
  if (onLink) *onLink = 0;
  return 1;
}
