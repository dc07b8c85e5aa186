/*
 * Strips a root from the front of a name by a case-sensitive comparison. The result points into
 * the caller's name, so it is valid only as long as that name. relativeToCurrentRoot settles which
 * root applies, then relativeToRoot does the stripping.
 */
#include "files/relative_names.h"

#include <cstring>

#include "base/messages.h"
#include "files/file_set.h"

const char *relativeToRoot(const char *root, const char *name) {
  if (!root || !root[0] || !strcmp(root, ".") || !strncmp(root, "http://", 7)) return name;
  if (!strcmp(name, root)) return name + strlen(name);
  size_t len = strlen(root);
  bool ftp = !strncmp(root, "ftp://", 6);
  char separator = ftp ? '/' : '\\';
  // A root such as "c:" has no separator to skip: "c:a.txt" gives "a.txt".
  if (root[len - 1] == ':') {
    if (!strncmp(name, root, len)) return name + len;
    printWarning("%s not relative to %s (1)\n", name, root);
    return name;
  }
  // A root ending with its separator compares without it.
  if (root[len - 1] == separator || root[len - 1] == '\\') len--;
  if (strncmp(name, root, len) != 0) {
    printWarning("%s not relative to %s (1)\n", name, root);
    return name;
  }
  // A common prefix is not enough: "c:\ab" under root "c:\a" has 'b' here and is warned about.
  if (name[len] == separator) return name + len + 1;
  printWarning("%s not relative to \"%s\" (2) %c\n", name, root, name[len]);
  return name;
}

const char *relativeToCurrentRoot(const char *name, const char *root) {
  if (!root) {
    // Without any root the name stands as it is.
    if (!fileSet.hasRoot(0)) return name;
    root = fileSet.currentRootPath();
  }
  if (!root || !name) {
    printError("internal 812063\n");
    return nullptr;
  }
  return relativeToRoot(root, name);
}
