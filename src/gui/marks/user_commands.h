#pragma once
#include <cstdint>

// Set while a started user command's program is waited for.
extern uint8_t userCommandWaiting;

class TextView;

// Starts an outside program from its command line (a leading "-min " or "-minimized " starts it
// minimised); with wait set waits for it with the messages flowing until it ends or the user
// breaks. True when it started; the exit code, -1 until known. Without quiet a failed start is
// explained in a box.
bool runCommand(TextView *view, const char *commandLine, int32_t *outExitCode, int wait,
                int quiet);

// Logs the text as it is.
void logText(const char *text);
