/*
 * Shows the ANSI Windows box, taking the untyped owner as its window handle.
 */
#include <windows.h>

#include "base/message_box_system.h"

int systemMessageBox(const char *text, const char *caption, unsigned flags, void *owner) {
  return MessageBoxA(static_cast<HWND>(owner), text, caption, flags);
}
