#pragma once

// Every command line the file commands hand to the system's command interpreter goes through
// runCommandLine, so that a test can record the exact line instead of running it.
using CommandLineHookFn = int (*)(const char *line);
extern CommandLineHookFn commandLineHook;

// Runs the line through the command interpreter (or gives it to commandLineHook when set) and
// gives the interpreter's return code; -1 when it could not be started.
int runCommandLine(const char *line);
