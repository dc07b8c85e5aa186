/*
 * Connects the program to the Windows console: output colours, standard input, desktop width,
 * error texts and break keys. consoleOpenOutput must succeed before consoleSetAttributes has an
 * effect, because it stores the handle that the colour call uses.
 */
#include "base/console.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/user_break.h"

namespace {
HANDLE consoleOutput = nullptr;

// Windows calls this on a separate thread. Other events, such as closing the window, are passed on
// as 0xFFFFFFFF; a FALSE result hands the event to the next handler.
BOOL WINAPI breakHandler(DWORD event) {
  unsigned kind = event == CTRL_C_EVENT      ? CONSOLE_CTRL_C
                  : event == CTRL_BREAK_EVENT ? CONSOLE_CTRL_BREAK
                                              : 0xFFFFFFFFu;
  return consoleCtrlHandler(kind) ? TRUE : FALSE;
}
}  // namespace

bool consoleOpenOutput(uint16_t *attributes, int *bufferWidth) {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  // The buffer query fails when output is redirected to a file or pipe, so the stored handle stays
  // unchanged then.
  if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h, &info))
    return false;
  consoleOutput = h;
  if (attributes) *attributes = info.wAttributes;
  if (bufferWidth) *bufferWidth = info.dwSize.X;
  return true;
}

void consoleSetAttributes(uint16_t attributes) {
  if (!consoleOutput) return;
  // Text still in the C buffers must come out in the colour it was written in.
  fflush(stdout);
  fflush(stderr);
  SetConsoleTextAttribute(consoleOutput, attributes);
}

bool standardInputPresent() {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  return GetFileType(h) != FILE_TYPE_UNKNOWN;
}

int desktopWidthPixels() {
  HWND desktop = GetDesktopWindow();
  HDC dc = desktop ? GetDC(desktop) : nullptr;
  if (!dc) return -1;
  int width = GetDeviceCaps(dc, HORZRES);
  ReleaseDC(desktop, dc);
  return width > 0 ? width : -1;
}

uint32_t lastSystemError() { return GetLastError(); }

void systemErrorText(uint32_t code, char *out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  // Without IGNORE_INSERTS, a message containing %1 would look for arguments that are not passed.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), out,
                           static_cast<DWORD>(size), nullptr);
  if (n == 0) out[0] = '\0';
  out[size - 1] = '\0';
}

void consoleInstallBreakHandler() { SetConsoleCtrlHandler(breakHandler, TRUE); }
