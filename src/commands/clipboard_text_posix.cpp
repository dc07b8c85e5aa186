/*
 * Answers each clipboard request with an error message and 9.
 */
#include "base/messages.h"
#include "commands/clipboard_text.h"

int putClipboardText(const char *) {
  printError("clipboard #1\n");
  return 9;
}
