// The uninstall's last step, which starts a copy of the program through the program start of the
// views: the Windows program's side of the shell integration.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/shell_installer.h"
#include "files/file_status.h"
#include "text/program_info.h"
#include "gui/frame/program_start.h"

int ShellInstaller::startCleanup(int cleanupPass) {
  if (cleanupPass == 1) {
    if (!readInstallDir()) return 10;
    char remover[600];
    snprintf(remover, sizeof remover, "%s\\bvremove.exe", installDir);
    for (int attempt = 0; attempt < 10 && !DeleteFileA(remover); ++attempt) Sleep(200);
    RemoveDirectoryA(installDir);
    deleteRegistryKey(userRoot ? userRoot : static_cast<void *>(HKEY_CURRENT_USER), kInstallKey);
    return 0;
  }
  uninstall(1);
  const char *own = ownExecutablePath();
  if (!own) return 0;
  std::string source = own;
  // The running program cannot delete itself: a copy in the temporary folder finishes the job.
  char *unique = _tempnam("c:\\temp", "bvuninst-tmp");
  std::string base = unique ? unique : "bvuninst-tmp";
  free(unique);
  char copyName[600];
  snprintf(copyName, sizeof copyName, "%s-cleanup.exe", base.c_str());
  createParentDirs(copyName);
  FILE *in = fopen(source.c_str(), "rb");
  if (!in) return 0;
  FILE *out = fopen(copyName, "wb");
  if (!out) {
    fclose(in);
    return 0;
  }
  char chunk[4086];
  for (;;) {
    size_t got = fread(chunk, 1, sizeof chunk, in);
    if (got == 0 || fwrite(chunk, 1, got, out) < sizeof chunk) break;
  }
  fclose(in);
  fclose(out);
  char line[700];
  snprintf(line, sizeof line, "\"%s\" -cleanup", copyName);
  HANDLE process = nullptr;
  if (startProcess(line, SW_SHOWNORMAL, &process) && process) CloseHandle(process);
  return 0;
}
