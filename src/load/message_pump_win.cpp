/*
 * Empties the calling thread's message queue by translating and dispatching;
 * processPendingMessages skips this while a loader worker runs.
 */
#include <windows.h>

#include "text/key_translation.h"
#include "load/loader_thread.h"
#include "load/message_pump.h"

void drainMessageQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // WM_QUIT belongs to the main loop: put it back for it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    filterTranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void processPendingMessages() {
  if (isLoadingBusy()) return;
  drainMessageQueue();
}

// The high bit means the key is down now; the other bits are masked out.
bool isEscapeHeld() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
