/*
 * Cuts .bvbm and then at most one single-digit set number off a path, so "notes.12.bvbm" becomes
 * "notes.12"; other names stay unchanged.
 */
#include "config/bookmark_set_name.h"

#include <cstring>

int trimBookmarkSetName(char *path) {
  size_t len = strlen(path);
  const size_t extLen = strlen(".bvbm");
  if (len < extLen || strcmp(path + len - extLen, ".bvbm") != 0) return 0;
  len -= extLen;
  path[len] = '\0';
  // The set digit behind its point.
  if (len >= 2 && path[len - 2] == '.' && path[len - 1] >= '0' && path[len - 1] <= '9')
    path[len - 2] = '\0';
  return 0;
}
