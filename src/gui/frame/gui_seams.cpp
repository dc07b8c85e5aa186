/*
 * Wraps system queries and actions (keys, timers, memory, language, input, time, pointer) in small
 * functions that look at a global hook pointer on each call. A set hook replaces the system call
 * altogether; with a null hook the system is asked.
 */
#include "gui/frame/gui_seams.h"

KeyStateHookFn keyStateHook = nullptr;
TimerHookFn timerHook = nullptr;
FreeMemoryHookFn freeMemoryHook = nullptr;
UiLanguageHookFn uiLanguageHook = nullptr;

SHORT keyState(int virtualKey) {
  return keyStateHook ? keyStateHook(virtualKey) : GetKeyState(virtualKey);
}

UINT_PTR armTimer(HWND window, UINT_PTR id, UINT periodMs) {
  if (timerHook) {
    // The period goes to the hook as a signed number so that -1 can mean a kill; the id is
    // returned as SetTimer would report success.
    timerHook(window, id, static_cast<int32_t>(periodMs));
    return id;
  }
  return SetTimer(window, id, periodMs, nullptr);
}

BOOL killTimer(HWND window, UINT_PTR id) {
  if (timerHook) {
    timerHook(window, id, -1);
    return TRUE;
  }
  return KillTimer(window, id);
}

uint64_t freePhysicalMemory() {
  if (freeMemoryHook) return freeMemoryHook();
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx fails unless the size is filled in first; a failure gives 0 bytes.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}

LANGID uiLanguage() { return uiLanguageHook ? uiLanguageHook() : GetSystemDefaultUILanguage(); }

InputWaitingHookFn inputWaitingHook = nullptr;

bool inputWaiting() { return inputWaitingHook ? inputWaitingHook() : GetInputState() != 0; }

TimeOfDayHookFn timeOfDayHook = nullptr;

void timeOfDay(int *hour, int *minute) {
  if (timeOfDayHook) {
    timeOfDayHook(hour, minute);
    return;
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  *hour = now.wHour;
  *minute = now.wMinute;
}

CursorPosHookFn cursorPosHook = nullptr;

void setCursorPos(int x, int y) {
  if (cursorPosHook) {
    cursorPosHook(x, y);
    return;
  }
  SetCursorPos(x, y);
}
