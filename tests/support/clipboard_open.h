#pragma once
// Opening the clipboard from a test: another program on the display (Wine's own clipboard
// service among them) may hold it open for a moment, so a test waits for it, within a bound.
#include <windows.h>

namespace testsupport {

inline bool openClipboard(HWND owner = nullptr, DWORD limitMs = 10000) {
  const DWORD start = GetTickCount();
  while (!OpenClipboard(owner)) {
    if (GetTickCount() - start > limitMs) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace testsupport
