/*
 * Lets messageBoxHook answer when it is set, without telling it the owner, and asks the system
 * otherwise.
 */
#include "base/message_box.h"

#include "base/message_box_system.h"

MessageBoxHookFn messageBoxHook = nullptr;

int showMessageBox(const char *text, const char *caption, unsigned flags, void *owner) {
  if (messageBoxHook) return messageBoxHook(text, caption, flags);
  return systemMessageBox(text, caption, flags, owner);
}
