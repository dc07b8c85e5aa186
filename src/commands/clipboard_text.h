#pragma once

// Puts the text on the clipboard as CF_TEXT (clipboard_text_win.cpp); the host build has no
// clipboard (clipboard_text_posix.cpp). 0, or 9 after an error message.
int putClipboardText(const char *text);
