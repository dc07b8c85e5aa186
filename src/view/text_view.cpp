/*
 * Manages the life of the text views and how they act on each other through the shared viewTable.
 * A view finds its neighbours, its title arrow and its number from its index, so index, table slot
 * and viewCount have to agree. Row contents and painting are separate steps: fillScreen prepares
 * the rows, redraw paints them, and refresh does both in that order. The static methods walk the
 * table to send a command, an update code or the active state to several views. Stores are
 * borrowed, while each view owns its window and its draw cache.
 */
#include "view/text_view.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/command_line.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "text/app_log.h"
#include "text/load_target.h"
#include "text/loader_thread.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "view/gui_seams.h"
#include "view/app_startup.h"
#include "view/master_frame.h"
#include "view/view_messages.h"
#include "marks/bookmarks.h"

TextView *viewTable[kMaxViews] = {};
int32_t viewCount = 0;
TextView *scratchView = nullptr;
TextView *lastActiveView = nullptr;
char viewClassName[140] = "BrelvinView";
HINSTANCE appInstance = nullptr;
int appShowCommand = SW_SHOWNORMAL;
HCURSOR lockCursor = nullptr;
StringTable *globalHighlights = nullptr;
int32_t progressCharWidth = 0;

static int32_t detectedTabSize() { return tabSizeDetector.result(); }

// Every field starts from its declared value (the object is value-initialised member by member,
// so the fold maps and the highlight list stay intact); the settings are read here.
TextView::TextView() {
  assistPopup.setView(this);
  surf.setView(this);
  pos.caseSensitive = static_cast<uint8_t>(settingsStore.getFlag(SET_CASESEARCH));
  search.accentSensitive = static_cast<uint8_t>(settingsStore.getFlag(SET_ACCENTSEARCH));
  search.punctSensitive = static_cast<uint8_t>(settingsStore.getFlag(SET_PUNCTSEARCH));
  markCase = static_cast<uint8_t>(settingsStore.getFlag(SET_MARKCASE));
  search.searchseq = static_cast<uint8_t>(settingsStore.getFlag(SET_SEARCHSEQ));
  search.allowops = static_cast<uint8_t>(settingsStore.getFlag(SET_ALLOWOPS));
  autoFilter = static_cast<uint8_t>(settingsStore.getFlag(SET_AUTOFILTER));
  oneClickSearch = static_cast<uint8_t>(settingsStore.getFlag(SET_ONECLICKSEARCH));
  bookmarkTextMode = settingsStore.getFlag(SET_TEXTOVERBOOK) ? 0 : 2;
  markExcluded = static_cast<uint8_t>(settingsStore.getFlag(SET_MARKEXCLUDED));
  highlightWholeLine = static_cast<uint8_t>(settingsStore.getFlag(SET_HIGHRESULTLINE));
  clearSelection(1);
  clearNamedValue();
  clearMarkedRange();
  int32_t detected = detectedTabSize();
  // A fixed tab size wins, then the detected one, then 3: fixed 0 with detected 8 gives 8, and
  // both 0 give 3.
  pos.tabSize = fixedTabSize > 0 ? fixedTabSize : (detected > 0 ? detected : 3);
  drawCache = new (std::nothrow) DrawCache(&render);
}

// The window goes before the paint objects and the cache, so no paint message can arrive while
// they are being freed. The store is not deleted, because attachStore only borrows it.
TextView::~TextView() {
  if (filterMode != 0) leaveFilter(1);
  if (window) destroyWindow();
  releasePaintObjects();
  delete drawCache;
  drawCache = nullptr;
}

// Returns 0, or 9 when the window could not be made. The index must be set beforehand, since the
// title is built from it: without a viewClassId, index 0 gives "bview" and index 2 gives
// "bview_3".
int TextView::createWindow(HWND parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  unsigned long number = static_cast<unsigned long>(index) + 1;
  if (viewClassId[0])
    setTitle(0, "%.100s_%lu", viewClassId, number);
  else if (index > 0)
    setTitle(0, "bview_%lu", number);
  else
    setTitle(0, "bview");
  if (store != &mainText) attachStore(&mainText);
  DWORD style;
  // A parent outranks viewBorders: a child window has no frame of its own, whatever that setting
  // says.
  if (parent) {
    style = WS_CHILD | WS_CLIPSIBLINGS;
    viewBorderWidth = 0;
    viewBorderHeight = 0;
  } else if (viewBorders) {
    style = WS_OVERLAPPEDWINDOW;
    viewBorderWidth = 20;
    viewBorderHeight = 40;
  } else {
    style = WS_POPUP;
    viewBorderWidth = 0;
    viewBorderHeight = 0;
  }
  setWindowRect(x, y, w, h);
  snprintf(numberText, sizeof numberText, "%lu", number);
  window = CreateWindowExA(0, viewClassName, titleText, style, winX, winY, winWidth, winHeight,
                           parent, nullptr, appInstance, nullptr);
  if (!window) return 9;
  // CreateWindowExA already sends messages before it returns. The slot is still 0 during those, so
  // the view cannot be found through it until this line has run.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  measureFonts(nullptr);
  // The time-of-day background is looked at first after a second, then every ten.
  armTimer(window, 7, 1000);
  ShowWindow(window, appShowCommand);
  if (parent) SetFocus(window);
  markActive(this);
  lastActiveView = this;
  redraw();
  return 0;
}

void TextView::destroyWindow() {
  if (!window) return;
  // Cleared first because DestroyWindow sends messages while it runs, and those must no longer
  // find this view through the slot.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  window = nullptr;
}

// Starts unfiltered at the top: the count covers the whole store, or is 0 for a null store.
void TextView::attachStore(TextStore *textStore) {
  store = textStore;
  filteredCount = textStore ? textStore->lineCount() : 0;
  pos.topLine = 0;
}

// A null format keeps the stored text, so setTitle(1) just shows it again with a fresh arrow. With
// show 0 the text is only stored, which works before the window exists. The master frame gets the
// text without the arrow.
void TextView::setTitle(int show, const char *format, ...) {
  if (format) {
    va_list args;
    va_start(args, format);
    vsnprintf(titleText, sizeof titleText, format, args);
    va_end(args);
  }
  if (show && window) {
    snprintf(titleShown, sizeof titleShown, "%s%s", titleArrow(), titleText);
    SetWindowTextA(window, titleShown);
    if (masterFrame.isMasterMode()) masterFrame.setTitle(titleText);
  }
}

// The arrow depends on the index modulo 3 and on whether a view follows. Four views side by side
// show "< ", "| ", "> " and nothing; with only two, the second shows "> " because none follows it.
// Adding or removing a view can therefore change the arrow of another one, which refreshViewTitles
// puts right.
const char *TextView::titleArrow() {
  bool right = index + 1 < viewCount;
  bool stacked = masterFrame.stacked != 0;
  switch (index % 3) {
    case 0:
      if (!right) return "";
      return stacked ? "/\\ " : "< ";
    case 1:
      if (!right) return stacked ? "\\/ " : "> ";
      return stacked ? "= " : "| ";
    default:
      return stacked ? "\\/ " : "> ";
  }
}

void refreshViewTitles() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->setTitle(1);
}

void TextView::redraw() {
  if (hidden || !window) return;
  InvalidateRect(window, nullptr, FALSE);
  // UpdateWindow paints before it returns instead of waiting for the message loop, so the rows
  // must be filled by now.
  UpdateWindow(window);
  armHoverTimer();
}

void TextView::refresh() {
  fillScreen();
  redraw();
}

void TextView::refreshAllViews(int noRefill) {
  for (int32_t i = 0; i < viewCount; ++i) {
    if (!viewTable[i]) continue;
    if (!noRefill) viewTable[i]->fillScreen();
    viewTable[i]->redraw();
  }
}

// Codes 1 and 2 belong together: 1 saves the focus line before a layout change and 2 scrolls back
// to it afterwards. Unknown codes do nothing.
void TextView::update(int code) {
  switch (code) {
    case 1: rememberFocusLine(); break;
    case 2: restoreFocusLine(); break;
    case 3: redraw(); break;
    case 4: composeBottomLines(); break;
    case 5: refresh(); break;
    case 6: fillScreen(); break;
    default: break;
  }
}

void TextView::updateAll(int code) {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->update(code);
}

void TextView::updateOthers(int code) {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i] != this) viewTable[i]->update(code);
}

// The filtered list's leading rows are the search issue's; a normal view has none.
void TextView::rememberFocusLine() {
  int64_t line = lineAtFocusRow();
  // A focus row below the last line has no line to keep, so the top line stands in for it.
  keptFocusLine = line < lineCount() ? line : pos.topLine;
}

void TextView::restoreFocusLine() {
  // The number of rows may have changed since the line was saved, so the top line is worked out
  // anew and clamped to the valid range.
  pos.topLine = clampLine(topLineForFocus(keptFocusLine));
  setTitle(1);
  refresh();
}

TextView *TextView::lview() {
  if (index <= 0) return nullptr;
  if (index - 1 >= viewCount) {
    logError(0, "int. #21560622");
    return nullptr;
  }
  TextView *left = viewTable[index - 1];
  if (!left) {
    logError(0, "int. #21560623");
    return nullptr;
  }
  // A wrong index is only logged; the neighbour is still returned.
  if (left->index != index - 1) logError(0, "lview index error %d %d", left->index, index - 1);
  return left;
}

TextView *TextView::rview() {
  if (index + 1 >= viewCount) return nullptr;
  TextView *right = viewTable[index + 1];
  if (!right) {
    logError(0, "int. #21560624");
    return nullptr;
  }
  if (right->index != index + 1) logError(0, "rview index error %d %d", right->index, index + 1);
  return right;
}

// Steps left in a ring: with three views, index 0 leads to index 2. With fewer than two views it
// gives null, so a view is not returned as its own neighbour.
TextView *TextView::lviewWrap() {
  if (viewCount < 2) return nullptr;
  if (index > 0) return lview();
  TextView *last = viewTable[viewCount - 1];
  if (!last) logError(0, "int. #217150537");
  return last;
}

TextView *TextView::rviewWrap() {
  if (viewCount < 2) return nullptr;
  if (index + 1 < viewCount) return rview();
  TextView *first = viewTable[0];
  if (!first) logError(0, "int. #217150538");
  return first;
}

TextView *TextView::viewByNumber(int32_t number) {
  // Numbers count from 1, as in the window titles, so number 1 is slot 0.
  if (number < 1 || number > viewCount) return nullptr;
  TextView *view = viewTable[number - 1];
  if (!view) logError(0, "int. #217150539");
  return view;
}

void TextView::commandAllViews(int32_t id, int32_t a, int32_t b) {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->onCommand(id, a, b);
}

bool TextView::isHiddenByMaximize() {
  if (!masterFrame.isMasterMode()) return false;
  // Tested before hidden, so a maximised view does not count as covered even if its hidden flag is
  // set.
  if (maximised) return false;
  if (hidden) return true;
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i] != this && viewTable[i]->maximised) return true;
  return false;
}

bool TextView::usesLocalHighlights() { return settingsStore.getFlag(SET_LOCALHIGHLIGHT) != 0; }

// The shared list is made on first use. Callers must expect null, since the allocation can fail
// without throwing.
StringTable *TextView::highlightList() {
  if (usesLocalHighlights()) return &ownHighlights;
  if (!globalHighlights) globalHighlights = new (std::nothrow) StringTable();
  return globalHighlights;
}

void TextView::clearButtonState() {
  leftButtonDown = rightButtonDown = middleButtonDown = 0;
  pressedX = pressedY = pressedButton = -1;
}

const char *TextView::filePrefix() { return store ? store->prefixText() : mainText.prefixText(); }

void TextView::setPrefixFlags(uint8_t mode, uint8_t sameLine) {
  prefixMode = mode;
  nameOnPrefixLine = sameLine;
  multiFile = (store ? store : &mainText)->fileCount() > 1;
  if (fixedTabSize <= 0) {
    // Only a detected size above 0 replaces the current one; otherwise the old tab size stays.
    int32_t detected = detectedTabSize();
    if (detected > 0) pos.tabSize = detected;
  }
}

void TextView::setCurFile(const char *path) { copyBounded(curFile, path ? path : "", sizeof curFile); }

int32_t TextView::countFilesMatching(const char *masks) {
  return store ? store->countNameMatches(masks) : 0;
}

void TextView::setNamedValue(const char *name, int64_t value) {
  copyBounded(namedText, name ? name : "", sizeof namedText);
  namedValue = value;
}

void TextView::clearNamedValue() {
  namedText[0] = 0;
  namedValue = 0;
}

// Each key is one bit, so bit must lie between 0 and 31: bit 3 sets the value 8. Pressing and
// releasing both renew the tick.
void TextView::setHeldKey(int bit) {
  heldKeys |= 1u << bit;
  heldKeysTick = currentTick();
}

void TextView::clearHeldKey(int bit) {
  heldKeys &= ~(1u << bit);
  heldKeysTick = currentTick();
}

void TextView::cancelFindMaskReset(int noRedraw) {
  // The timer is stopped even when no reset is pending, but the bottom lines are composed again
  // only if one was.
  if (window) killTimer(window, 14);
  if (findMaskResetPending) {
    findMaskResetPending = 0;
    if (!noRedraw) {
      composeBottomLines();
      redraw();
    }
  }
}

void TextView::setActive(int on) {
  active = static_cast<uint8_t>(on != 0);
  if (on) {
    masterFrame.setCurrentView(index);
  } else {
    closePopup(0, 0);
    hoveredBookmark = -1;
  }
}

// Reaches only views in the table, so a new view needs its slot before createWindow calls this. A
// null view deactivates them all.
void TextView::markActive(TextView *view) {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    uint8_t was = v->active;
    v->setActive(v == view);
    // Only a view whose state changed is painted again, which spares the others a needless
    // repaint.
    if (was != v->active) v->redraw();
  }
}

void killAllViewTimers() {
  for (int32_t i = 0; i < viewCount; ++i) {
    HWND w = viewTable[i]->window;
    if (!w) continue;
    // The ids are tried without knowing which ones run, so timer 7 from createWindow ends here too
    // and is not armed again.
    for (UINT_PTR id = 1; id <= 20; ++id) {
      if (id == 16 && reloadBusy != 0) continue;
      killTimer(w, id);
    }
  }
}

