#include "config/shell_installer.h"

ShellInstaller shellInstaller;

// The registry side comes with the shell integration; until then nothing counts as registered.
bool ShellInstaller::isArchiveVerbRegistered() { return false; }

bool ShellInstaller::isExtensionAssociated(const char *) { return false; }

// Desktop shortcuts come with the shell integration.
int createDesktopIcon(TextView *) { return 9; }
