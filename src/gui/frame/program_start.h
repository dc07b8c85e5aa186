#pragma once
#include <windows.h>

#include <cstdint>

// Every start of an outside program goes through here: the shell verbs and the process start of
// the command runner. A test sets the hook to record the start instead of making it.

// verb: "open" or "explore" for a shell start, null for a process started with the command line.
// The hook's result stands for whether the start succeeded.
using ProgramStartHookFn = bool (*)(const char *verb, const char *line, int showCommand);
extern ProgramStartHookFn programStartHook;
// With the hook set, a test may also hand back a waitable handle that stands for the started
// process (the caller waits for it and closes it).
using ProcessStandInFn = HANDLE (*)();
extern ProcessStandInFn processStandIn;

// The shell's verb on a file, folder or address; true when the shell took it.
bool startWithShell(const char *verb, const char *target, int showCommand);
// A process from the command line as it is (no application name, no inherited handles, the
// current folder and environment). On success *outProcess holds the process handle (the caller
// closes it), or null when the hook took the start.
bool startProcess(const char *commandLine, int showCommand, HANDLE *outProcess);

// The shell's "open" verb, shown normally.
void shellOpen(const char *text);
// The shell's "explore" verb on a folder, shown normally.
void shellExplore(const char *text);
