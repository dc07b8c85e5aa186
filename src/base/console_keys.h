#pragma once

// Filters of consoleKey.
enum { KEYS_ANY = 0, KEYS_PRESSED = 1, KEYS_RELEASED = 2 };

// Takes one pending console input event without waiting and gives its virtual key code; -1 when
// none is pending, it is no key event or the filter excludes it.
int consoleKey(int filter);

// When set, consoleKey asks it instead of the console, so tests can press keys.
using ConsoleKeyHookFn = int (*)(int filter);
extern ConsoleKeyHookFn consoleKeyHook;

// The next character of standard input that is neither CR nor LF; EOF at the end.
int readKeySkipLineEnds();
