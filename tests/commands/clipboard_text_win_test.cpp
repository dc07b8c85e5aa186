/*
 * Puts text on the Windows clipboard and reads it back through the Win32 calls.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "commands/clipboard_text.h"
#include "support/clipboard_open.h"

TEST(ClipboardText, TextCanBeReadBack) {
  ASSERT_EQ(putClipboardText("clipped text"), 0);
  ASSERT_TRUE(testsupport::openClipboard());
  HANDLE data = GetClipboardData(CF_TEXT);
  std::string text;
  if (data) {
    // The clipboard keeps owning the handle, so the text is copied under the lock and the handle
    // is not freed.
    const char *p = static_cast<const char *>(GlobalLock(data));
    if (p) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(text, "clipped text");
}
