/*
 * Runs start-up, main loop and shutdown in turn; when appInit returns false, its exit code is
 * returned at once.
 */
#include <windows.h>

#include "gui/frame/app_startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  int exitCode = 0;
  if (!appInit(instance, commandLine, showCommand, &exitCode)) return exitCode;
  int result = appRun();
  appShutdown();
  return result;
}
