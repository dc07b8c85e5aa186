// The special folders that the configuration search asks the shell for.
#include "base/text_utils.h"
#include "config/shell_folders_system.h"
#include "config/shell_installer.h"

// Null sends lookups to the system; a hook gets an emptied buffer of at least 260 bytes.
SpecialFolderHookFn specialFolderHook = nullptr;

namespace {
constexpr int kSpecialFolderProgramFiles = 0x26;
}

// The buffer is emptied before the size check, so a refused call leaves it empty when it has room
// for a byte.
int ShellInstaller::specialFolderPath(int folderId, char *buffer, int size) {
  if (!buffer || size <= 0) return 10;
  buffer[0] = '\0';
  if (size < 260) return 10;
  if (specialFolderHook) return specialFolderHook(folderId, buffer, size);
  return systemSpecialFolderPath(folderId, buffer, size);
}

char *ShellInstaller::programFilesFolder(char *buffer, int size) {
  if (!buffer) {
    buffer = programFilesPath;
    size = static_cast<int>(sizeof programFilesPath);
  }
  if (size <= 0) return buffer;
  buffer[0] = '\0';
  // Emptied again because a failed lookup may leave text, and hasProgramFilesFolder judges by the
  // first byte.
  if (specialFolderPath(kSpecialFolderProgramFiles, buffer, size) != 0) buffer[0] = '\0';
  return buffer;
}

bool ShellInstaller::hasProgramFilesFolder() {
  char scratch[512];
  return programFilesFolder(scratch, sizeof scratch)[0] != '\0';
}
