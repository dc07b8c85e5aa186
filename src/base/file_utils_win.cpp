/*
 * Clears the read-only bit while keeping the other attributes; a file without it is not written
 * to.
 */
#include <windows.h>

#include "base/file_utils.h"

int clearReadOnly(const char *fileName) {
  DWORD attributes = GetFileAttributesA(fileName);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 9;
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) return 0;
  return SetFileAttributesA(fileName, attributes & ~FILE_ATTRIBUTE_READONLY) ? 0 : 9;
}
