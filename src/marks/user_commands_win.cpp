#include "marks/user_commands.h"

#include "view/text_view.h"

// User commands are not built yet: no key is taken by one.
uint8_t userCommandWaiting = 0;

bool TextView::runUserKey(const char *, int) { return false; }
