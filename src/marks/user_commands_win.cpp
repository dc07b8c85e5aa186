// User commands: the runner that starts outside programs for them; the commands themselves
// are not built yet, so no key is taken by one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/message_box.h"
#include "base/user_break.h"
#include "marks/user_commands.h"
#include "marks/user_commands.h"
#include "text/app_log.h"
#include "text/message_pump.h"
#include "view/program_start.h"
#include "view/text_view.h"

uint8_t userCommandWaiting = 0;

bool TextView::runUserKey(const char *, int) { return false; }

namespace {

bool startsWith(const char *text, const char *prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

void explainFailedStart(const char *line) {
  const char *path = getenv("PATH");
  std::string text(line);
  text += "\n\n";
  if (strchr(line, '"'))
    text += "Make sure that application name and parameters are not within the same \"\" quotes.\n";
  text += "If the executable is an absolute filename, it cannot be found.\nIf the executable is a "
          "relative filename, make sure that it exists in a directory\nlisted in the PATH, or "
          "in the Brelvin View start directory.\n\nPATH=";
  text += path ? path : "";
  showMessageBox(text.c_str(), "cannot run this command:", BOX_OK | BOX_ICONERROR);
}

}  // namespace

bool runCommand(TextView *view, const char *commandLine, int32_t *outExitCode, int wait,
                int quiet) {
  if (outExitCode) *outExitCode = -1;
  if (!commandLine) return false;
  const char *line = commandLine;
  int show = SW_SHOWNORMAL;
  if (startsWith(line, "-min ")) {
    line += 5;
    show = SW_SHOWMINNOACTIVE;
  } else if (startsWith(line, "-minimized ")) {
    line += 11;
    show = SW_SHOWMINNOACTIVE;
  }
  HANDLE process = nullptr;
  if (!startProcess(line, show, &process)) {
    if (!quiet) explainFailedStart(line);
    return false;
  }
  if (!process) return true;
  if (wait) {
    userCommandWaiting = 1;
    int64_t start = currentTick();
    bool told = false;
    DWORD state = WAIT_TIMEOUT;
    while (!userBreak && (state = WaitForSingleObject(process, 250)) == WAIT_TIMEOUT) {
      processPendingMessages();
      if (!told && currentTick() - start > 2000) {
        told = true;
        if (view)
          view->showStatusf("waiting for %.20s%s", line, strlen(line) > 20 ? "..." : "");
      }
    }
    if (state == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (GetExitCodeProcess(process, &code) && outExitCode)
        *outExitCode = static_cast<int32_t>(code);
    } else if (userBreak) {
      logMessage("[error] wait for user command stopped");
    }
    userCommandWaiting = 0;
  }
  CloseHandle(process);
  return true;
}

// The user command language is not built yet.
int TextView::runUserCommand(const char *, int, int, char *, int, int) { return 9; }
int TextView::openInEditor() { return 9; }
