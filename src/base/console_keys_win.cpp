#include <windows.h>

#include "base/console_keys.h"

int consoleKey(int filter) {
  if (consoleKeyHook) return consoleKeyHook(filter);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return -1;
  // Each question to the console is a round trip to the system; a standard input that is no
  // console (a file, a pipe, a window program's) is asked once, and its handle remembered.
  static thread_local HANDLE checked = nullptr;
  static thread_local bool console = false;
  if (input != checked) {
    DWORD mode = 0;
    console = GetConsoleMode(input, &mode) != 0;
    checked = input;
  }
  if (!console) return -1;
  DWORD pending = 0;
  if (!GetNumberOfConsoleInputEvents(input, &pending) || pending == 0) return -1;
  INPUT_RECORD record;
  DWORD read = 0;
  if (!ReadConsoleInputA(input, &record, 1, &read) || read != 1) return -1;
  if (record.EventType != KEY_EVENT) return -1;
  bool pressed = record.Event.KeyEvent.bKeyDown != 0;
  if ((filter == KEYS_PRESSED && !pressed) || (filter == KEYS_RELEASED && pressed)) return -1;
  return record.Event.KeyEvent.wVirtualKeyCode;
}
