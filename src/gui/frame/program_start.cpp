/*
 * Starts outside programs through the shell or as a direct process. Both ways ask programStartHook
 * first, and a set hook's answer is returned without starting anything. A null target or command
 * line fails before the hook is asked.
 */
#include "gui/frame/program_start.h"

#include <shellapi.h>

#include <string>

ProgramStartHookFn programStartHook = nullptr;
ProcessStandInFn processStandIn = nullptr;

bool startWithShell(const char *verb, const char *target, int showCommand) {
  if (!target) return false;
  if (programStartHook) return programStartHook(verb, target, showCommand);
  HINSTANCE result = ShellExecuteA(nullptr, verb, target, nullptr, nullptr, showCommand);
  // The shell reports success with a value above 32.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool startProcess(const char *commandLine, int showCommand, HANDLE *outProcess) {
  // Cleared first, so a failed start leaves no stale handle with the caller.
  if (outProcess) *outProcess = nullptr;
  if (!commandLine) return false;
  if (programStartHook) {
    bool started = programStartHook(nullptr, commandLine, showCommand);
    if (started && outProcess && processStandIn) *outProcess = processStandIn();
    return started;
  }
  // CreateProcess may write into the command line, so it gets a copy.
  std::string line(commandLine);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without this flag the new process would not be given wShowWindow.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showCommand);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return false;
  // The thread handle is not needed; the process handle is closed too unless the caller takes it
  // over.
  CloseHandle(info.hThread);
  if (outProcess)
    *outProcess = info.hProcess;
  else
    CloseHandle(info.hProcess);
  return true;
}

void shellOpen(const char *text) { startWithShell("open", text, SW_SHOWNORMAL); }

void shellExplore(const char *text) { startWithShell("explore", text, SW_SHOWNORMAL); }
