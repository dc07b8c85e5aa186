#pragma once
#include <cstdint>

// The system calls of the message output: the console screen buffer, the desktop width and the
// system's error texts. console_win.cpp is the product's; console_posix.cpp stands in for the
// host build, where no console is ever found.

// Takes the standard output handle. True when it is a console screen buffer; then its current
// attributes and buffer width (columns) are given.
bool consoleOpenOutput(uint16_t *attributes, int *bufferWidth);

// Sets the text attributes of the console taken by consoleOpenOutput; nothing before that.
void consoleSetAttributes(uint16_t attributes);

// True when the process has a standard input that can be read at all.
bool standardInputPresent();

// The width of the desktop in pixels; -1 when it or its device context cannot be had.
int desktopWidthPixels();

// The calling thread's last system error code, and the system's text for a code (user default
// language, "" when the system has none).
uint32_t lastSystemError();
void systemErrorText(uint32_t code, char *out, int size);

// Installs the console break handler (Ctrl+C, Ctrl+Break).
void consoleInstallBreakHandler();
