#pragma once

// Every process exit the program asks for goes through exitProgram, so that a test can observe
// the code instead of the test process ending.
using ExitHookFn = void (*)(int code);
extern ExitHookFn exitHook;

// Ends the process with the code; with exitHook set, calls it and returns instead, so callers
// return their failure status right after the call.
void exitProgram(int code);
