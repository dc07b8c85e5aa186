#pragma once
#include <windows.h>

#include <cstdint>

// Seams of the windowed program: each is one function with the real behaviour by default, and a
// hook that a test sets to answer or record instead.

// The state of a key as GetKeyState gives it (high bit: held).
using KeyStateHookFn = SHORT (*)(int virtualKey);
extern KeyStateHookFn keyStateHook;
SHORT keyState(int virtualKey);

// Timers of the view windows. With the hook set, every arm and kill is passed to it (kill: period
// -1) and nothing reaches the system.
using TimerHookFn = void (*)(HWND window, UINT_PTR id, int32_t periodMs);
extern TimerHookFn timerHook;
UINT_PTR armTimer(HWND window, UINT_PTR id, UINT periodMs);
BOOL killTimer(HWND window, UINT_PTR id);

// Available physical memory in bytes.
using FreeMemoryHookFn = uint64_t (*)();
extern FreeMemoryHookFn freeMemoryHook;
uint64_t freePhysicalMemory();

// The system's default UI language id.
using UiLanguageHookFn = LANGID (*)();
extern UiLanguageHookFn uiLanguageHook;
LANGID uiLanguage();

// Whether input waits in the thread's queue (GetInputState); the search run gives way to it.
using InputWaitingHookFn = bool (*)();
extern InputWaitingHookFn inputWaitingHook;
bool inputWaiting();

// The local time of day as hour and minute.
using TimeOfDayHookFn = void (*)(int *hour, int *minute);
extern TimeOfDayHookFn timeOfDayHook;
void timeOfDay(int *hour, int *minute);

// Puts the mouse pointer at a screen point (SetCursorPos). The pointer is one for the whole
// display, so a test records the point instead.
using CursorPosHookFn = void (*)(int x, int y);
extern CursorPosHookFn cursorPosHook;
void setCursorPos(int x, int y);
