/*
 * Records start-up facts about the program. The portable name is matched with case and anywhere in
 * the path, and portableMode is set but never cleared here.
 */
#include "text/program_info.h"

#include <cstring>

#include "base/app_log.h"

uint8_t portableMode = 0;
uint32_t shellDllVersions[2] = {0, 0};

void detectPortableMode() {
  const char *path = ownExecutablePath();
  if (path && strstr(path, "BrelvinViewPortable.exe")) {
    portableMode = 1;
    logMessage("using PortableApps mode.");
  }
}

void readShellDllVersions() {
  shellDllVersions[0] = shellDllVersion("comctl32.dll");
  shellDllVersions[1] = shellDllVersion("shell32.dll");
}
