#pragma once
#include <cstdint>

// The shell integration: explorer verbs, archive associations, shortcuts.
class ShellInstaller {
 public:
  // Whether the viewer's archive type has its open verb in the registry.
  bool isArchiveVerbRegistered();
  // Whether the extension (".zip") is associated with the viewer's archive type.
  bool isExtensionAssociated(const char *ext);

  // Empties the buffer and fills it with the path of the shell special folder of that CSIDL
  // number: 0, 10 when size is below 260, 11 when the folder cannot be got, 12 when it has no
  // file-system path, 13 when the shell allocator cannot be got.
  int specialFolderPath(int folderId, char *buffer, int size);
  // The Program Files folder in the buffer (null: the object's own field); empty when the shell
  // cannot tell. Gives the buffer.
  char *programFilesFolder(char *buffer, int size);
  bool hasProgramFilesFolder();

  char programFilesPath[260] = {};
};

extern ShellInstaller shellInstaller;

class TextView;
// Asks, then puts a shortcut to the program on the desktop: 1 when declined, else 0.
int createDesktopIcon(TextView *view);

// Answers in place of the shell for specialFolderPath (tests).
using SpecialFolderHookFn = int (*)(int folderId, char *buffer, int size);
extern SpecialFolderHookFn specialFolderHook;
