#include "config/shell_folders_system.h"

// The host build has no shell: no special folder exists.
int systemSpecialFolderPath(int, char *buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  return 11;
}
