/*
 * Adds the owner's write permission where missing and keeps the other mode bits.
 */
#include <sys/stat.h>

#include "base/file_utils.h"

int clearReadOnly(const char *fileName) {
  struct stat info;
  if (stat(fileName, &info) != 0) return 9;
  if (info.st_mode & S_IWUSR) return 0;
  return chmod(fileName, info.st_mode | S_IWUSR) == 0 ? 0 : 9;
}
