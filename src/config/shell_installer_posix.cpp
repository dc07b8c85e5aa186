#include "config/shell_installer.h"

// The host build has no registry: nothing is registered there.
bool ShellInstaller::isArchiveVerbRegistered() { return false; }

bool ShellInstaller::isExtensionAssociated(const char *) { return false; }
