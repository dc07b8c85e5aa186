#include "view/text_view.h"

uint8_t bookmarksHidden = 0;

// Only the way out of the program exists yet: closing ends the message loop.
int TextView::closeOrExit(int) {
  PostQuitMessage(0);
  return 0;
}
