#pragma once
#include <cstdint>

// Set at start-up when the program file is the portable edition; the configuration then lives
// in a data folder beside the program.
extern uint8_t portableMode;

// Versions of comctl32.dll and shell32.dll as major << 16 | minor, recorded in trace mode.
extern uint32_t shellDllVersions[2];

// The full path of the program file (static buffer of 262 characters), or null after an error.
const char *ownExecutablePath();

// Sets portableMode when the program file's name says so.
void detectPortableMode();

// The version the library reports through its DllGetVersion; 0 when it cannot tell.
uint32_t shellDllVersion(const char *libraryName);
void readShellDllVersions();
