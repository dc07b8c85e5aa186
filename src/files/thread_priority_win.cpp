/*
 * Passes the priority unchanged to Windows for the calling thread.
 */
#include <windows.h>

#include "files/thread_priority.h"

void setPriority(int priority) { SetThreadPriority(GetCurrentThread(), priority); }
