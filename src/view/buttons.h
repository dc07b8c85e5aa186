#pragma once
#include <cstdint>

// Where each on-screen button keeps its hit rectangle: an index into TextView::buttonRects.
// The paint places the rectangle of every button it draws; clicks and tooltips test those.
enum ButtonSlot : int {
  // Window buttons at the top right, then help and assistance.
  BTN_CLOSE = 0,
  BTN_MINIMIZE,
  BTN_FULL_SIZE,
  BTN_TILING,
  BTN_NEW_VIEW,
  BTN_FRAME_MODE,
  BTN_CYCLE,
  BTN_HELP,
  BTN_ASSIST,
  // The icons of the assistance bar (and their small forms beside the help button).
  BTN_BAR_FILTER,
  BTN_BAR_NEXT,
  BTN_BAR_PREV,
  BTN_BACK,
  BTN_FORWARD,
  BTN_BAR_FILE_LIST,
  // The icon group left of the bottom bar.
  BTN_FILTER,
  BTN_NEXT,
  BTN_PREV,
  BTN_FILE_LIST,
  BTN_DIGITS,
  // The bottom bar, first row.
  BTN_NOSEQ,
  BTN_SHIGH,
  BTN_CLEAR_FIND,
  BTN_SHOWTAB,
  BTN_RESET,
  BTN_CASE,
  BTN_ONE_CLICK,  // also opens the search settings panel
  // Second row.
  BTN_NOOPS,
  BTN_RFOCUS,
  BTN_CLEAR_PATH,
  BTN_PATH_UP,
  BTN_LOCAL,
  BTN_USER_KEYS,
  BTN_DICTIONARY,
  // Status icons beside the text.
  BTN_SAVE_ALL,
  BTN_DROP_CHANGES,
  BTN_REEDIT,
  BTN_STOP_MONITOR,
  // Bookmark bar, event log, horizontal shift.
  BTN_BOOKMARK_MASKS,
  BTN_EVENT_LOG,
  BTN_STOP_SHIFT,
  // Anchors of the view's own menus.
  BTN_OPEN,
  BTN_LOAD_CLIP,
  BTN_SLOT_COUNT
};
static_assert(BTN_SLOT_COUNT <= 61, "the slots fit the view's button rectangles");

// The event log at the lower right: mode 0 hidden (fresh messages fade out), 1 shown while
// the mouse rests on its button, 2 shown until clicked again.
extern int32_t eventLogMode;
extern uint8_t eventLogVisible;
// Shown across the view instead of the right 400 px.
extern uint8_t eventLogFullWidth;
