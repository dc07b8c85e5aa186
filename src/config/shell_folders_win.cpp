/*
 * Gets a folder's item list from the shell and turns it into a path, then frees the list even when
 * it has no path, so 12 is returned only after that.
 */
#include <windows.h>
#include <shlobj.h>

#include "config/shell_folders_system.h"

int systemSpecialFolderPath(int folderId, char *buffer, int size) {
  if (size < MAX_PATH) return 10;
  buffer[0] = '\0';
  LPITEMIDLIST location = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, folderId, &location) != S_OK || !location) return 11;
  int result = 0;
  if (!SHGetPathFromIDListA(location, buffer)) {
    buffer[0] = '\0';
    result = 12;
  }
  IMalloc *allocator = nullptr;
  if (SHGetMalloc(&allocator) != S_OK || !allocator) return 13;
  allocator->Free(location);
  allocator->Release();
  return result;
}
