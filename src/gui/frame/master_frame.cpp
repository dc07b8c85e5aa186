/*
 * Keeps the rectangle the views are tiled in and places the views inside it. The area comes from
 * the work area, a parsed text or the frame window; distributeViews turns the views' weights into
 * shares of 100000, and placeViews converts these to pixels and hands them to the views. In master
 * mode the views are children of one frame and their positions count from its client area,
 * otherwise from the screen. After a change of the view table or of a weight, distributeViews has
 * to run before placeViews, which only reads the stored shares.
 */
#include "gui/frame/master_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/clock.h"
#include "base/message_box.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"
#include "gui/frame/view_window.h"

MasterFrame masterFrame;
int32_t viewBorderWidth = 0;
int32_t viewBorderHeight = 0;
int64_t lastMenuSelectTick = 0;

static const char kFrameClass[] = "BrelvinViewMasterFrame";

// Starts from the desktop window's rectangle and narrows it to the system's work area. When the
// query fails or the two do not overlap, the desktop rectangle stays.
int MasterFrame::readWorkArea() {
  GetWindowRect(GetDesktopWindow(), &workArea);
  RECT work;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    // IntersectRect empties its destination when nothing overlaps, so the result goes to a
    // separate rectangle first.
    RECT clipped;
    if (IntersectRect(&clipped, &workArea, &work)) workArea = clipped;
  }
  return 0;
}

// Has to run before setArea, whose limits are the screenWidth and screenHeight set here. A work
// area of 1920 by 1040 gives an area of 1880 by 980, 20 in from the left and top, and a
// dialogHeight of (900 / 15 + 1) * 15 + 20 = 935.
int MasterFrame::initWorkArea() {
  hasFrameWindow = masterMode;
  readWorkArea();
  screenWidth = workArea.right - workArea.left;
  screenHeight = workArea.bottom - workArea.top;
  width = screenWidth - 40;
  height = screenHeight - 60;
  x = workArea.left + 20;
  y = workArea.top + 20;
  usableWidth = width;
  thirdWidth = width / 3;
  halfWidth = width / 2;
  dialogHeight = ((height - 80) / 15 + 1) * 15 + 20;
  return 0;
}

// Sets the area and the sizes derived from it. Outside trace mode the size is limited first,
// because the position limits depend on it: on a screen 1920 wide, x 1800 with width 300 becomes
// width 450 and then x 1470. The upper limit is applied after the lower one, so it wins on a
// screen narrower than 450.
int MasterFrame::setArea(int32_t ax, int32_t ay, int32_t w, int32_t h, int32_t extra, int exact) {
  x = ax;
  y = ay;
  width = w;
  height = h;
  if (!traceMode) {
    if (width < 450) width = 450;
    if (width > screenWidth) width = screenWidth;
    if (height < 200) height = 200;
    if (height > screenHeight) height = screenHeight;
    if (x > screenWidth - width) x = screenWidth - width;
    if (x < 0) x = 0;
    if (y > screenHeight - height) y = screenHeight - height;
    if (y < 0) y = 0;
  }
  areaExtra = extra;
  usableWidth = width;
  thirdWidth = width / 3;
  halfWidth = width / 2;
  dialogHeight = exact ? height : ((height - 15) / 15) * 15 + 20;
  return 0;
}

// Reads the number after the next colon; false when there is no colon.
static bool nextNumber(const char **cursor, int32_t *out) {
  // Without a colon neither the cursor nor the output is touched; parseArea relies on that for its
  // default and parseSpace for its count.
  const char *colon = strchr(*cursor, ':');
  if (!colon) return false;
  *cursor = colon + 1;
  *out = atoi(*cursor);
  return true;
}

// Takes x:y:width:height with an optional fifth number, which is 20 when left out. Fewer than four
// numbers give 9 and leave the area as it was.
int MasterFrame::parseArea(const char *text) {
  const char *p = text;
  int32_t v[4] = {atoi(p), 0, 0, 0};
  for (int i = 1; i < 4; ++i)
    if (!nextNumber(&p, &v[i])) return 9;
  int32_t extra = 20;
  nextNumber(&p, &extra);
  return setArea(v[0], v[1], v[2], v[3], extra, 0);
}

// Takes one to four margins in the order top, right, bottom, left. A missing bottom repeats the
// top and a missing left repeats the right, so "10:20" means 10 above and below and 20 at both
// sides. On a work area of 1920 by 1040 at 0, 0 that gives 1880 by 1020 at 20, 10. Margins that
// leave less than 100 by 50 are refused with 9.
int MasterFrame::parseSpace(const char *text) {
  int32_t n[4] = {atoi(text), 0, 0, 0};
  int count = 1;
  const char *p = text;
  while (count < 4 && nextNumber(&p, &n[count])) ++count;
  int32_t top = n[0], right = n[0], bottom = n[0], leftMargin = n[0];
  if (count >= 2) right = leftMargin = n[1];
  if (count >= 3) bottom = n[2];
  if (count >= 4) leftMargin = n[3];
  readWorkArea();
  if (top >= workArea.bottom || leftMargin >= workArea.right) return 9;
  int32_t ax = workArea.left + leftMargin;
  int32_t ay = workArea.top + top;
  int32_t w = workArea.right - right - ax;
  int32_t h = workArea.bottom - bottom - ay;
  if (w < 100 || h < 50) return 9;
  return setArea(ax, ay, w, h, 20, 0);
}

int MasterFrame::getSpace(int32_t *top, int32_t *right, int32_t *bottom, int32_t *leftMargin) {
  *top = y;
  *right = workArea.right - x - width;
  *bottom = workArea.bottom - y - height;
  *leftMargin = x;
  return 0;
}

// Children of the frame are placed in its client coordinates, so the tiling origin is 0 there;
// top-level views need the area's screen position.
int32_t MasterFrame::left() { return isMasterMode() ? 0 : x; }
int32_t MasterFrame::top() { return isMasterMode() ? 0 : y; }
int32_t MasterFrame::areaWidth() {
  return isMasterMode() ? clientRect.right - clientRect.left : width;
}
int32_t MasterFrame::areaHeight() {
  return isMasterMode() ? clientRect.bottom - clientRect.top : height;
}
// The value counts in 100000ths of the area: 30000 of a width of 800 is 240. The division drops
// the fraction.
int64_t MasterFrame::relX(int64_t value) { return value * areaWidth() / 100000; }
int64_t MasterFrame::relY(int64_t value) { return value * areaHeight() / 100000; }

void MasterFrame::setTitle(const char *title) {
  if (frameWindow) SetWindowTextA(frameWindow, title);
}

// The window class has to be registered before. Creating and showing the window sends WM_SIZE into
// windowProc, so the area may already have been taken from the frame when this returns. The
// borders are 0 because views inside the frame are children.
int MasterFrame::createWindow() {
  viewBorderWidth = 0;
  viewBorderHeight = 0;
  // Shown with the program's show command, so that a start without activation stays so.
  frameWindow = CreateWindowExA(0, kFrameClass, "Brelvin View", WS_OVERLAPPEDWINDOW, x, y, width,
                                height, nullptr, nullptr, appInstance, nullptr);
  if (!frameWindow) return 9;
  ShowWindow(frameWindow, appShowCommand);
  GetClientRect(frameWindow, &clientRect);
  return 0;
}

// Stores a view's place in 100000ths of the area; the log shows whole percents. A rectangle that
// starts or reaches outside the area is refused and the view keeps its former one.
int setrelpos(TextView *view, int64_t x, int64_t y, int64_t w, int64_t h) {
  int px = static_cast<int>(x / 1000), py = static_cast<int>(y / 1000);
  int pw = static_cast<int>(w / 1000), ph = static_cast<int>(h / 1000);
  if (x < 0 || x > 100000 || y < 0 || y > 100000 || w < 0 || w > 100000 || h < 0 || h > 100000)
    return logError(0, "setrelpos: wrong position x=%d y=%d w=%d h=%d", px, py, pw, ph) + 9;
  if (x + w > 100000 || y + h > 100000)
    return logError(0, "setrelpos: wrong size x=%d y=%d w=%d h=%d", px, py, pw, ph) + 9;
  view->relRect[0] = x;
  view->relRect[1] = y;
  view->relRect[2] = w;
  view->relRect[3] = h;
  return 0;
}

// A view's width is its own weight plus whatever its right neighbour's weight falls short of 1000,
// so a wider view takes its gain from the view to its left. Weights 1000, 1200, 1000 count as 800,
// 1200 and 1000 and give 26666, 39999 and 33333. The sum comes to the first weight plus 1000 for
// each further view, so a first weight of 1000 keeps the total within 100000.
int MasterFrame::distributeViews() {
  int32_t n = viewCount;
  if (n <= 0) return 1;
  int64_t share = 100000 / n;
  int64_t position = 0;
  for (int32_t i = 0; i < n; ++i) {
    TextView *v = viewTable[i];
    int64_t effective = v->weight;
    if (i + 1 < n) effective += 1000 - viewTable[i + 1]->weight;
    int64_t relWidth = share * effective / 1000;
    // A maximised view gets the whole area, while the position still advances by its share so that
    // the others keep their places.
    if (v->maximised)
      setrelpos(v, 0, 0, 100000, 100000);
    else if (leanMode && !isMasterMode() && n == 1)
      setrelpos(v, 30000, 0, 40000, 100000);
    else
      setrelpos(v, position, 0, relWidth, 100000);
    position += relWidth;
  }
  return 0;
}

// With move 0 only the views' stored geometry changes, which is what a view without a window needs
// before createWindow; otherwise the windows move too.
int MasterFrame::placeViews(int move) {
  if (viewCount <= 0) return 1;
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    int64_t rx = v->relRect[0], ry = v->relRect[1], rw = v->relRect[2], rh = v->relRect[3];
    // Shares are stored as if the views stood side by side; for stacked views the axes are swapped
    // here, so a change of direction needs no new distribution.
    if (stacked) {
      int64_t t = rx;
      rx = ry;
      ry = t;
      t = rw;
      rw = rh;
      rh = t;
    }
    int32_t px = left() + static_cast<int32_t>(relX(rx));
    int32_t py = top() + static_cast<int32_t>(relY(ry));
    int32_t pw = static_cast<int32_t>(relX(rw));
    int32_t ph = static_cast<int32_t>(relY(rh));
    if (move)
      v->moveWindow(px, py, pw, ph);
    else
      v->setWindowRect(px, py, pw, ph);
  }
  return 0;
}

// Adds a view at a table position; a position out of range appends. The view enters the table
// before its window exists, because the tiling has to work out the rectangle that createWindow is
// given. Null is returned when the table is full, memory runs out or the window fails.
TextView *MasterFrame::insertView(int32_t at) {
  if (isMasterMode() && !frameWindow) createWindow();
  if (viewCount >= kMaxViews) {
    logError(0, "too many views, at most %d", kMaxViews);
    return nullptr;
  }
  if (at < 0 || at > viewCount) at = viewCount;
  uint8_t prefixMode = 0, sameLine = 0;
  mainText.getPrefix(&prefixMode, &sameLine);
  TextView *view = new (std::nothrow) TextView();
  if (!view) {
    reportOutOfMemory(5102, static_cast<int64_t>(sizeof(TextView)));
    return nullptr;
  }
  view->setPrefixFlags(prefixMode, sameLine);
  // Moves entries from the end so that none is overwritten, and renews each index, which has to
  // match the table position.
  for (int32_t i = viewCount; i > at; --i) {
    viewTable[i] = viewTable[i - 1];
    viewTable[i]->index = i;
  }
  viewTable[at] = view;
  view->index = at;
  ++viewCount;
  distributeViews();
  placeViews(0);
  if (view->createWindow(isMasterMode() ? frameWindow : nullptr, view->winX, view->winY,
                         view->winWidth, view->winHeight) == 0) {
    placeViews(1);
    return view;
  }
  showMessageBox("cannot create window.", "error", BOX_OK);
  // A view without a window would only be in the way: it leaves the table again.
  for (int32_t i = at; i + 1 < viewCount; ++i) {
    viewTable[i] = viewTable[i + 1];
    viewTable[i]->index = i;
  }
  --viewCount;
  viewTable[viewCount] = nullptr;
  delete view;
  distributeViews();
  placeViews(1);
  return nullptr;
}

void MasterFrame::broadcast(int code, int32_t) { TextView::updateAll(code); }

TextView *MasterFrame::activeView() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && viewTable[i]->active) return viewTable[i];
  return nullptr;
}

int MasterFrame::updateMenu() {
  if (!isMasterMode()) return 1;
  HMENU menu = frameWindow ? GetMenu(frameWindow) : nullptr;
  if (!menu) return 2;
  HMENU sub = GetSubMenu(menu, 1);
  if (!sub) return 3;
  UINT state = settingsStore.getFlag(SET_ASSIST) ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(sub, 0, MF_BYPOSITION | state);
  EnableMenuItem(sub, 1, MF_BYPOSITION | state);
  DrawMenuBar(frameWindow);
  return 0;
}

// Command 2110 switches the frame between maximised and restored. Others go to the current view,
// or to the first one when currentView lies outside the table, as it can after closeView, which
// does not adjust it itself.
int MasterFrame::onCommand(int32_t id) {
  if (id == 2110) {
    if (frameWindow) ShowWindow(frameWindow, IsZoomed(frameWindow) ? SW_RESTORE : SW_MAXIMIZE);
    return 0;
  }
  TextView *target = currentView >= 0 && currentView < viewCount ? viewTable[currentView]
                                                                 : (viewCount ? viewTable[0] : nullptr);
  return target ? target->onCommand(id, 0, 0) : 0;
}

// The frame was moved or sized: it becomes the area, and its margins the configured space.
void MasterFrame::takeFrameRect(bool clip) {
  // In master mode clientRect has to be up to date before this runs, since placeViews sizes the
  // views from it.
  readWorkArea();
  RECT r;
  GetWindowRect(frameWindow, &r);
  x = r.left < 0 ? 0 : r.left;
  y = r.top < 0 ? 0 : r.top;
  width = r.right - r.left;
  height = r.bottom - r.top;
  // The rectangle of a maximised window reaches past the screen edges: 1936 wide on a 1920 work
  // area is cut to 1920.
  if (clip) {
    int32_t ww = workArea.right - workArea.left, wh = workArea.bottom - workArea.top;
    if (width > ww) width = ww;
    if (height > wh) height = wh;
  }
  usableWidth = width;
  thirdWidth = width / 3;
  halfWidth = width / 2;
  distributeViews();
  placeViews(1);
  int32_t t, rt, b, l;
  getSpace(&t, &rt, &b, &l);
  snprintf(configFile.spaceText, sizeof configFile.spaceText < 41 ? sizeof configFile.spaceText : 41,
           "%d:%d:%d:%d", t, rt, b, l);
  configFile.touch(CONF_AREA);
  configFile.touch(CONF_SPACE);
}

LRESULT MasterFrame::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (wp == SIZE_MAXIMIZED || wp == SIZE_RESTORED) {
        // WM_SIZE can arrive before CreateWindowExA has returned the handle to createWindow. A
        // minimised frame is left out above, so its tiny size never becomes the area.
        if (!frameWindow) frameWindow = hwnd;
        GetClientRect(hwnd, &clientRect);
        takeFrameRect(true);
      }
      return 0;
    // A pure move sends no WM_SIZE, so the new position is taken when the drag ends.
    case WM_EXITSIZEMOVE:
      takeFrameRect(false);
      return 0;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP: {
      if (!isMasterMode() || viewCount == 0) break;
      TextView *v = currentView >= 0 && currentView < viewCount ? viewTable[currentView] : nullptr;
      if (!v) v = activeView();
      if (!v) v = viewTable[0];
      // WM_ACTIVATE keeps the state in the low word, with the minimised flag in the high word;
      // WM_ACTIVATEAPP passes a plain truth value.
      bool activating = msg == WM_ACTIVATE ? LOWORD(wp) != WA_INACTIVE : wp != 0;
      if (activating && v->window) SetFocus(v->window);
      return v->window ? SendMessageA(v->window, msg, wp, lp) : 0;
    }
    case WM_CLOSE:
      // With views open, the first view's closeOrExit handles the request; only an empty frame is
      // destroyed here.
      if (viewCount > 0) {
        shiftDown = 1;
        viewTable[0]->closeOrExit(1);
      } else {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) >= 2000) {
        onCommand(LOWORD(wp));
        return 0;
      }
      break;
    case WM_MENUSELECT:
      lastMenuSelectTick = currentTick();
      break;
    case WM_DESTROY:
      if (hwnd == frameWindow) frameWindow = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT CALLBACK masterFrameWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return masterFrame.windowProc(hwnd, msg, wp, lp);
}

// Stores the geometry without touching the window. The outer size is at least 100 and the inner
// size at least 10, so later layout has room to count. Rows are recalculated only once the font
// sizes are known, and a filtered list is laid out again only when the row count changed.
void TextView::setWindowRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  winX = x;
  winY = y;
  winWidth = w < 100 ? 100 : w;
  winHeight = h < 100 ? 100 : h;
  innerWidth = winWidth - viewBorderWidth;
  innerHeight = winHeight - viewBorderHeight;
  if (innerWidth < 10) innerWidth = 10;
  if (innerHeight < 10) innerHeight = 10;
  if (charWidth && lineHeight) {
    int32_t before = rows;
    recalcRowsColumns();
    if (rows != before) relayoutFilter();
  }
  pos.maskScrolled = 0;
  scrollMaskTexts();
}

void TextView::moveWindow(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!window) return;
  setWindowRect(x, y, w, h);
  // The window calls send their size and move messages before they return; the flag marks them as
  // caused by this move.
  moving = 1;
  if (masterFrame.isMasterMode())
    MoveWindow(window, winX, winY, winWidth, winHeight, TRUE);
  else
    SetWindowPos(window, maximised ? HWND_TOP : HWND_NOTOPMOST, winX, winY, winWidth, winHeight,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  moving = 0;
  scrollMaskTexts();
  fillScreen();
  redraw();
}

// Refused while a reload runs. The table is closed up before the window is destroyed, so messages
// sent by the destruction no longer find the view there.
int MasterFrame::closeView(int32_t at) {
  if (reloadBusy) return logError(0, "close blocked, load ongoing") + 9;
  if (at < 0 || at >= viewCount) return logError(0, "int. #2154636") + 9;
  TextView *closed = viewTable[at];
  if (!closed) return logError(0, "int. #2154637") + 9;
  for (int32_t i = at; i + 1 < viewCount; ++i) {
    viewTable[i] = viewTable[i + 1];
    viewTable[i]->index = i;
    // Weights depend on the right neighbour, so the moved views start again at 1000; this also
    // gives a new first view the weight that makes the shares add up.
    viewTable[i]->weight = 1000;
  }
  --viewCount;
  viewTable[viewCount] = nullptr;
  // The view that moved into the gap gets the focus, or the last one when the gap was at the end:
  // closing 1 of 0, 1, 2 picks the former 2.
  TextView *focus = viewCount > 0 ? viewTable[at < viewCount ? at : viewCount - 1] : nullptr;
  // Has to happen before the delete, or the global would point to freed memory.
  if (lastActiveView == closed) lastActiveView = focus;
  closed->destroyWindow();
  delete closed;
  if (isMasterMode() && focus) {
    for (int32_t i = 0; i < viewCount; ++i) {
      TextView *v = viewTable[i];
      // A maximised view hides the others in master mode; closing it must bring them back.
      v->hidden = 0;
      if (v == focus) continue;
      if (v->window) ShowWindow(v->window, SW_SHOWNOACTIVATE);
      v->setActive(0);
    }
    if (focus->window) {
      ShowWindow(focus->window, SW_SHOW);
      SetFocus(focus->window);
    }
    focus->setActive(1);
  }
  for (int32_t i = 0; i < viewCount; ++i) viewTable[i]->resetButtonBarEdge();
  distributeViews();
  placeViews(1);
  refreshViewTitles();
  return 0;
}

void MasterFrame::toggleTiling() {
  stacked = !stacked;
  broadcast(1, 0);
  placeViews(1);
  broadcast(2, 0);
}

// Switches between a common frame and separate top-level windows. The TextView objects stay and
// only their windows are made anew, with rebuilding set meanwhile.
void MasterFrame::setFrameMode(int overscan) {
  if (isMasterMode()) {
    RECT r{x, y, x + width, y + height};
    if (frameWindow) GetWindowRect(frameWindow, &r);
    readWorkArea();
    RECT clipped;
    if (IntersectRect(&clipped, &r, &workArea)) r = clipped;
    x = r.left;
    y = r.top;
    width = r.right - r.left;
    height = r.bottom - r.top;
    if (traceMode) logMessage("area %d %d %d %d", x, y, width, height);
    usableWidth = width;
    thirdWidth = width / 3;
    halfWidth = width / 2;
    rebuilding = 1;
    // The views' windows go first, since destroying the frame would take its children with it.
    for (int32_t i = 0; i < viewCount; ++i) viewTable[i]->destroyWindow();
    if (frameWindow) DestroyWindow(frameWindow);
    frameWindow = nullptr;
    hasFrameWindow = 0;
    masterMode = 0;
    viewBorders = overscan ? 0 : 1;
    // Comes after hasFrameWindow is cleared, because left, top and the area sizes choose their
    // coordinates by it.
    placeViews(0);
    for (int32_t i = 0; i < viewCount; ++i) {
      TextView *v = viewTable[i];
      v->createWindow(nullptr, v->winX, v->winY, v->winWidth, v->winHeight);
    }
  } else {
    rebuilding = 1;
    for (int32_t i = 0; i < viewCount; ++i) viewTable[i]->destroyWindow();
    hasFrameWindow = 1;
    masterMode = 1;
    viewBorders = 1;
    viewBorderWidth = 0;
    viewBorderHeight = 0;
    createWindow();
    // Needs the client rectangle that createWindow has just read.
    placeViews(0);
    for (int32_t i = 0; i < viewCount; ++i) {
      TextView *v = viewTable[i];
      v->createWindow(frameWindow, v->winX, v->winY, v->winWidth, v->winHeight);
    }
    if (traceMode) logMessage("area %d %d %d %d", x, y, width, height);
  }
  rebuilding = 0;
  // The clipboard viewer left the chain with its old window.
  if (configFile.clip.anyActive()) setClipViewer();
  configFile.touch(CONF_FRAMEMODE);
  broadcast(5, 0);
}

void MasterFrame::toggleMinimize() {
  if (!isMasterMode() || !frameWindow) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(frameWindow, &placement);
  ShowWindow(frameWindow, placement.showCmd == SW_SHOWMINIMIZED ? SW_RESTORE : SW_MINIMIZE);
}

void MasterFrame::toggleMaximize() {
  if (!isMasterMode() || !frameWindow) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(frameWindow, &placement);
  ShowWindow(frameWindow, placement.showCmd == SW_SHOWMAXIMIZED ? SW_RESTORE : SW_MAXIMIZE);
}

// A nonzero restore switches maximising off; otherwise it toggles. Only in master mode are the
// other views hidden; without a frame moveWindow puts the maximised one on top.
void TextView::toggleMaximize(int restore) {
  maximised = restore ? 0 : !maximised;
  if (masterFrame.isMasterMode()) {
    for (int32_t i = 0; i < viewCount; ++i) {
      TextView *v = viewTable[i];
      if (v == this) continue;
      v->hidden = maximised;
      if (v->window) ShowWindow(v->window, maximised ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
  }
  for (int32_t i = 0; i < viewCount; ++i) viewTable[i]->resetButtonBarEdge();
  masterFrame.distributeViews();
  masterFrame.placeViews(1);
}

// A negative direction widens the view by 200 at the cost of its left neighbour, a positive one at
// the cost of its right. With two equal views, a positive step on the first lowers the second's
// weight to 800, so the shares become 60000 and 40000. Gives 1 when nothing changed.
int TextView::changeWeight(int direction) {
  TextView *left = lview();
  TextView *right = rview();
  if (direction < 0 && left) {
    logMessage("[note] %d: inc own weight", index);
    if (weight >= 2000) return 1;
    // The left neighbour's share must not turn negative.
    if (left->weight + 1000 - (weight + 200) < 0) return 1;
    weight += 200;
  } else if (direction > 0 && right) {
    if (right->weight <= 200) return 1;
    TextView *beyond = right->rview();
    // The right neighbour's width also depends on the view beyond it: weight 400 with 1400 beyond
    // would come to 200 - 400, so the step is refused.
    int64_t shrunk = right->weight - 200 + (beyond ? 1000 - beyond->weight : 0);
    if (shrunk < 0) return 1;
    right->weight -= 200;
  } else {
    return 1;
  }
  masterFrame.distributeViews();
  masterFrame.placeViews(1);
  return 0;
}

// Gives 9 for a point outside the accepted grid, 1 when the click was used for resizing and 0 when
// it is left to others. Without SET_ONECLICKRESIZE only rows from rows - 2 on count. Two columns
// at either edge form the border.
int TextView::onBorderClick(UINT msg, int32_t x, int32_t y, int32_t row, int32_t column,
                            int32_t cols) {
  if (row > rows + 10 || column > cols) return 9;
  if (masterFrame.stacked || maximised) return 0;
  if (!settingsStore.getFlag(SET_ONECLICKRESIZE) && row < rows - 2) return 0;
  if (isOnScrollBar(x, y)) {
    if ((msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) && x >= barLeft + 10) {
      changeWeight(1);
      return 1;
    }
    return 0;
  }
  if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return 0;
  if (column < 2) {
    changeWeight(-1);
    return 1;
  }
  if (column >= cols - 2) {
    changeWeight(1);
    return 1;
  }
  return 0;
}

void TextView::raiseViews(int keepOrder) {
  if (viewCount < 2) return;
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]->maximised) viewTable[i]->toggleMaximize(1);
  if (keepOrder) return;
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW;
  // Each window is put on top in turn and this one last, so it ends above the others, all without
  // activation.
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (v != this && v->window) SetWindowPos(v->window, HWND_TOP, 0, 0, 0, 0, flags);
  }
  if (window) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
}

int TextView::takeOverWindowRect(int adopt) {
  if (!window) return 0;
  RECT r;
  if (!GetWindowRect(window, &r)) return 0;
  POINT origin{r.left, r.top};
  HWND parent = GetParent(window);
  // A child's stored position is relative to its parent's client area, while GetWindowRect gives
  // screen coordinates.
  if (parent) ScreenToClient(parent, &origin);
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (origin.x < 0 || origin.y < 0 || w < 300 || h < 300 || w - viewBorderWidth < 300 ||
      h - viewBorderHeight < 300)
    return 0;
  setWindowRect(origin.x, origin.y, w, h);
  // Only a sole maximised view passes its rectangle on as the area; the exact flag makes
  // dialogHeight the full height.
  if (adopt && maximised && viewCount == 1 && w >= 400 && h >= 300) {
    masterFrame.setArea(origin.x, origin.y, w, h, masterFrame.areaExtra, 1);
    return 1;
  }
  return 0;
}

bool TextView::isTwoOrThreeViews() { return viewCount == 2 || viewCount == 3; }
