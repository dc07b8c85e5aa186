/*
 * Holds the read hook, null at start so that reads go to the system.
 */
#include "base/unbuffered_read.h"

UnbufferedReadHookFn unbufferedReadHook = nullptr;
