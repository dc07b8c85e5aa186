/*
 * Passes messages to TranslateMessage, holding back key-down and key-up of the keypad digits while
 * numericKeypadFlag is set.
 */
#include <windows.h>

#include "text/key_translation.h"

int filterTranslateMessage(const tagMSG *message) {
  bool keyMessage = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
  bool keypadDigit = message->wParam >= VK_NUMPAD0 && message->wParam <= VK_NUMPAD9;
  if (numericKeypadFlag && keyMessage && keypadDigit) return 0;
  return TranslateMessage(message);
}
