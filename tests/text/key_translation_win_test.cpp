/*
 * Checks that filterTranslateMessage skips keypad digits while numericKeypadFlag is set and has
 * other keys translated.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "text/key_translation.h"

namespace {

// TranslateMessage answers non-zero for every key-down it is given, so a 0 shows the skip.
TEST(KeyTranslation, KeypadDigitsStayUntranslatedForUserKeys) {
  // The skip covers key-up messages too. VK_DIVIDE lies on the keypad but is no digit, so it is
  // translated even with the flag set.
  struct Case {
    UINT message;
    WPARAM key;
    uint8_t keypadFlag;
    bool translated;
  } cases[] = {
      {WM_KEYDOWN, VK_NUMPAD5, 1, false}, {WM_KEYUP, VK_NUMPAD0, 1, false},
      {WM_KEYDOWN, VK_NUMPAD9, 1, false}, {WM_KEYDOWN, VK_NUMPAD5, 0, true},
      {WM_KEYDOWN, 'A', 1, true},          {WM_KEYDOWN, VK_DIVIDE, 1, true},
  };
  for (const Case &c : cases) {
    MSG msg = {};
    msg.message = c.message;
    msg.wParam = c.key;
    numericKeypadFlag = c.keypadFlag;
    EXPECT_EQ(filterTranslateMessage(&msg) != 0, c.translated) << c.message << " " << c.key;
  }
  numericKeypadFlag = 0;
}

}  // namespace
