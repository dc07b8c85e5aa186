#include "text/key_translation.h"

// The host build has no window messages to translate.
int filterTranslateMessage(const tagMSG *) { return 0; }
