/*
 * Forwards calls from the text engines to the views through function pointers, so the engines need
 * no view code. Each wrapper checks its hook, and the view where it takes one, before calling;
 * otherwise it does nothing or gives 0 or null. The atomics beside them hold state shared with the
 * views.
 */
#include "text/neighbours.h"

std::atomic<int32_t> reloadBusy{0};
std::atomic<TextView *> busyView{nullptr};
ViewHooks viewHooks;
std::atomic<int32_t> viewNestingEntries{0};

TextView *firstView() { return viewHooks.firstView ? viewHooks.firstView() : nullptr; }

int32_t viewMiddleRow(TextView *view) {
  return view && viewHooks.middleRow ? viewHooks.middleRow(view) : 0;
}

void viewSetRowText(TextView *view, int32_t row, const char *text) {
  if (view && viewHooks.setRowText) viewHooks.setRowText(view, row, text);
}

void viewSetRowAttrs(TextView *view, int32_t row, const char *attrs) {
  if (view && viewHooks.setRowAttrs) viewHooks.setRowAttrs(view, row, attrs);
}

void viewRedraw(TextView *view) {
  if (view && viewHooks.redraw) viewHooks.redraw(view);
}

void viewSetStatus(TextView *view, const char *text) {
  if (view && viewHooks.setStatus) viewHooks.setStatus(view, text);
}

int32_t viewCharWidth(TextView *view) {
  return view && viewHooks.charWidth ? viewHooks.charWidth(view) : 0;
}

int32_t frameWidth() { return viewHooks.frameWidth ? viewHooks.frameWidth() : 0; }

int32_t viewNestingCount() { return viewNestingEntries; }
