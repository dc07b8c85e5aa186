// Writes the Windows clipboard's plain text to stdout byte for byte, for the end-to-end tests:
// the X selection that Wine exports has its line ends turned into LF.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  // The program under test may still hold the clipboard open.
  bool opened = false;
  for (int i = 0; i < 50 && !(opened = OpenClipboard(nullptr)); i++) Sleep(100);
  if (!opened) return 2;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char *text = data ? static_cast<const char *>(GlobalLock(data)) : nullptr;
  int rc = 1;
  if (text) {
    fwrite(text, 1, strlen(text), stdout);
    GlobalUnlock(data);
    rc = 0;
  }
  CloseClipboard();
  return rc;
}
