#pragma once
#include <cstdint>

#include "base/printf_format.h"

// The shell integration: explorer verbs, archive associations, shortcuts, the install record and
// the uninstall entry. Registry roots and window handles are kept as plain pointers so that the
// header stays free of Windows types.
class ShellInstaller {
 public:
  ShellInstaller();

  // The registry roots written to; null means the system's own (classes root, current user,
  // local machine). Tests point them at scratch keys.
  void *classesRoot = nullptr;
  void *userRoot = nullptr;
  void *machineRoot = nullptr;

  // Registry primitives. writeRegistryString: 0, 10 key not created or opened, 11 value not set;
  // an empty value name sets the default value. readRegistryString: the text in one shared
  // buffer (valid until the next call), null when absent or empty. deleteRegistryKey: 0 or 10.
  // deleteRegistryValue: 1 when deleted, else 0. The counts are of an open key, 0 on failure.
  int writeRegistryString(void *root, const char *key, const char *valueName, const char *text);
  const char *readRegistryString(void *root, const char *key, const char *valueName);
  int deleteRegistryKey(void *root, const char *key);
  int deleteRegistryValue(void *root, const char *key, const char *valueName);
  int countSubkeys(void *key);
  int countValues(void *key);

  // The message of the last failure, taken once. setError returns 0 so that a caller can add
  // it to its own code.
  int setError(const char *format, ...) ZMT_PRINTF(2, 3);
  const char *takeError();
  void resetLastError() { messagePending = 0; }

  // Empties the buffer and fills it with the path of the shell special folder of that CSIDL
  // number: 0, 10 when size is below 260, 11 when the folder cannot be got, 12 when it has no
  // file-system path, 13 when the shell allocator cannot be got.
  int specialFolderPath(int folderId, char *buffer, int size);
  // The Program Files folder in the buffer (null: the object's own field); empty when the shell
  // cannot tell. Gives the buffer.
  char *programFilesFolder(char *buffer, int size);
  bool hasProgramFilesFolder();

  // The install folder recorded for the current user: the field (maybe empty), or null when the
  // key cannot be opened.
  const char *readInstallDir();
  int writeInstallDir(const char *path);

  // The folder verb: 0, or 11 when a write failed. Unregistering always gives 0.
  int registerFolderVerb(const char *exePath);
  int unregisterFolderVerb();
  // The archive ProgID with its open verb for the own program: 0, or 11 when a write failed.
  int registerArchiveVerb();
  int unregisterArchiveVerb();
  bool isArchiveVerbRegistered();
  // Associating keeps the previous default value as a backup for restoring: 0; 10 (associate)
  // or 9 (restore) when the key cannot be written.
  int associateExtension(const char *ext);
  int restoreExtension(const char *ext);
  int setExtensionAssociation(const char *ext, int on);
  // Every extension of archive group 1..4; the first failure, 9 for another group.
  int associateGroup(int group, int on);
  // Whether the extension (".zip") is associated with the viewer's archive type.
  bool isExtensionAssociated(const char *ext);

  // Start menu links "<folder>\<group>\<name>.lnk": 0 when saved, else 9. Deleting gives 0.
  int createStartMenuLink(int folderId, const char *group, const char *name, const char *target);
  int deleteStartMenuLink(int folderId, const char *group, const char *name);

  // The uninstall entry: the version text from the program image ("1.00" unless it carries
  // one), the uninstaller path, and the registration (5 when a write failed).
  const char *versionFromImage(const char *block, int64_t length);
  const char *uninstallerPath(const char *installFolder, char *buffer, int size);
  int registerUninstall(void *root, const char *installFolder, const char *block, int64_t length);
  int uninstall(int keepInstallKey);
  // The cleanup after the uninstall (it starts a copy of the program, so the program's windowed
  // side holds it).
  int startCleanup(int cleanupPass);

  void setPathText(const char *text);
  const char *pathText() const { return pathText_; }
  void setAllUsers(uint8_t on) { allUsers = on; }
  bool isAllUsers() const { return allUsers != 0; }

  char pathText_[260] = {};
  char installDir[270] = {};
  char lastError[191] = {};
  char versionText[91] = {};
  char programFilesPath[260] = {};
  uint8_t messagePending = 0;
  uint8_t allUsers = 0;
  char pathText2[260] = {};
};

extern ShellInstaller shellInstaller;

// Fixed names of the registration.
extern const char kArchiveProgId[];
extern const char kFolderVerbKey[];
extern const char kInstallKey[];
extern const char kUninstallKey[];
// The extensions of archive group 1..4, null-terminated; null for another group.
const char *const *archiveGroupExtensions(int group);

// Desktop shortcuts: 0 created (or, in remove mode, nothing found), 4 one of that name exists
// (deleted in remove mode), 9 no link object, 10 no file interface, 11 not saved.
int createDesktopLink(void *ownerWindow, const char *target, const char *name,
                      const char *workDir, const char *arguments, int remove);
int createDesktopShortcut(void *ownerWindow, const char *target, const char *name,
                          const char *workDir, const char *arguments);
// Asks, then puts a shortcut to the program on the desktop: 1 when declined, else 0. The boxes
// belong to the owner window (null: none).
int createDesktopIcon(void *ownerWindow);

// Answers in place of the shell for specialFolderPath (tests).
using SpecialFolderHookFn = int (*)(int folderId, char *buffer, int size);
extern SpecialFolderHookFn specialFolderHook;
