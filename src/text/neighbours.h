#pragma once
#include <atomic>
#include <cstdint>

#include "base/app_log.h"  // traceMode: the log keeps it, its users find it here too

// What the engines above the text store need from the views: the Windows program (src/gui/)
// fills these in at its start; they live here, where every build sees them.

class TextView;

// Non-zero while a load, reload, wrap or help build runs (1 the start-up load, 2 the others);
// set by the busy scope of the views.
extern std::atomic<int32_t> reloadBusy;
// The one view that still takes input while busy; null when none.
extern std::atomic<TextView *> busyView;

// The views fill these in; while a hook is null its call does nothing and gives 0.
struct ViewHooks {
  TextView *(*firstView)() = nullptr;
  // The screen row in the middle of the text area.
  int32_t (*middleRow)(TextView *view) = nullptr;
  void (*setRowText)(TextView *view, int32_t row, const char *text) = nullptr;
  void (*setRowAttrs)(TextView *view, int32_t row, const char *attrs) = nullptr;
  void (*redraw)(TextView *view) = nullptr;
  void (*setStatus)(TextView *view, const char *text) = nullptr;
  // The character width of the view's font in pixels, 0 when not known.
  int32_t (*charWidth)(TextView *view) = nullptr;
  // The master frame's width in pixels.
  int32_t (*frameWidth)() = nullptr;
};
extern ViewHooks viewHooks;

TextView *firstView();
int32_t viewMiddleRow(TextView *view);
void viewSetRowText(TextView *view, int32_t row, const char *text);
void viewSetRowAttrs(TextView *view, int32_t row, const char *attrs);
void viewRedraw(TextView *view);
void viewSetStatus(TextView *view, const char *text);
int32_t viewCharWidth(TextView *view);
int32_t frameWidth();

// The number of views inside their message handler; kept by the views' message handler.
extern std::atomic<int32_t> viewNestingEntries;
int32_t viewNestingCount();
