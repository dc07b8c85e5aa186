// The on-screen buttons of a view: hit tests, hover timing and tooltips with their hint lines,
// the press and release dispatchers, the info box and the statistics text.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/clock.h"
#include "base/messages.h"
#include "base/text_utils.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "config/shell_installer.h"
#include "marks/clip_record.h"
#include "gui/marks/user_commands.h"
#include "gui/paint/view_menus.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_speed.h"
#include "text/text_store.h"
#include "gui/paint/buttons.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/program_start.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Works on rectangles filled in elsewhere: a button not drawn has a negative left edge and
// hitButton rejects it, so hover and click code need not know what is visible. hoverTooltips walks
// menus, panel and buttons and lets hoverButton time each one, with the timing state kept in the
// rectangle itself. onButtonClick and onButtonClickAlt are chains that act on the first slot hit
// and return 0 when the mouse is on nothing of theirs. Both paths share the hover ticks, the
// tooltip fields and the event log mode, so a click also influences what the next hover pass
// shows.
int32_t eventLogMode = 0;
// eventLogMode says how the log came to be shown: 0 is hidden, 1 lasts while the mouse rests on
// the log button, 2 is pinned by a click. Visibility is a flag of its own because a SHIFT click in
// mode 2 flips it without leaving the mode.
uint8_t eventLogVisible = 0;
uint8_t eventLogFullWidth = 0;
// Null means there is no snapshot and a right click on the log button copies the recent messages
// instead. A snapshot is released with free() after it was copied, so it must come from malloc or
// a relative.
char *joinedLogText = nullptr;
// In this code it only chooses which mouse gesture the bookmark hints describe: CTRL with the
// right button, or ALT with a click.
uint8_t bookmarksOnCtrlRight = 0;
uint8_t hideFilelessBookmarkSets = 0;
// Empty means no page is known: the button is then not placed in the top row and a click on it
// opens nothing.
char productInfoPage[200] = "";

namespace {

// Used twice: as the age at which a resting mouse stops renewing its tooltip, and as the time a
// tooltip stays after it was set. hitButton dates a clicked button back by the same 10000, so a
// longer life here needs the same change there, or clicked buttons would show their tooltip at
// once.
constexpr int64_t kTooltipLife = 10000;

// The buttons in the order the tooltips are looked up; the statistics button, the filtered-view
// icon and the two list-of-files buttons come after these.
struct ButtonTip {
  int slot;
  // Null: the text depends on the state (buttonTooltip).
  const char *text;
  // 1 keeps the tooltip text itself out of the event log; the extra lines of logHintLines are
  // still written.
  uint8_t noEcho;
};

// The lookup ends at the first row that claims the mouse, so rows below it are not visited in that
// pass. A row with a null text needs a case in buttonTooltip, otherwise its tooltip is empty.
const ButtonTip kButtonTips[] = {
    {BTN_RELOAD, "Reload changed files (F5)", 0},
    {BTN_POSTPONED_RELOAD, "Run postponed autoreload", 0},
    {BTN_SKIPPED_LARGE, nullptr, 0},
    {BTN_CLOSE, "Close current view. Add SHIFT to close all. (ESC)", 0},
    {BTN_MINIMIZE, "Minimize all windows (F12)", 0},
    {BTN_FULL_SIZE, "Toggle fullscreen size (F1)", 0},
    {BTN_TILING, nullptr, 0},
    {BTN_NEW_VIEW, "Create another view", 0},
    {BTN_FRAME_MODE, "Toggle window frame mode\nRight click for fixed size\noverscan mode", 0},
    {BTN_CYCLE, nullptr, 0},
    {BTN_CASE, "Toggle case sensitive search (F7)", 0},
    {BTN_ACCENT, "Toggle accent sensitive search", 0},
    {BTN_PUNCT, "Toggle punctuation sensitive search", 0},
    {BTN_COPY_BMSET, "Copy whole bookmark set to clipboard.", 0},
    {BTN_CLEAR_BMSET, "Clear current bookmark set.", 0},
    {BTN_BOOKMARKS, "Hide or show bookmarks (CTRL+Q)", 0},
    {BTN_HELP, "Display help text", 0},
    {BTN_ADDRESS, "Open or Append URL contents.", 0},
    {BTN_CONFIG_FILE, "Create or reload a config file.", 0},
    {BTN_SETUP, "Open options dialog.\nRight click to edit\nthe config file.", 0},
    {BTN_OPEN, "Open directory or file (CTRL+O)", 0},
    {BTN_OPEN2, "Open directory or file (CTRL+O)", 0},
    {BTN_APPEND, "Append directory or file content.", 0},
    {BTN_LOAD_CLIP, "Load clipboard contents", 0},
    {BTN_ASSIST, "Toggle assistance mode\n(popup menus on text selection)", 0},
    {BTN_LOAD_FILTER, "File Loading Filter", 0},
    {BTN_DESKTOP_ICON, "Create a Brelvin View desktop icon.", 0},
    {BTN_EVENT_LOG, nullptr, 1},
    {BTN_MAIN_FONT, "Select main font.", 0},
    {BTN_NOOPS, "Disable AND OR NOT * search operators (CTRL+F4).", 0},
    {BTN_FILTER, "Toggle filtered view\n(F4 or CTRL+A).", 0},
    {BTN_SHOWTAB, "Show TABs and Spaces (CTRL+T).", 0},
    {BTN_SHIGH, "Highlight full search result line (Ctrl+Shift+H).", 0},
    {BTN_NOSEQ, "Ignore word sequence on search (SHIFT+F4).", 0},
    {BTN_DETAILS, "Toggle details in filtered view (CTRL+D).", 0},
    {BTN_RFOCUS, "Toggle search result focus location (SHIFT+F2).", 0},
    {BTN_CLEAR_FIND, "Clear find mask (INSERT key)\n(or click on \": >\")", 0},
    {BTN_CLEAR_PATH, "Clear path mask (CTRL+M)\n(or click on \": >\")", 0},
    {BTN_PATH_UP, "Step path mask one directory up (CTRL+U).", 0},
    {BTN_LOCAL, "Set path mask to current file (CTRL+N).", 0},
    {BTN_DICTIONARY, nullptr, 0},
    {BTN_RESET, "Toggle auto reset of find mask (PAUSE key).", 0},
    {BTN_BOOKMARK_MASKS, "If bookmark has non-empty\nfind or path mask, use it.", 0},
    {BTN_FIND_DIALOG, nullptr, 0},
    {BTN_COPY_HINT, "CONTROL and LEFT BUTTON selects text to COPY.", 0},
    {BTN_BOOKMARK_HINT, nullptr, 0},
    {BTN_EASY, "Easy Settings Activation.", 1},
    {BTN_BAR_NEXT, "Next search result (F3)", 1},
    {BTN_BAR_PREV, "Previous search result (SHIFT+F3)", 1},
    {BTN_NEXT, "Next search result (F3)", 1},
    {BTN_PREV, "Previous search result (SHIFT+F3)", 1},
    {BTN_BACK, "Back to recent text\n(CTRL+Z)", 1},
    {BTN_FORWARD, "Forward to recent text\n(CTRL+SHIFT+Z)", 1},
    {BTN_WEB_PAGE, "Open webpage for more infos", 1},
    {BTN_BMSET_SELECT, "Bookmark set selectors.", 0},
    {BTN_BMSET_UNFILED, nullptr, 0},
    {BTN_ONE_CLICK, "Change search settings", 0},
    {BTN_USER_KEYS, nullptr, 0},
    {BTN_SAVE_FILE, "Save current file", 1},
    {BTN_REVERT_FILE, "Revert current file", 1},
    {BTN_SAVE_ALL, "Save all changed files", 1},
    {BTN_DROP_CHANGES, "Drop changes in all files", 1},
    {BTN_REEDIT, "Reedit first changed file", 1},
    {BTN_REEDIT_NEXT, "Reedit next changed file", 1},
    {BTN_STOP_EDIT, "Stop editing", 1},
    {BTN_STOP_SHIFT, "Stop horizontal shift\n(press ENTER key)", 1},
    {BTN_STOP_MONITOR, "Stop file monitor", 1},
};

// Parallel to the items of the menu, counted from 0, while itemAt counts from 1: the text at index
// 3 belongs to item 4, which loads the clipboard. The "@(10)" at the end of the first text is cut
// off by setTooltip and kept as the tooltip's link.
const char *const kOpenMenuTips[OpenMenu::kItems] = {
    "You may also right click on Open, press CTRL+O,\nor drag+drop folders from explorer. @(10)",
    "Use this if the folder dialog cannot select a file.",
    "May require a \"proxy\" entry in the config file.\nYou may drag+drop URLs from Firefox.",
    "If the clipboard contains plain text, load it.",
    "If the clipboard contains a list of absolute filenames\nor http:// URLs, click here to load "
    "those contents.",
    "Append further content after the already loaded text.\nOn drag+drop from explorer, press "
    "CTRL to append.",
    "Append further content after the already loaded text.\nOn drag+drop from explorer, press "
    "CTRL to append.",
    "Append further content after the already loaded text.\nOn drag+drop from Firefox, press CTRL "
    "to append.",
    "Append further content after the already loaded text.",
    "Append further content after the already loaded text.",
    "Open the loading filters dialog.",
};

// Same order as the items handled in onButtonClick, again shifted by one: index 3, "ask no more",
// is item 4, which switches the file name monitoring off.
const char *const kClipUrlTips[ClipUrlMenu::kItems] = {
    "Open the file(s) or URL(s) listed in the clipboard.",
    "Append the file(s) or URL(s) listed in the clipboard.",
    "Load nothing and close this menu.",
    "Load nothing and ask no more.",
};

// A menu item's rectangle (edges included) as a hit rectangle (right and bottom outside).
void placeFromMenu(HitRect &rect, const MenuRect &item) {
  // An absent item gets negative edges, which hitButton takes as not placed. Only the edges are
  // written here: the hover tick and flag must survive, because the rectangle is refilled on every
  // hover pass and a reset would restart the delay each time.
  if (!item.present()) {
    rect.left = rect.right = rect.top = rect.bottom = -1;
    return;
  }
  rect.left = item.left;
  // The menu counts its last pixel as inside and hitButton does not. An item from 10 to 49 becomes
  // 10 to 50, so that x = 49 still hits and x = 50 does not.
  rect.right = item.right + 1;
  rect.top = item.top;
  rect.bottom = item.bottom + 1;
}

// Has the plain signature traceHook needs. The line goes through "%s" so that percent signs in it
// are not read as format codes.
void logTraceLine(const char *line) { logMessage("%s", line); }

}  // namespace

// Entries that start with ":code:" are keys: the rest after the six characters is looked up as
// code page information. Everything else, null included, is handed back unchanged. TextView has a
// member of the same name, so its methods must call this one with a leading "::".
const char *tooltipText(const char *entryText) {
  if (entryText && strncmp(entryText, ":code:", 6) == 0) return codePageInfoText(entryText + 6);
  return entryText;
}

// Slots run through two arrays: 0 up to kButtonRects - 1 in the first, the next kHitRects2 in the
// second. hoverButton and logHintLines recognise a button by the address returned here, so this
// must stay a reference. A slot out of range yields one shared rectangle that is reset on each
// call, so writes to it do not last.
HitRect &TextView::buttonRect(int slot) {
  if (slot >= 0 && slot < kButtonRects) return buttonRects[slot];
  if (slot >= kButtonRects && slot < kButtonRects + kHitRects2) return hitRects2[slot - kButtonRects];
  static HitRect none;
  none = HitRect();
  return none;
}

void TextView::rectFromSize(HitRect &rect, int32_t x, int32_t y, int32_t width, int32_t height) {
  rect.set(x, y, width, height);
}

// The left and top edges are inside, the right and bottom edges outside, so two buttons that touch
// never both claim a pixel. With testOnly 0 a hit counts as a click and changes state; callers
// that only want to know where the mouse is must pass 1.
bool TextView::hitButton(HitRect &button, int32_t x, int32_t y, int testOnly) {
  // Tested first because a negative left edge marks a button that was not placed, whatever its
  // other edges say.
  if (button.left < 0) return false;
  if (x < button.left || x >= button.right || y < button.top || y >= button.bottom) return false;
  if (!testOnly) {
    // A clicked button does not show its tooltip right afterwards.
    button.hoverTick = currentTick() - 10000;
    clearButtonState();
  }
  return true;
}

// A query without side effects, since each test is made with testOnly 1. A button that is missing
// from the list is not reported even when it is drawn, so a new button of the text area has to be
// added here.
bool TextView::overTextButton(int32_t x, int32_t y) {
  static const int kSlots[] = {BTN_SAVE_FILE, BTN_REVERT_FILE, BTN_SAVE_ALL, BTN_DROP_CHANGES,
                               BTN_REEDIT, BTN_REEDIT_NEXT, BTN_STOP_EDIT, BTN_STOP_SHIFT,
                               BTN_STOP_MONITOR, BTN_BAR_FILTER, BTN_BAR_PREV, BTN_BAR_NEXT,
                               BTN_BACK, BTN_FORWARD, BTN_WEB_PAGE, BTN_BAR_FILE_LIST,
                               BTN_NEXT_FILE, BTN_PREV_FILE, BTN_OPEN2};
  for (int slot : kSlots)
    if (hitButton(buttonRect(slot), x, y, 1)) return true;
  return hitButton(tooltipLinkRect, x, y, 1);
}

// The counterpart for the search buttons. Accent, punctuation and details belong here as well,
// although drawFindLineButtons puts them 16 pixels lower, beside the path line.
bool TextView::overFindLineButton(int32_t x, int32_t y) {
  static const int kSlots[] = {BTN_NOOPS,  BTN_NOSEQ,     BTN_ONE_CLICK, BTN_CASE,
                               BTN_RESET,  BTN_SHOWTAB,   BTN_COPY_HINT, BTN_SHIGH,
                               BTN_USER_KEYS, BTN_LOCAL,  BTN_FIND_DIALOG, BTN_BOOKMARK_HINT,
                               BTN_RFOCUS, BTN_DICTIONARY, BTN_STATS,    BTN_NEXT,
                               BTN_PREV,   BTN_FILTER,    BTN_FILE_LIST,
                               BTN_ACCENT, BTN_PUNCT,     BTN_DETAILS};
  for (int slot : kSlots)
    if (hitButton(buttonRect(slot), x, y, 1)) return true;
  return false;
}

// A null text clears text, link and expiry but leaves the position. Otherwise a mark such as
// "@(10)" is taken out: the link becomes "10" and the visible text ends before the "@", so
// anything written after the closing bracket is lost too.
void TextView::setTooltip(const char *text, int keepPosition, int32_t x, int32_t y) {
  tooltipLink[0] = 0;
  if (!text) {
    tooltipText[0] = 0;
    tooltipExpiry = 0;
    return;
  }
  copyBounded(tooltipText, text, sizeof tooltipText);
  // Searched in the copy, since the text is cut in place. If the size limit cost the text its
  // closing bracket, there is no link and the mark stays readable in the tooltip.
  char *open = strstr(tooltipText, "@(");
  char *close = open ? strchr(open + 2, ')') : nullptr;
  if (close) {
    size_t n = static_cast<size_t>(close - (open + 2));
    // A link that is too long is shortened, leaving one byte for the terminator.
    if (n >= sizeof tooltipLink) n = sizeof tooltipLink - 1;
    memcpy(tooltipLink, open + 2, n);
    tooltipLink[n] = 0;
    *open = 0;
  }
  tooltipExpiry = currentTick() + kTooltipLife;
  // Only a positive x counts as a position; with 0 or less y is ignored as well. The tooltip then
  // goes to the mouse, unless keepPosition asks for it to stay where it is.
  if (x > 0) {
    tooltipX = x;
    tooltipY = y;
  } else if (!keepPosition) {
    tooltipX = mouseX;
    tooltipY = mouseY;
  }
}

// A small state machine kept in the rectangle: hoverTick 0 means the mouse is not on it, otherwise
// it holds the start of the hover, and flag turns 1 once the tooltip was shown. It returns true
// when the button claims the mouse. The very first contact returns false, so the caller goes on to
// the other buttons.
bool TextView::hoverButton(HitRect &button, int32_t x, int32_t y, const char *text, int noEcho) {
  char echo[500];
  // One buffer serves both uses: the log gets the text with the leading "!", the tooltip gets it
  // from echo + 1. Texts beyond 498 characters are cut.
  snprintf(echo, sizeof echo, "!%s", text ? text : "");
  const bool eventLog = &button == &buttonRect(BTN_EVENT_LOG);
  // An inactive view or a held mouse button counts as not hovering and falls through to the reset
  // at the end, so the delay starts again afterwards.
  if (active && !leftButtonDown && !rightButtonDown && hitButton(button, x, y, 1)) {
    if (eventLog && button.hoverTick == 0) {
      // Resting on the log button shows the log itself, not a tooltip.
      button.hoverTick = 1;
      // Only a hidden log is opened by hovering. One pinned by a click is in mode 2 and stays as
      // it is. The tick of 1 set above marks the hover as begun and lies so far back that no
      // tooltip follows.
      if (eventLogMode == 0) {
        eventLogMode = 1;
        eventLogVisible = 1;
        redraw();
      }
      return false;
    }
    if (button.hoverTick == 0) {
      button.hoverTick = currentTick();
      // The timer's 800 lies beyond the 600 checked below, so a hover pass made after it has fired
      // finds the delay over even if the mouse did not move.
      if (window) armTimer(window, 3, 800);
      return false;
    }
    int64_t elapsed = currentTick() - button.hoverTick;
    // The statistics take longer to read and so may stay three times as long as other tooltips.
    int64_t limit = &button == &buttonRect(BTN_STATS) ? 30000 : kTooltipLife;
    if (elapsed > 600 && elapsed < limit) {
      // Called on every pass while the mouse rests here, because hoverTooltips clears the tooltip
      // before each pass. The flag is passed as keepPosition: 0 the first time puts the tooltip at
      // the mouse, 1 afterwards keeps it from following.
      setTooltip(echo + 1, button.flag, 0, 0);
      // From here on runs once per hover, otherwise each pass would write the same lines to the
      // log again.
      if (button.flag) return true;
      button.flag = 1;
      if (!noEcho) {
        logMessage(" ");
        // Only the first line of a tooltip goes into the log: of "Clear find mask (INSERT
        // key)\n(or click on ...)" the part before the line break, with the "!" in front.
        const char *end = strchr(echo, '\n');
        logMessage("%.*s", static_cast<int>(end ? end - echo : static_cast<ptrdiff_t>(strlen(echo))),
                   echo);
      }
      logHintLines(button);
      redraw();
    }
    return true;
  }
  // Leaving the button closes a log that hovering opened. Mode 2 is not touched, so a pinned log
  // stays when the mouse moves away.
  if (eventLog && button.hoverTick != 0 && eventLogMode == 1) {
    eventLogMode = 0;
    eventLogVisible = 0;
    redraw();
  }
  button.flag = 0;
  button.hoverTick = 0;
  return false;
}

// Adds lines about modifier keys and the right button, which the tooltip has no room for. The slot
// is found by comparing addresses; the rectangles of menu items and panel labels are not among the
// slots, keep -1 and get no lines.
void TextView::logHintLines(HitRect &button) {
  int slot = -1;
  for (int i = 0; i < kButtonRects + kHitRects2; ++i)
    if (&buttonRect(i) == &button) slot = i;
  switch (slot) {
    case BTN_FILTER:
      // The lines depend on the mode: with the automatic filter on, the left click is explained,
      // with it off the right click that turns it on.
      if (autoFilter) logMessage("Left click to toggle current filter.");
      logMessage("!CTRL click to toggle details (CTRL+D).");
      if (!autoFilter) logMessage("!Right click for autofilter (CTRL+SHIFT+A).");
      break;
    case BTN_RESET: logMessage("!INSERT or SHIFT+BACKSPACE clears the find mask."); break;
    case BTN_RELOAD:
      logMessage("!Right click for autoreload (CTRL+SHIFT+L).");
      logMessage("!CTRL+F5 to reload selected file only.");
      break;
    case BTN_CONFIG_FILE:
      logMessage("!Right click to edit existing config.");
      logMessage("!CTRL+click to overwrite existing config.");
      break;
    case BTN_SETUP:
      logMessage("!Right click to edit config file instantly.");
      logMessage("!SHIFT click to reload config file changes.");
      break;
    case BTN_MAIN_FONT:
      logMessage("!Right click to select bookmark font.");
      logMessage("!CTRL+J to toggle second main font.");
      break;
    case BTN_SHIGH:
      logMessage("!in filter view: toggles highlight of all word hits.");
      logMessage("!or press CTRL twice on a word to set it highlighted.");
      break;
    case BTN_HELP: logMessage("!Right click to list user commands (CTRL+C)."); break;
    case BTN_DICTIONARY:
      // Names what the click will do, hence the opposite of the current setting.
      logMessage(settingsStore.getFlag(SET_AUTOSUGGEST) ? "!Right click to disable auto suggest."
                                                         : "!Right click to enable auto suggest.");
      break;
    case BTN_CASE:
      logMessage("!Right click to toggle word highlight case sensitivity.");
      logMessage(search.punctSensitive ? "!SHIFT click to ignore punctuation on search."
                                       : "![blue] Punctuation is ignored. SHIFT click to toggle.");
      logMessage(search.accentSensitive ? "!CTRL click to ignore accents on search."
                                        : "![blue] Accents are ignored. CTRL click to toggle.");
      break;
    case BTN_ADDRESS: logMessage("!URL means http:// or anonymous ftp:// files."); break;
    case BTN_USER_KEYS: logMessage("!Right click to list the current user keys."); break;
    case BTN_ONE_CLICK:
      logMessage(markExcluded ? "!Right click to show excluded text normal."
                              : "!Right click to gray out excluded text.");
      break;
    case BTN_FIND_DIALOG:
      logMessage("!To search without dialog, just type a word.");
      logMessage("!Or hold SHIFT, then click on word(s) to search.");
      break;
    case BTN_LOAD_CLIP:
      logMessage("!Right click to load clipboard content.");
      logMessage("!CTRL+Right click to append clipboard content.");
      logMessage("!CTRL+SHIFT+Right click to reset clipboard content.");
      break;
    case BTN_OPEN:
      logMessage("!Right click for extended Open dialog.");
      logMessage("!SHIFT click to use single file selection dialog.");
      break;
    case BTN_APPEND:
      logMessage("!Right click for extended Append dialog.");
      logMessage("!SHIFT click to use single file selection dialog.");
      break;
    case BTN_POSTPONED_RELOAD: logMessage("!reload files using the autoreload filter."); break;
    case BTN_FRAME_MODE: logMessage("!SHIFT or RIGHT click to toggle overscan mode."); break;
    case BTN_SAVE_FILE:
      logMessage("!SHIFT click to save then reedit next changed.");
      logMessage("!CONTROL click to save all changed files.");
      break;
    case BTN_REVERT_FILE:
      logMessage("!SHIFT to revert then reedit next changed.");
      logMessage("!CONTROL click to revert all changed files.");
      break;
    default: break;
  }
}

// Returns either a literal or the caller's buffer, so the result is good only until that buffer is
// used again; hoverButton copies it at once. A slot without a case gives an empty text, never
// null.
const char *TextView::buttonTooltip(int slot, char *buffer, size_t size) {
  switch (slot) {
    case BTN_SKIPPED_LARGE:
      snprintf(buffer, size, "Reload %ld skipped large files (%ld mb)",
               static_cast<long>(skippedFiles), static_cast<long>(skippedMegabytes));
      return buffer;
    case BTN_TILING:
      // The text names the layout a click leads to, not the current one: stacked views offer
      // vertical tiling.
      return masterFrame.stacked ? "Select vertical tiling (F2)" : "Select horizontal tiling (F2)";
    case BTN_CYCLE: return masterFrame.stacked ? "Cycle views up" : "Cycle views left";
    case BTN_EVENT_LOG: return eventLogMode != 0 ? "Hide event log." : "Show event log.";
    case BTN_DICTIONARY:
      // While the dictionary is being built its progress takes the place of the switch text.
      if (wordDictionary.isFeeding()) {
        snprintf(buffer, size, "%ld%% of dictionary created ...",
                 static_cast<long>(wordDictionary.progress));
        return buffer;
      }
      return settingsStore.getFlag(SET_GLOBALDICT) ? "Left click to disable the global dictionary."
                                                   : "Left click to enable the global dictionary.";
    case BTN_FIND_DIALOG:
      return configFile.filterOnCtrlF ? "Find Dialog (CONTROL+SHIFT+F)."
                                      : "Optional Find Dialog (CONTROL+F).";
    case BTN_BOOKMARK_HINT:
      return bookmarksOnCtrlRight ? "Hold CTRL, RIGHT click on word(s) to bookmark."
                                  : "Hold ALT, then click on word(s) to bookmark.";
    case BTN_BMSET_UNFILED:
      return hideFilelessBookmarkSets ? "Show also bookmark sets without file."
                                      : "Hide bookmark sets without file.";
    case BTN_USER_KEYS:
      return configFile.userKeys ? "Disable user defined keys" : "Enable user defined keys";
    default: return "";
  }
}

// Visits what lies on top first: open menus, then the panel, then the buttons, and ends at the
// first that claims the mouse. With an assistance popup open nothing is touched, not even the
// current tooltip.
bool TextView::hoverTooltips(int32_t x, int32_t y) {
  if (assistPopup.isOpen()) return false;
  // Tooltips set by hovering are cleared here and set again below if the mouse is still there. A
  // text that starts with "!" survives, which is how the message of onFilterButton stays until its
  // own expiry.
  if (tooltipText[0] != '!') setTooltip(nullptr, 0, 0, 0);
  if (openMenu.open) {
    for (int i = 0; i < OpenMenu::kItems; ++i) {
      // Placed anew on each pass, so the hover areas follow the menu wherever it was laid out.
      placeFromMenu(menuHover[i], openMenu.items[i].rect);
      if (hoverButton(menuHover[i], x, y, kOpenMenuTips[i], 0)) return true;
    }
  }
  if (clipUrlMenu.open) {
    for (int i = 0; i < ClipUrlMenu::kItems; ++i) {
      // Both menus share one array: the open menu has the first kItems entries, the clip menu
      // those after them.
      HitRect &r = menuHover[OpenMenu::kItems + i];
      placeFromMenu(r, clipUrlMenu.items[i].rect);
      if (hoverButton(r, x, y, kClipUrlTips[i], 0)) return true;
    }
  }
  if (togglePanel.shown) {
    for (int i = 0; i < kPanelEntries; ++i) {
      const char *tip = TogglePanel::tooltip(i);
      if (tip[0] && hoverButton(togglePanel.entries[i].label, x, y, ::tooltipText(tip), 0))
        return true;
    }
  }
  char buffer[500];
  for (const ButtonTip &b : kButtonTips) {
    const char *text = b.text ? b.text : buttonTooltip(b.slot, buffer, sizeof buffer);
    if (hoverButton(buttonRect(b.slot), x, y, text, b.noEcho)) return true;
  }
  HitRect &stats = buttonRect(BTN_STATS);
  bool on = hitButton(stats, x, y, 1);
  // The statistics are gathered only while the mouse is on the button. In the other case the call
  // merely resets the hover state, so its "---" is not displayed. Passing the button's own top as
  // y keeps the point inside the rectangle when hoverButton tests it again.
  if (on)
    showStatsInfo(true, x, stats.top);
  else
    hoverButton(stats, x, y, "---", 1);
  // Picks one of four pictures, 11 to 14: 2 is added for the automatic filter and 1 for a view
  // that is not the normal one. Automatic filter on in a filtered view gives 11 + 2 + 1 = 14.
  int zone = 11 + (autoFilter ? 2 : 0) + (viewMode() != VIEW_NORMAL ? 1 : 0);
  const PictureHotZone *hot = findHotZone(zone);
  // The call stands left of the "||" on purpose: it has to run even if another button already
  // claimed the mouse, or this one would keep an old hover state.
  on = hoverButton(buttonRect(BTN_BAR_FILTER), x, y, hot ? hot->tooltip : "", 0) || on;
  on = hoverButton(buttonRect(BTN_BAR_FILE_LIST), x, y, "List of files (F6)", 1) || on;
  on = hoverButton(buttonRect(BTN_FILE_LIST), x, y, "List of files (F6)", 1) || on;
  return on;
}

// Null closes the box. Its close rectangle is then reset too, so that a later click at that spot
// finds nothing.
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
  // Ten bytes of the buffer are kept unused, and a buffer of ten or less is left untouched, so the
  // caller must not read it in that case.
  if (!buffer || size <= 10) return;
  int32_t bytes = 0, lines = 0, words = 0;
  clipRecord.stats(&bytes, &lines, &words);
  snprintf(buffer, static_cast<size_t>(size - 10), "clipboard:\n%d bytes, %d lines, %d words",
           static_cast<int>(bytes), static_cast<int>(lines), static_cast<int>(words));
}

void TextView::statisticsText(char *text, int32_t size) {
  if (!text || size <= 0) return;
  int32_t clipBytes = 0, clipLines = 0, clipWords = 0;
  clipRecord.stats(&clipBytes, &clipLines, &clipWords);
  int32_t files = 0, lines = 0, allLines = 0;
  // Before the view has a store of its own the counts come from the main text.
  TextStore *shown = store ? store : &mainText;
  // Has to run before the counts below are read. They are the values for the whole text, used when
  // no path selection was counted.
  refreshFileCounts();
  files = shown->fileCount();
  lines = shown->textLineCount();
  allLines = shown->lineCount();
  // A path mask that selects no file selects no lines either: its counts stand, also at 0.
  if (pos.selectedFiles >= 0) {
    // Negative means not counted, so 0 files is a real result and is shown. Files and lines are
    // tested apart: files may come from the selection while the line count still covers the whole
    // text.
    files = pos.selectedFiles;
    if (pos.selectedLines >= 0) lines = static_cast<int32_t>(pos.selectedLines);
  }
  double km = 0, miles = 0, allKm = 0, allMiles = 0, clipKm = 0, clipMiles = 0;
  textDistance(lines, &km, &miles);
  textDistance(allLines, &allKm, &allMiles);
  textDistance(clipLines, &clipKm, &clipMiles);
  double searchKm = 0, kmh = 0, searchMiles = 0, mph = 0, mach = 0;
  textSpeed(pos.linesScanned, pos.searchMillis, &searchKm, &kmh, &searchMiles, &mph, &mach);
  // Both texts have the same layout and differ in miles or kilometres. The clipboard stays in
  // metres in either case, since its distance is small: 0.0123 km is shown as 12.3 m.
  if (settingsStore.getFlag(SET_SHOWMILES))
    snprintf(text, static_cast<size_t>(size),
             "%spath selects %d files,\n%d lines, %.1f miles\n\nwith file headers:\n%d lines, "
             "%.1f miles\n\nsearched in %d msec,\n%.0f miles/h, mach %.0f\n\ncopied to "
             "clipboard:\n%d bytes, %d lines,\n%d words, %.1f m\n%s",
             "\n", files, lines, miles, allLines, allMiles, static_cast<int>(pos.searchMillis),
             mph, mach, clipBytes, clipLines, clipWords, clipKm * 1000, " \n");
  else
    snprintf(text, static_cast<size_t>(size),
             "%spath selects %d files,\n%d lines, %.1f km\n\nwith file headers:\n%d lines, "
             "%.1f km\n\nsearched in %d msec,\n%.0f km/h, mach %.0f\n\ncopied to "
             "clipboard:\n%d bytes, %d lines,\n%d words, %.1f m\n%s",
             "\n", files, lines, km, allLines, allKm, static_cast<int>(pos.searchMillis), kmh,
             mach, clipBytes, clipLines, clipWords, clipKm * 1000, " \n");
}

// Serves two uses: the hover shows the full statistics as a tooltip, the click only the clipboard
// counts in the info box. x and y matter for the tooltip alone, where they must lie on the
// statistics button.
void TextView::showStatsInfo(bool asTooltip, int32_t x, int32_t y) {
  if (!asTooltip) {
    char text[500];
    clipboardStatsText(text, sizeof text);
    showInfoBox(text, 2);
    return;
  }
  char text[500];
  statisticsText(text, sizeof text);
  hoverButton(buttonRect(BTN_STATS), x, y, text, 1);
}

// ---- Releases.

void TextView::onFilterButton(int32_t x, int32_t y, int right, bool icon) {
  // icon tells the picture in the bar from the named button; only the picture explains the change
  // in a tooltip of its own. If x is 30 or less, x - 30 is no valid position for setTooltip and
  // the mouse position is used.
  if (right) {
    toggleAutoFilter();
    if (icon) {
      setTooltip(autoFilter ? "!every search will now\nbe filtered immediately."
                            : "!automatic result lists\nare now disabled.",
                 0, x - 30, y + 10);
      // Must follow setTooltip, which has just set the longer default life.
      tooltipExpiry = currentTick() + 5000;
      redraw();
    }
  } else if (ctrlDown) {
    // The details change only in the filtered view, but the message reports their state in each
    // view.
    if (viewMode() == VIEW_FILTERED) toggleFilterFileNames();
    showStatusf("details %s", filterFileNames ? "on" : "off");
  } else {
    toggleFilterView();
  }
}

// Only flips the setting and reports it. Accent folding affects what is found, so the callers
// start the search again.
void TextView::flipAccents() {
  search.accentSensitive = static_cast<uint8_t>(!search.accentSensitive);
  showBlueStatus(search.accentSensitive ? "accent sensitive search."
                                        : "ignoring accents and umlauts on search.",
                 1, 0);
}

void TextView::flipPunctuation() {
  search.punctSensitive = static_cast<uint8_t>(!search.punctSensitive);
  showBlueStatus(search.punctSensitive ? "punctuation sensitive search."
                                       : "ignoring some punctuation on search.",
                 1, 0);
}

// Menus and the panel are asked before the buttons they may cover. The chain stops at the first
// hit, which matters because each hit also changes hover state. Returns 1 when the click was used
// and 0 when it is left to the caller.
int TextView::onButtonClick(int32_t x, int32_t y, int right) {
  int item = openMenu.itemAt(x, y, true);
  if (item) {
    redraw();
    // Indexed by the item number, which starts at 1, so the first entry is a filler. Item 2 opens
    // the dialog in mode 8, item 7 in mode 1. The -1 entries belong to items that have a case of
    // their own; item 11 has no entry and must keep its case.
    static const int8_t kDialogModes[] = {0, 0, 8, 2, -1, -1, 1, 9, 3, -1, -1};
    switch (item) {
      case 4: loadClipboard(0); break;
      case 5: loadClipboardList(0); break;
      case 9: loadClipboard(1); break;
      case 10: loadClipboardList(1); break;
      case 11:
        openSetupWorkspace();
        redraw();
        break;
      default: openLoadDialog(kDialogModes[item]); break;
    }
    return 1;
  }
  item = clipUrlMenu.itemAt(x, y, true);
  if (item) {
    redraw();
    if (item == 1) loadClipboardList(0);
    if (item == 2) loadClipboardList(1);
    // Item 3 needs no line here: it counts as used and loads nothing.
    if (item == 4) configFile.clip.fileNameMonitoring = 0;
    return 1;
  }
  if (togglePanel.onClick(x, y)) {
    redraw();
    return 1;
  }
  auto hit = [&](int slot) { return hitButton(buttonRect(slot), x, y, 0); };

  if (hit(BTN_POSTPONED_RELOAD)) {
    // Reset before the reload, so that whatever the reload itself records afterwards is not wiped
    // out.
    reloadSkipped = 0;
    logMessage("[blue] reload using autoreload filter");
    reloadChanged(2, nullptr, nullptr, 0, 0);
  } else if (hit(BTN_SKIPPED_LARGE)) {
    skippedFiles = 0;
    skippedMegabytes = 0;
    logMessage("[blue] reload with large files");
    reloadChanged(6, nullptr, nullptr, 0, 0);
  } else if (hit(BTN_CLOSE)) {
    closeOrExit(1);
  } else if (hit(BTN_MINIMIZE)) {
    minimizeOrRestoreAllViews();
  } else if (hit(BTN_FULL_SIZE)) {
    toggleMaximize(0);
  } else if (hit(BTN_TILING)) {
    masterFrame.toggleTiling();
  } else if (hit(BTN_NEW_VIEW)) {
    onCommand(2356, 0, 0);
  } else if (hit(BTN_FRAME_MODE)) {
    if (!right && !shiftDown) {
      masterFrame.setFrameMode(0);
    } else {
      if (!masterMode && viewBorders) masterFrame.setFrameMode(0);
      masterFrame.setFrameMode(1);
    }
  } else if (hit(BTN_CYCLE)) {
    cycleViews(right ? 1 : -1);
  } else if (hit(BTN_CASE)) {
    if (ctrlDown || shiftDown) {
      // CTRL wins when both keys are held, so only one of the two settings changes per click.
      if (ctrlDown)
        flipAccents();
      else
        flipPunctuation();
      // Folding changed: the path selection has to be built again.
      resetFileSelection();
      // -1 marks the counts as unknown; until they are built again statisticsText falls back to
      // the whole text.
      pos.selectedFiles = -1;
      pos.selectedLines = -1;
      armSearchTimer(0);
    } else if (right) {
      markCase = static_cast<uint8_t>(!markCase);
      logMessage(markCase ? "case sensitive word highlights" : "ignoring case on word highlights");
      fillScreen();
      redraw();
    } else {
      pos.caseSensitive = static_cast<uint8_t>(!pos.caseSensitive);
      showBlueStatus(pos.caseSensitive ? "case sensitive search." : "ignoring case on search.", 1,
                     0);
      armSearchTimer(0);
    }
  } else if (hit(BTN_ACCENT)) {
    flipAccents();
    armSearchTimer(0);
  } else if (hit(BTN_PUNCT)) {
    flipPunctuation();
    armSearchTimer(0);
  } else if (hit(BTN_OPEN)) {
    // With CTRL the menu is skipped and the list of files in the clipboard is loaded directly, for
    // either mouse button.
    if (ctrlDown) {
      loadClipboardList(0);
    } else if (!right) {
      openMenu.open = static_cast<uint8_t>(!openMenu.open);
      redraw();
    } else {
      openLoadDialog(0);
    }
  } else if (hit(BTN_OPEN2)) {
    openLoadDialog(0);
  } else if (hit(BTN_APPEND)) {
    if (ctrlDown)
      loadClipboardList(1);
    else
      openLoadDialog(right ? 3 : 1);
  } else if (hit(BTN_NOOPS)) {
    toggleSearchOperators();
  } else if (hit(BTN_FILTER)) {
    onFilterButton(x, y, right, false);
  } else if (hit(BTN_NOSEQ)) {
    toggleSearchSequence();
  } else if (hit(BTN_DETAILS)) {
    toggleFilterFileNames();
  } else if (hit(BTN_CLEAR_FIND)) {
    setFindMask("", 0);
  } else if (hit(BTN_CLEAR_PATH)) {
    setPathMask("", 0);
  } else if (hit(BTN_PATH_UP)) {
    cutPathMask();
  } else if (hit(BTN_LOCAL)) {
    narrowToCurrentFile(shiftDown);
  } else if (hit(BTN_DICTIONARY)) {
    if (right) {
      int on = settingsStore.toggleFlag(SET_AUTOSUGGEST);
      showStatusf(on ? "find mask auto suggest enabled." : "find mask auto suggest disabled.");
    } else if (settingsStore.toggleFlag(SET_GLOBALDICT)) {
      settingsStore.setFlag(SET_AUTOSUGGEST, 1);
      showStatusf("creating global dictionary ...");
      startDictionaryBuild(this);
    } else {
      showStatusf("global dictionary disabled.");
      wordDictionary.clear();
    }
    // A completion offered before may come from the old dictionary state, so it is dropped in all
    // cases.
    completion[0] = 0;
  } else if (hit(BTN_RESET)) {
    cycleFindMaskReset(right);
  } else if (hit(BTN_BAR_NEXT) || hit(BTN_NEXT)) {
    nextHit();
  } else if (hit(BTN_BAR_PREV) || hit(BTN_PREV)) {
    prevHit();
  } else if (hit(BTN_BACK)) {
    if (ctrlDown)
      onCommand(2207, 0, 0);
    else
      stepBack(0);
  } else if (hit(BTN_FORWARD)) {
    stepForward(0);
  } else if (hit(BTN_WEB_PAGE)) {
    if (productInfoPage[0]) shellOpen(productInfoPage);
  } else if (hit(BTN_STOP_SHIFT)) {
    pos.hOffset = 0;
    refresh();
  } else if (hit(BTN_STATS)) {
    showStatsInfo(false, x, y);
  } else if (hit(BTN_BAR_FILTER)) {
    onFilterButton(x, y, right, true);
  } else if (hit(BTN_BAR_FILE_LIST) || hit(BTN_FILE_LIST)) {
    toggleFileList();
  } else if (hit(BTN_NEXT_FILE)) {
    gln(this);
  } else if (hit(BTN_PREV_FILE)) {
    prevFile();
  } else if (infoBoxText[0] && hitButton(infoBoxClose, x, y, 0)) {
    showInfoBox(nullptr, 0);
    redraw();
  } else {
    return 0;
  }
  return 1;
}

// ---- Presses.

// Opens the configuration file in notepad and watches it for the changes saved there.
static void editConfigInNotepadNow(TextView *view, const char *path) {
  char command[600];
  // The quotes keep a path with spaces together as one argument.
  snprintf(command, sizeof command, "notepad \"%s\"", path);
  int32_t code = 0;
  runCommand(view, command, &code, 0, 0);
  // The watch starts only if the configuration allows automatic loading.
  configFile.autoLoadConfigActive = configFile.autoLoadConfig;
}

// Shared by two buttons: setup is true for the options button and false for the config file
// button. Right click on either edits an existing file. Left click opens the options, or with the
// other button creates the file if none exists; CTRL overwrites an existing one.
int TextView::onConfigButtons(int right, bool setup) {
  if (setup && !right) {
    if (shiftDown) {
      int exists = 0;
      if (reloadConfigIfChanged(this, &exists, 0) == 0) {
        logMessage("[blue] no config changes to reload.");
        redraw();
      }
      return 1;
    }
    openSetup();
    return 1;
  }
  // While this is set hoverButton treats nothing as hovered, so it is cleared before an editor or
  // a file dialog takes over.
  rightButtonDown = 0;
  int exists = 0;
  int r = reloadConfigIfChanged(this, &exists, 0);
  // Results of 9 and more end every click here. Smaller positive ones end only a left click on the
  // config file button; a right click goes on to the editor.
  if (r >= 9 || (!setup && r > 0 && !right)) return 1;
  bool found = false;
  const char *path = configFile.locate(false, &found);
  if (!path) {
    logError(0, "unable to find location for config file");
    return 1;
  }
  if (found && right) {
    editConfigInNotepadNow(this, path);
  } else if (setup) {
    // Reached only by a right click on the options button when no file was found, since its left
    // click has returned above. An empty path leaves nothing to create, so the user gets
    // instructions instead.
    if (!path[0]) {
      logMessage("[error] no config file exists for editing.");
      logMessage("![note] left click on Setup / config to create.");
    } else {
      createConfigFile(path);
    }
  } else if (found && !ctrlDown) {
    showStatus("#no changes in config file.", 1, 1);
    logMessage("[note] no changes in config file.");
    logMessage("right click to edit.");
  } else {
    createConfigFile(path);
  }
  return 1;
}

// Handles the slots that onButtonClick leaves out, with the same return values. Statistics is the
// one slot in both, told apart by the modifier keys.
int TextView::onButtonClickAlt(int32_t x, int32_t y, int right) {
  auto hit = [&](int slot) { return hitButton(buttonRect(slot), x, y, 0); };
  // Tested before the buttons. The click is used up even when no reload runs, but the break is
  // requested only during one, so that it cannot stop some later operation.
  if (hitButton(stopArea, x, y, 0)) {
    if (reloadBusy) userBreak = 1;
    return 1;
  }
  if (hit(BTN_RELOAD)) {
    if (ctrlDown) {
      logMessage("[blue] reload with large files");
      reloadChanged(6, nullptr, nullptr, 0, 0);
    } else if (right || settingsStore.isAutoReload()) {
      onCtrlShiftL();
    } else if (shiftDown) {
      // curFile is the file under the mouse; when it is empty the click explains how to select one
      // instead of reloading everything.
      if (curFile[0]) {
        reloadChanged(1, curFile, nullptr, 0, 0);
      } else {
        logMessage("[error] no file selected for reload.");
        logMessage("[note] move the mouse over some text.");
      }
    } else {
      reloadChanged(1, nullptr, nullptr, 0, 0);
    }
  } else if (hit(BTN_COPY_BMSET)) {
    // A failed copy leaves the press to the caller.
    if (copyBookmarkList() != 0) return 0;
  } else if (hit(BTN_CLEAR_BMSET)) {
    clearBookmarkSet();
  } else if (hit(BTN_BOOKMARKS)) {
    toggleBookmarkDisplay(right);
  } else if (hit(BTN_HELP)) {
    if (right) {
      configFile.listUserCommands();
      redraw();
    } else {
      openHelp(shiftDown ? "1" : nullptr);
    }
  } else if (hit(BTN_CONFIG_FILE)) {
    return onConfigButtons(right, false);
  } else if (hit(BTN_SETUP)) {
    return onConfigButtons(right, true);
  } else if (hit(BTN_LOAD_CLIP)) {
    if (right) {
      if (settingsStore.getFlag(SET_ENABLECLIPAUTOMATION))
        openClipDialog();
      else
        loadClipboard(1);
    } else {
      // No key replaces the text (0), either key alone appends (1), both together reset the
      // clipboard content (2).
      loadClipboard(shiftDown && ctrlDown ? 2 : (shiftDown || ctrlDown) ? 1 : 0);
      clipChainBusy = 0;
    }
  } else if (hit(BTN_ASSIST)) {
    // Scrolling follows the assistance mode: turning it on also sets SET_SCROLLALL. Turning it off
    // clears that flag again, except with a right click, which leaves it alone.
    if (settingsStore.toggleFlag(SET_ASSIST)) {
      if (!settingsStore.getFlag(SET_SCROLLALL)) settingsStore.setFlag(SET_SCROLLALL, 1);
    } else if (!right) {
      settingsStore.setFlag(SET_SCROLLALL, 0);
    }
    masterFrame.updateMenu();
    refresh();
  } else if (hit(BTN_LOAD_FILTER)) {
    openSetupWorkspace();
    redraw();
  } else if (hit(BTN_DESKTOP_ICON)) {
    createDesktopIcon(windowHandle());
  } else if (hit(BTN_EVENT_LOG)) {
    onEventLogButton(right);
  } else if (hit(BTN_SHOWTAB)) {
    toggleTabDisplay();
  } else if (hit(BTN_SHIGH)) {
    toggleFilterHighlights();
  } else if (hit(BTN_RFOCUS)) {
    cycleResultFocus();
  } else if (hit(BTN_FIND_DIALOG)) {
    for (const char *line : {"! ", "!To search for a word:", "!click on it. or type it.", "! ",
                             "!To search a phrase:", "!press and hold the SHIFT key,",
                             "!then click on words in the same line."})
      logMessage("%s", line);
    redraw();
    openFindDialog(0);
  } else if (hit(BTN_COPY_HINT)) {
    for (const char *line : {" ", "!To copy to clipboard:", "!press and hold the CONTROL key,",
                             "!then click on words or lines."})
      logMessage("%s", line);
    redraw();
  } else if (hit(BTN_BOOKMARK_HINT)) {
    logMessage(" ");
    logMessage("[blue] bookmark file path is:");
    logMessage("[blue] \"%s\"", settingsStore.bookmarksPath());
    logMessage(" ");
    logMessage("!To create a bookmark:");
    if (bookmarksOnCtrlRight) {
      logMessage("!press and hold the CONTROL key,");
      logMessage("!then RIGHT click on words in the same line.");
    } else {
      logMessage("!press and hold the ALT key,");
      logMessage("!then click on words in the same line.");
    }
    redraw();
  } else if (hit(BTN_BMSET_UNFILED)) {
    hideFilelessBookmarkSets = static_cast<uint8_t>(!hideFilelessBookmarkSets);
    redraw();
  } else if (hit(BTN_ONE_CLICK)) {
    if (right) {
      markExcluded = static_cast<uint8_t>(!markExcluded);
      showBlueStatus(markExcluded ? "graying out excluded files" : "normal color for excluded files",
                     1, 0);
      fillScreen();
    } else {
      togglePanel.toggle();
    }
    redraw();
  } else if (hit(BTN_USER_KEYS)) {
    if (right) {
      configFile.listUserCommands();
      redraw();
    } else {
      configFile.userKeys = static_cast<uint8_t>(!configFile.userKeys);
      showBlueStatus(configFile.userKeys ? "using user defined keys." : "using default keyboard layout.",
                     1, 0);
      fillScreen();
      refreshAllViews(1);
    }
  } else if (ctrlDown && shiftDown && hit(BTN_STATS)) {
    // The keys are tested before the hit, so a plain press on the statistics button changes no
    // hover state here and returns 0.
    activateEasySettings();
    easyEmphasis = 1;
    for (int i = 0; i < 3; ++i) logMessage(" ");
    logMessage("[blue] Easy Settings Activated.");
    refreshAllViews(1);
    if (window) armTimer(window, 11, 2000);
  } else {
    return 0;
  }
  return 1;
}

// Right click copies the log, CTRL switches tracing, anything else changes how the log is shown.
// The first two return early and leave eventLogMode as it is.
void TextView::onEventLogButton(int right) {
  if (right) {
    const char *fresh = nullptr;
    const char *text = joinedLogText;
    const char *status = "recent log snapshot copied to clip.";
    if (!text) {
      fresh = recentMessagesText();
      text = fresh;
      status = "log copied to clipboard.";
    }
    if (text) clipRecord.copyText(text);
    showBlueStatus(status, 1, 0);
    fillScreen();
    redraw();
    // Only after copyText, because text may point to this very buffer. With no snapshot the
    // pointer is null, which free() accepts.
    free(joinedLogText);
    joinedLogText = nullptr;
    return;
  }
  if (ctrlDown) {
    traceMode = static_cast<uint8_t>(!traceMode);
    showStatus(traceMode ? "Trace mode on" : "Trace mode off", 1, 0);
    // The hook is null while tracing is off and logTraceLine while it is on, so it must change
    // together with traceMode.
    traceHook = traceMode ? logTraceLine : nullptr;
    return;
  }
  // In mode 2 SHIFT hides or shows the log but keeps it pinned, and a click without SHIFT closes
  // it. From mode 0 or 1 a click leads to mode 2: a log that hovering had opened stays when the
  // mouse leaves.
  if (eventLogMode == 2 && shiftDown) {
    eventLogVisible = static_cast<uint8_t>(!eventLogVisible);
  } else if (eventLogMode >= 2) {
    eventLogMode = 0;
    eventLogVisible = 0;
  } else {
    eventLogMode = 2;
    eventLogVisible = 1;
  }
  statusText[0] = 0;
  fillScreen();
  redraw();
}
