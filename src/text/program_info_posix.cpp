/*
 * Reads the program's own path from the proc file system into a static buffer that each call
 * overwrites.
 */
#include <unistd.h>

#include <cerrno>

#include "base/app_log.h"
#include "text/program_info.h"

namespace {
char executablePath[262];
}

const char *ownExecutablePath() {
  // readlink writes no terminator, so one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", executablePath, sizeof executablePath - 1);
  if (n <= 0) {
    logError(0, "cannot find own executable path (%ld)", static_cast<long>(errno));
    return nullptr;
  }
  executablePath[n] = '\0';
  return executablePath;
}

// The host build has no shell libraries.
uint32_t shellDllVersion(const char *) { return 0; }
