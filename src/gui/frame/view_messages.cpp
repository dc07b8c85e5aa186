/*
 * Turns the window messages of a text view into calls on that view. While reloadBusy is set,
 * onMessage passes everything to onBusyMessage, which reacts to a few messages and leaves the rest
 * to Windows. Otherwise it snapshots the modifier keys into shared flags, counts the message in
 * viewNesting for as long as it is handled, and switches on the message number. Painting, keys,
 * mouse buttons, timers and activation go on to TextView methods, while wheel turns, clipboard
 * notices and private messages are worked out by the static helpers here. The flags describe the
 * moment the message was taken up, so code reached from a handler reads them instead of asking the
 * keyboard again.
 */
#include "gui/frame/view_messages.h"

#include <windowsx.h>

#include <cstdio>

#include "base/clock.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "marks/clip_record.h"
#include "gui/search/find_dialog.h"
#include "gui/search/search_toggles.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_window.h"

uint8_t shiftDown = 0;
uint8_t ctrlDown = 0;
uint8_t altDown = 0;
uint8_t altGestureMade = 0;
uint8_t leftButtonDown = 0;
uint8_t rightButtonDown = 0;
uint8_t middleButtonDown = 0;
int32_t lastKeyDown = 0;
TextView *lastMouseView = nullptr;
int32_t clipChainBusy = 0;
KeyMap viewNesting;
char mouseWord[500] = {};
char previousMouseWord[500] = {};

static int64_t viewKey(TextView *view) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(view));
}

// The count lives in the map's value pointer, so no allocation is needed per message.
MessageNestingScope::MessageNestingScope(TextView *view) : key(viewKey(view)) {
  // A view can get a second message while the first is still running, for instance through
  // SendMessage or a message box, so this is a count and not a flag: the nested message raises it
  // from 1 to 2.
  intptr_t count = reinterpret_cast<intptr_t>(viewNesting.getNum(key));
  viewNesting.putNum(key, reinterpret_cast<void *>(count + 1));
  // viewNestingEntries repeats the map's size and has to be set after each change to the map.
  viewNestingEntries = viewNesting.size();
}

MessageNestingScope::~MessageNestingScope() {
  // The entry can be gone if the map was changed while the message ran. Storing a count then would
  // bring back an entry that nothing removes later, so the mismatch is only logged.
  if (!viewNesting.containsNum(key)) {
    logError(0, "int. #2156606");
    viewNestingEntries = viewNesting.size();
    return;
  }
  // Only the stored key is used here, not the view itself, so the scope can end after its view has
  // been deleted.
  intptr_t count = reinterpret_cast<intptr_t>(viewNesting.getNum(key));
  // The last message takes the entry out instead of storing 0, which keeps the map's size equal to
  // the number of views with a message in progress.
  if (count <= 1)
    viewNesting.removeNum(key);
  else
    viewNesting.putNum(key, reinterpret_cast<void *>(count - 1));
  viewNestingEntries = viewNesting.size();
}

void takeModifierSnapshot() {
  // The top bit of the 16-bit key state means the key is held. The low bit is the toggle state and
  // is masked away.
  shiftDown = (keyState(VK_SHIFT) & 0x8000) ? 1 : 0;
  ctrlDown = (keyState(VK_CONTROL) & 0x8000) ? 1 : 0;
  altDown = (keyState(VK_MENU) & 0x8000) ? 1 : 0;
  // Windows reports AltGr as CONTROL plus ALT, so without this line typing with AltGr would look
  // like a CONTROL shortcut.
  if (altDown) ctrlDown = 0;
}

static unsigned long viewNumber(const TextView *view) {
  return static_cast<unsigned long>(view->index) + 1;
}

// While a load runs only the loading view reacts, and only to what stops or shows the load.
static LRESULT onBusyMessage(TextView *view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // This comes before the test for the loading view, so the monitoring timer of any view is armed
  // again during a load, not just that of the loading one. A monitorDelay below 200 is not armed
  // again.
  if (msg == WM_TIMER && wp == 16) {
    if (view->isMonitoring() && view->monitorDelay >= 200)
      armTimer(hwnd, 16, static_cast<UINT>(view->monitorDelay));
    else
      logMessage("[note] monitor stopped during reload.");
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  // A drop while loading loads nothing; its handle is ours to free.
  if (msg == WM_DROPFILES) {
    DragFinish(reinterpret_cast<HDROP>(wp));
    return 0;
  }
  // Closing a window while loading stops the load; the window stays.
  if (msg == WM_CLOSE) {
    // With reloadBusy set, closeOrExit only raises userBreak. DefWindowProcA is left out because
    // its answer to WM_CLOSE is to destroy the window.
    view->closeOrExit(1);
    return 0;
  }
  // When no loading view is recorded, every view passes this test and is handled below.
  TextView *loading = busyView;
  if (loading && loading != view) return DefWindowProcA(hwnd, msg, wp, lp);
  // Taken after the test above, so a message to a view that is not loading leaves the shared flags
  // as they were.
  takeModifierSnapshot();
  switch (msg) {
    case WM_KEYUP:
      if (wp == VK_ESCAPE) {
        view->closeOrExit(0);
        DefWindowProcA(hwnd, msg, wp, lp);
        return 0;
      }
      break;
    case WM_PAINT:
      view->paint(hwnd, view->textLeft, view->textTop);
      return 0;
    case WM_LBUTTONDOWN:
      if (view->hitButton(view->stopArea, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0)) userBreak = 1;
      break;
    case WM_ACTIVATE: {
      uint8_t was = view->active;
      bool on = LOWORD(wp) != WA_INACTIVE;
      view->setActive(on);
      if (on) lastActiveView = view;
      if (traceMode)
        logMessage(on ? "[blue] view %lu active (lp)" : "[blue] view %lu inactive (lp)",
                   viewNumber(view));
      // Redraws only on a real change of state, as the same activation can be reported more than
      // once.
      if (was != view->active) view->redraw();
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Passes the change notice along the chain unless it is one we are already handling.
static LRESULT onClipboardNotice(TextView *view, UINT msg, WPARAM wp, LPARAM lp) {
  if (traceMode) logMessage("received drawclip, phase=%ld", static_cast<long>(clipPhaseCounter));
  // SendMessageA below waits for the rest of the chain. If the chain leads back to this window,
  // the notice returns while the first one is still being handled, and this flag ends the circle.
  if (clipChainBusy) {
    logError(0, "too many clip messages, skipping");
    return 0;
  }
  clipChainBusy = 1;
  // A clipIgnoreUntil of 0 means nothing is to be ignored. An ignored notice is still forwarded
  // below, because the other programs in the chain need it.
  if (clipIgnoreUntil && clipIgnoreUntil > currentTick()) {
    if (traceMode) logMessage("ignoring clip event after own write");
  } else if (startupDone && view->index == 0 && clipPhaseCounter == 0 && clipRecord.hasText()) {
    // Stopping and arming the timer again merges a burst of notices into one read: with a
    // readDelay of 100, notices at 0 and 60 lead to a single read at about 160.
    killTimer(view->window, 12);
    if (configFile.clip.readDelay)
      armTimer(view->window, 12, configFile.clip.readDelay);
    else
      view->onClipboardChanged();
  }
  // Each viewer has to pass the notice on itself, otherwise the windows behind it never hear of
  // the change. A window that has vanished is forgotten so that it is not tried again.
  if (clipViewerNext) {
    if (IsWindow(clipViewerNext)) {
      if (traceMode)
        logMessage("[blue] forwarding clip change to %lxh",
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(clipViewerNext)));
      SendMessageA(clipViewerNext, msg, wp, lp);
    } else {
      if (traceMode) logMessage("[blue] next clipviewer window was closed");
      clipViewerNext = nullptr;
    }
  }
  clipChainBusy = 0;
  return 0;
}

static void refreshAfterWheel(TextView *view) {
  // In line match mode the wheel may have moved the partner without refreshing it, so all views
  // are refreshed once after the last step.
  if (lineMatchMode)
    TextView::refreshAllViews(0);
  else
    view->refresh();
}

static void onWheel(TextView *view, WPARAM wp) {
  // Stepping from hit to hit needs its modifier or button enabled in the settings, at least one
  // hit, and neither a selection in progress nor a drag in the overview.
  bool hitStepping = ((configFile.jumpResultsByShiftMwheel && shiftDown) ||
                      (configFile.jumpResultsByLbuttonMwheel && leftButtonDown)) &&
                     view->selectionAnchor < 0 && !view->overviewDrag && view->pos.hitCount > 0;
  // The high word is signed, and fine-grained wheels send less than 120 per message. The parts add
  // up here, so three messages of 40 make one step.
  view->wheelAccumulator += static_cast<short>(HIWORD(wp));
  if (view->assistPopup.isOpen()) {
    view->clearSelection(1);
    view->assistPopup.close();
    view->refresh();
  }
  if (view->wheelAccumulator >= 120) {
    if (hitStepping) {
      // Hit stepping moves by one hit per message however far the wheel turned, so the rest of the
      // sum is dropped.
      view->wheelAccumulator = 0;
      view->setWheelHitMode(1, 1);
      view->updateCursor();
      view->prevHit();
      return;
    }
    while (view->wheelAccumulator > 0) {
      view->wheelAccumulator -= 120;
      // Testing before subtracting stops the line number from going below the start of the file: a
      // top line of 3 becomes 0.
      view->pos.topLine = view->pos.topLine < 5 ? 0 : view->pos.topLine - 5;
      if (shiftDown) view->scrollPartner(-5, 0);
    }
    refreshAfterWheel(view);
  } else if (view->wheelAccumulator <= -120) {
    if (hitStepping) {
      view->wheelAccumulator = 0;
      view->setWheelHitMode(1, 2);
      view->updateCursor();
      view->nextHit();
      return;
    }
    while (view->wheelAccumulator < 0) {
      view->wheelAccumulator += 120;
      // A step is allowed while the end is still below the window. With 100 lines, 2 non-text rows
      // and 40 rows, the limit is a top line of 62, so a step from 61 goes to 66 and the next one
      // is refused. The accumulator moves either way, which ends the loop.
      if (static_cast<int64_t>(view->pos.topLine) + view->rows <
          static_cast<int64_t>(view->lineCount()) + view->nonTextRows) {
        view->pos.topLine += 5;
        if (shiftDown) view->scrollPartner(5, 0);
      }
    }
    refreshAfterWheel(view);
  }
}

// Messages that other programs send to a view (1285 and 1287..1293 are not ours to take).
static bool onPrivateMessage(TextView *view, UINT msg, WPARAM wp, LPARAM lp, LRESULT *result) {
  *result = 0;
  switch (msg) {
    case WM_USER + 256:
      searchDelayOverride = static_cast<int32_t>(lp);
      return true;
    case WM_USER + 257:
      view->search.searchseq = static_cast<uint8_t>(lp & 0xff);
      return true;
    case WM_USER + 258:
      view->refresh();
      return true;
    // Accepted and answered with 0, with nothing else done.
    case WM_USER + 259:
      return true;
    case WM_USER + 260:
      logMessage("ext. activate %d", static_cast<int>(wp));
      view->activate(static_cast<int>(wp & 0xff));
      return true;
    case WM_USER + 262:
      dictionaryFeedSlice(view);
      return true;
    case WM_USER + 270:
      view->onClipboardChanged();
      return true;
    default:
      return false;
  }
}

LRESULT TextView::onMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A message handled during a load is not counted in viewNesting, and onBusyMessage takes its own
  // modifier snapshot.
  if (reloadBusy) return onBusyMessage(this, hwnd, msg, wp, lp);
  takeModifierSnapshot();
  const int32_t x0 = textLeft, y0 = textTop;
  MessageNestingScope nesting(this);
  switch (msg) {
    case WM_DESTROY:
      // A window that is still bound to its view going away ends the program.
      closeFindDialog();
      waitNotBusy(this, "exit");
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      // The close box of a top-level view is the close command.
      closeOrExit(1);
      return 0;
    case WM_MOVE:
    case WM_SIZE:
      // While moving is set, position and size messages are swallowed and the window rectangle is
      // not taken over.
      if (!moving) {
        takeOverWindowRect(!masterFrame.isMasterMode());
        fillScreen();
        redraw();
      }
      return 0;
    case WM_ACTIVATE:
      onViewActivate(LOWORD(wp) != WA_INACTIVE);
      return 0;
    case WM_PAINT:
      paint(hwnd, x0, y0);
      return 0;
    case WM_ACTIVATEAPP:
      onAppActivate(wp != 0);
      return 0;
    case WM_CANCELMODE:
      // Under Wine a view losing the mouse gets no deactivation of its own.
      if (configFile.linuxMode) {
        uint8_t was = active;
        setActive(0);
        if (traceMode) logMessage("[blue] view %lu inactive (wcm)", viewNumber(this));
        setTooltip(nullptr, 0, 0, 0);
        if (was) redraw();
      }
      return 0;
    case WM_SETCURSOR:
      // During a flight the surf engine keeps its sizing cursor.
      if (surf.state == SurfEngine::IDLE && lockCursor) updateCursor();
      // A nonzero answer tells Windows that the cursor is settled. DefWindowProcA would put back
      // the arrow of the window class.
      return 1;
    case WM_MOUSEACTIVATE:
      if (!masterFrame.isMasterMode()) return 0;
      masterFrame.setCurrentView(index);
      // Windows sends WM_ACTIVATE to top-level windows only, so inside the master frame the change
      // of view is made by hand: the others become inactive first, then this one takes the focus
      // and is activated.
      for (int32_t i = 0; i < viewCount; ++i) {
        TextView *other = viewTable[i];
        if (!other || other == this) continue;
        other->setActive(0);
        other->redraw();
      }
      SetFocus(hwnd);
      onViewActivate(1);
      // MA_ACTIVATE lets the click through, so it also arrives as a normal button message.
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGING:
      // DefWindowProcA is skipped because it would apply the minimum and maximum window sizes at
      // this point.
      return 0;
    case WM_NCPAINT:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_COMMAND:
      if (LOWORD(wp) == 105) {
        DestroyWindow(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_ENTERSIZEMOVE:
      inSizeMove = 1;
      return 0;
    case WM_EXITSIZEMOVE:
      inSizeMove = 0;
      logMessage("[blue] area %ld:%ld:%ld:%ld:%ld", static_cast<long>(masterFrame.x),
                 static_cast<long>(masterFrame.y), static_cast<long>(masterFrame.width),
                 static_cast<long>(masterFrame.height), static_cast<long>(masterFrame.areaExtra));
      if (takeOverWindowRect(!masterFrame.isMasterMode()) == 1)
        showBlueStatus("Window Creation Area was changed.", 0, 0);
      fillScreen();
      redraw();
      return 0;
    case WM_DRAWCLIPBOARD:
      return onClipboardNotice(this, msg, wp, lp);
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_TIMER:
      onTimer(wp);
      return 0;

    // ---- Keys and mouse: their branches go here.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return onKeyMessage(hwnd, msg, wp, lp);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return onMouseMessage(hwnd, msg, wp, lp);
    // ---- end of keys and mouse.

    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // The view class is registered without CS_DBLCLKS, so a quick second click normally arrives
      // as another plain button-down.
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
      onWheel(this, wp);
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP: {
      char name[40];
      // The high word is the button number, which gives names such as xbutton1down or xbutton2up
      // for runUserKey to look up.
      snprintf(name, sizeof name, msg == WM_XBUTTONDOWN ? "xbutton%ludown" : "xbutton%luup",
               static_cast<unsigned long>(HIWORD(wp)));
      if (traceMode) logMessage("[blue] %s", name);
      runUserKey(name, 0);
      // Returning here also keeps DefWindowProcA from turning the button release into a back or
      // forward command.
      return 1;
    }
    default: {
      LRESULT result;
      // The helper sets result on every call, but it counts only when the helper took the message;
      // the others in the range fall through to Windows.
      if (msg >= WM_USER + 256 && msg <= WM_USER + 270 && onPrivateMessage(this, msg, wp, lp, &result))
        return result;
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
  }
}

void TextView::keepEndVisible(int refreshView) {
  // With 100 lines, 2 non-text rows and 40 rows the top line becomes 62. A text that fits into the
  // window keeps its top line.
  int64_t total = static_cast<int64_t>(lineCount()) + nonTextRows;
  if (total > rows) pos.topLine = clampLine(total - rows);
  if (refreshView) refresh();
}

void TextView::scrollPartner(int32_t delta, int refreshView) {
  TextView *partner = nullptr;
  // In line match mode only the two compared views have a partner, each being the other's; a third
  // view scrolls alone.
  if (lineMatchMode) {
    if (index == lineMatchViews[0])
      partner = rviewWrap();
    else if (index == lineMatchViews[1])
      partner = lviewWrap();
  } else {
    partner = rviewWrap();
  }
  if (!partner) return;
  partner->pos.topLine = clampLine(static_cast<int64_t>(partner->pos.topLine) + delta);
  if (refreshView) partner->refresh();
}
