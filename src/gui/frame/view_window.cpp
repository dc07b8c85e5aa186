/*
 * Registers the window classes, receives the messages of the view windows and keeps the program's
 * place in the clipboard viewer chain. setClipViewer puts the first view's window into the chain,
 * and viewWindowProc keeps the link to the next window up to date and leaves the chain when that
 * window is destroyed. All other work goes to the TextView whose pointer is stored in the window's
 * user data.
 */
#include "gui/frame/view_window.h"

#include "config/config_file.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

HWND clipViewerWindow = nullptr;
HWND clipViewerNext = nullptr;

static const char kFrameClass[] = "BrelvinViewMasterFrame";

ATOM registerViewClass(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = viewWindowProc;
  wc.cbWndExtra = 16;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = viewClassName;
  return RegisterClassExA(&wc);
}

ATOM registerFrameClass(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = masterFrameWindowProc;
  wc.cbWndExtra = 16;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(500));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = "BViewMenu";
  wc.lpszClassName = kFrameClass;
  return RegisterClassExA(&wc);
}

// So that one process can start and end the program more than once (the window tests do).
void unregisterWindowClasses(HINSTANCE instance) {
  // Windows refuses to remove a class while one of its windows exists, so all windows must be
  // destroyed first.
  UnregisterClassA(viewClassName, instance);
  UnregisterClassA(kFrameClass, instance);
}

void ClipSettings::disableAll() {
  autoReload = 0;
  autoAppend = 0;
  for (uint8_t &on : searchInView) on = 0;
  onTop = 0;
  fileNameMonitoring = 0;
}

LRESULT CALLBACK viewWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TextView *view = reinterpret_cast<TextView *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Chain upkeep comes before the test for a view, so the window leaves the chain properly even
  // when it is no longer bound to one.
  if (msg == WM_DESTROY && clipViewerWindow && hwnd == clipViewerWindow) {
    if (clipViewerNext && !IsWindow(clipViewerNext)) clipViewerNext = nullptr;
    // Has to run while the handle is still valid; it links the window before this one to the one
    // after it.
    ChangeClipboardChain(hwnd, clipViewerNext);
    clipViewerWindow = nullptr;
    clipViewerNext = nullptr;
    // A frame-mode switch makes the windows again: the automation stays and rejoins then.
    if (!masterFrame.rebuilding) {
      configFile.clip.disableAll();
      logMessage("[note] clipboard automation deactivated");
      logMessage("event receiver view was closed.");
    }
  } else if (msg == WM_CHANGECBCHAIN) {
    HWND leaving = reinterpret_cast<HWND>(wp);
    HWND follower = reinterpret_cast<HWND>(lp);
    // If the chain runs from this window to A and then B, and A leaves, the next window becomes B.
    // A departure further along is passed on, since only A can act on it.
    if (leaving == clipViewerNext) {
      clipViewerNext = follower;
      if (traceMode)
        logMessage("[blue] clip chain changed, next=%lxh",
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(follower)));
    } else if (clipViewerNext) {
      if (IsWindow(clipViewerNext)) {
        SendMessageA(clipViewerNext, msg, wp, lp);
        if (traceMode) logMessage("[blue] clip chain changed, forwarding message");
      } else {
        clipViewerNext = nullptr;
        if (traceMode) logMessage("[blue] clip chain changed, next window was closed");
      }
    }
  }
  // Windows sends the first messages during window creation, before a view pointer can be read
  // from the user data.
  if (!view) return DefWindowProcA(hwnd, msg, wp, lp);
  return view->onMessage(hwnd, msg, wp, lp);
}

int setClipViewer() {
  // Joining twice would make the window its own follower and send notices round in a circle.
  if (clipViewerWindow) return 0;
  if (viewCount <= 0) return logError(0, "int. #161291") + 9;
  if (!viewTable[0]) return logError(0, "int. #161292") + 9;
  if (!viewTable[0]->window) return logError(0, "int. #161293") + 9;
  clipViewerWindow = viewTable[0]->window;
  clipViewerNext = SetClipboardViewer(clipViewerWindow);
  if (traceMode)
    logMessage("[blue] clipviewer set, next=%lxh, own=%lxh",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(clipViewerNext)),
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(clipViewerWindow)));
  else
    logMessage("listening for clipboard changes.");
  return 0;
}
