#pragma once

// The shell's own answer for a special folder (CSIDL number), one source per system: 0, or the
// error codes of ShellInstaller::specialFolderPath. The buffer holds at least 260 bytes.
int systemSpecialFolderPath(int folderId, char *buffer, int size);
