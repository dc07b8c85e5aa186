#include <windows.h>

#include "base/console_keys.h"

int consoleKey(int filter) {
  if (consoleKeyHook) return consoleKeyHook(filter);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD pending = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE ||
      !GetNumberOfConsoleInputEvents(input, &pending) || pending == 0) {
    return -1;
  }
  INPUT_RECORD record;
  DWORD read = 0;
  if (!ReadConsoleInputA(input, &record, 1, &read) || read != 1) return -1;
  if (record.EventType != KEY_EVENT) return -1;
  bool pressed = record.Event.KeyEvent.bKeyDown != 0;
  if ((filter == KEYS_PRESSED && !pressed) || (filter == KEYS_RELEASED && pressed)) return -1;
  return record.Event.KeyEvent.wVirtualKeyCode;
}
