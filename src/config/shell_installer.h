#pragma once
#include <cstdint>

// The shell integration: explorer verbs, archive associations, shortcuts.
class ShellInstaller {
 public:
  // Whether the viewer's archive type has its open verb in the registry.
  bool isArchiveVerbRegistered();
  // Whether the extension (".zip") is associated with the viewer's archive type.
  bool isExtensionAssociated(const char *ext);
};

extern ShellInstaller shellInstaller;
