#pragma once

// Starts fn on a new thread of its own, which nobody joins: the starter learns of its end from a
// flag the work clears. False when no thread could be made (nothing is thrown).
bool startWorkerThread(void (*fn)());

// When set, asked in place of the system (a test makes the start fail with it).
using StartThreadFn = bool (*)(void (*fn)());
extern StartThreadFn startThreadHook;
