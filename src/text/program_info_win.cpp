/*
 * Asks Windows for the program's path and for the versions of system libraries. The path stays in
 * a static buffer that the next call overwrites.
 */
#include <windows.h>

#include "base/app_log.h"
#include "text/program_info.h"

namespace {

// The layout DllGetVersion fills (20 bytes).
struct DllVersionRecord {
  DWORD size;
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platform;
};
using DllGetVersionFn = HRESULT(CALLBACK *)(DllVersionRecord *);

char executablePath[262];

}  // namespace

const char *ownExecutablePath() {
  DWORD n = GetModuleFileNameA(nullptr, executablePath, sizeof executablePath);
  // A result equal to the buffer size means that the path was cut, so it counts as an error.
  if (n == 0 || n >= sizeof executablePath) {
    logError(0, "cannot find own executable path (%ld)", static_cast<long>(GetLastError()));
    return nullptr;
  }
  executablePath[n] = '\0';
  return executablePath;
}

uint32_t shellDllVersion(const char *libraryName) {
  HMODULE library = LoadLibraryA(libraryName);
  if (!library) return 0;
  uint32_t version = 0;
  auto getVersion =
      reinterpret_cast<DllGetVersionFn>(reinterpret_cast<void *>(GetProcAddress(library, "DllGetVersion")));
  if (getVersion) {
    DllVersionRecord record = {};
    // DllGetVersion expects the caller to state the record's size first.
    record.size = sizeof record;
    // Version 6.10 becomes 6 << 16 | 10 = 393226.
    if (SUCCEEDED(getVersion(&record)))
      version = (record.major & 0xFFFF) << 16 | (record.minor & 0xFFFF);
  }
  FreeLibrary(library);
  return version;
}
