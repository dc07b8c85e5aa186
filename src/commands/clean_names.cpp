// The deblank rename: blanks (or, strictly, everything but a-z, digits and dots) leave the last
// part of a name.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "commands/clean_names.h"
#include "commands/file_commands.h"

uint8_t strictNames = 0;

// Only the part from the last backslash on is changed; the folder part is copied as it is. "a b\My
// File.TXT" becomes "a b\My_File.TXT", or "a b\myfile.txt" when strict.
int renameToCleanName(const char *name) {
  std::string old(name, strnlen(name, 4096));
  size_t last = old.rfind('\\');
  // Starts at the backslash itself, which both modes keep, so the separator survives.
  size_t from = last == std::string::npos ? 0 : last;
  std::string clean = old.substr(0, from);
  for (size_t i = from; i < old.size(); i++) {
    char c = old[i];
    if (strictNames) {
      if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
      if (c == '.' || c == '\\' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
        clean += c;
    } else {
      clean += c == ' ' ? '_' : c;
    }
  }
  if (clean == old) return 0;
  if (!toolSettings.quiet) printOut("%s -> %s\n", old.c_str(), clean.c_str());
  // Without the yes setting the new name is only shown and the call still gives 0.
  if (toolSettings.yes && rename(old.c_str(), clean.c_str()) != 0) {
    printError("rename failed on %s\n", old.c_str());
    return 1;
  }
  return 0;
}
