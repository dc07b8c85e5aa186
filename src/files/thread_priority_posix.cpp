#include "files/thread_priority.h"

// The host build only runs tests; thread priorities stay as they are.
void setPriority(int) {}
