#pragma once
// Window tests: the program's real windows on the test display, driven through their window
// procedures. Windows are shown without activation and nothing relies on the real focus.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/user_break.h"
#include "config/program_switches.h"
#include "base/app_log.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_window.h"

namespace viewtest {

// Whether any of the newest log entries holds the text.
inline bool logHas(const char *text) {
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

struct TimerCall {
  HWND window;
  UINT_PTR id;
  int32_t period;  // -1: killed
};
inline std::vector<TimerCall> &timerCalls() {
  static std::vector<TimerCall> calls;
  return calls;
}
inline void recordTimer(HWND window, UINT_PTR id, int32_t period) {
  timerCalls().push_back({window, id, period});
}

// Handles the posted messages of this thread; true when a WM_QUIT came by.
inline bool drainMessages() {
  bool quit = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return quit;
}

// Handles this thread's messages until the condition holds, for at most limitMs: for what
// another process or the display sends (the clipboard's notices), which comes when it comes.
template <typename Condition>
bool waitFor(Condition done, DWORD limitMs = 10000) {
  const DWORD start = GetTickCount();
  for (;;) {
    drainMessages();
    if (done()) return true;
    if (GetTickCount() - start > limitMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// A pixel of the view's back buffer, which stays out of its context between paints: a context
// of the test reads it.
inline COLORREF backPixel(TextView *v, int32_t x, int32_t y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, v->backBitmap);
  COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// A frame in master mode with its window classes, and no views yet.
class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    appInstance = GetModuleHandleA(nullptr);
    appShowCommand = SW_SHOWNOACTIVATE;
    snprintf(viewClassName, sizeof viewClassName, "BrelvinView");
    ASSERT_NE(registerViewClass(appInstance), 0);
    ASSERT_NE(registerFrameClass(appInstance), 0);
    masterMode = 1;
    masterFrame = MasterFrame();
    masterFrame.initWorkArea();
    clearMessageRing();
    timerCalls().clear();
  }
  void TearDown() override {
    timerHook = nullptr;
    for (int32_t i = viewCount - 1; i >= 0; --i) {
      delete viewTable[i];
      viewTable[i] = nullptr;
    }
    viewCount = 0;
    if (masterFrame.frameWindow) DestroyWindow(masterFrame.frameWindow);
    masterFrame.frameWindow = nullptr;
    clipViewerWindow = nullptr;
    clipViewerNext = nullptr;
    drainMessages();
    // Closing the program stops whatever runs; the next test starts afresh.
    userBreak = 0;
    unregisterWindowClasses(appInstance);
  }
  TextView *addView() { return masterFrame.insertView(viewCount); }
};

}  // namespace viewtest
