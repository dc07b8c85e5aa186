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
  // Anchors of the view's own menus, in the top row (button_layout.cpp).
  BTN_OPEN,
  BTN_LOAD_CLIP,
  // Placed by button_layout.cpp where the bars leave room: the top row (reload, setup, loading,
  // bookmark set), beside the find and path lines (hints, accents, punctuation, details), over
  // an empty view (the second open button) and beside the history icons (file steps). Those
  // without a click action (address, main font, Easy Settings, the set selectors and the
  // editor's own buttons) are never drawn.
  BTN_RELOAD,
  BTN_POSTPONED_RELOAD,
  BTN_SKIPPED_LARGE,
  BTN_ACCENT,
  BTN_PUNCT,
  BTN_COPY_BMSET,
  BTN_CLEAR_BMSET,
  BTN_BOOKMARKS,
  BTN_ADDRESS,
  BTN_CONFIG_FILE,
  BTN_SETUP,
  BTN_OPEN2,
  BTN_APPEND,
  BTN_LOAD_FILTER,
  BTN_DESKTOP_ICON,
  BTN_MAIN_FONT,
  BTN_DETAILS,
  BTN_FIND_DIALOG,
  // From here on in the second table of rectangles (TextView::buttonRect).
  BTN_COPY_HINT,
  BTN_BOOKMARK_HINT,
  BTN_EASY,
  BTN_WEB_PAGE,
  BTN_BMSET_SELECT,
  BTN_BMSET_UNFILED,
  BTN_SAVE_FILE,
  BTN_REVERT_FILE,
  BTN_REEDIT_NEXT,
  BTN_STOP_EDIT,
  BTN_NEXT_FILE,
  BTN_PREV_FILE,
  BTN_SLOT_COUNT,
  // The digit field is the statistics button.
  BTN_STATS = BTN_DIGITS
};
constexpr int kButtonRects = 61;
constexpr int kHitRects2 = 22;
static_assert(BTN_COPY_HINT == kButtonRects, "the first table is full before the second");
static_assert(BTN_SLOT_COUNT <= kButtonRects + kHitRects2, "the slots fit the view's rectangles");

// The event log at the lower right: mode 0 hidden (fresh messages fade out), 1 shown while
// the mouse rests on its button, 2 shown until clicked again.
extern int32_t eventLogMode;
extern uint8_t eventLogVisible;
// Shown across the view instead of the right 400 px.
extern uint8_t eventLogFullWidth;
// Bookmarks are made by CONTROL and a right click (else ALT and a click); bookmark sets
// without a file are left out of the selectors. Only the hint buttons read and flip these.
extern uint8_t bookmarksOnCtrlRight;
extern uint8_t hideFilelessBookmarkSets;
// The address of the product information page; empty: the web-page button does nothing.
extern char productInfoPage[200];

// A panel entry's tooltip text: ":code:" texts get the code page information.
const char *tooltipText(const char *entryText);
