/*
 * Copies the text into a movable global block and hands that to the Windows clipboard; the number
 * in each message tells which step failed.
 */
#include <windows.h>

#include <cstring>

#include "base/messages.h"
#include "commands/clipboard_text.h"

int putClipboardText(const char *text) {
  if (!text) text = "";
  if (!OpenClipboard(nullptr)) {
    printError("clipboard #1\n");
    return 9;
  }
  int rc = 0;
  size_t length = strlen(text);
  HGLOBAL memory = nullptr;
  if (!EmptyClipboard()) {
    printError("clipboard #2\n");
    rc = 9;
  } else if (!(memory = GlobalAlloc(GMEM_MOVEABLE, length + 10))) {
    printError("clipboard #3\n");
    rc = 9;
  } else {
    char *target = static_cast<char *>(GlobalLock(memory));
    if (target) {
      // The terminator is copied too, because CF_TEXT data ends at its null byte.
      memcpy(target, text, length + 1);
      GlobalUnlock(memory);
    }
    if (!target || !SetClipboardData(CF_TEXT, memory)) {
      // The clipboard owns the block only once it was set.
      GlobalFree(memory);
      printError("clipboard #4\n");
      rc = 9;
    }
  }
  // Reached on success and failure alike, since an open clipboard blocks other programs.
  CloseClipboard();
  return rc;
}
