/*
 * Builds the path of a temporary file on first request and removes that file when its holder is
 * destroyed. The folder comes from setTempDir, else from TEMP, else from TMP. The holder keeps the
 * finished path, so later calls to name return the same one even if the folder setting has changed
 * since.
 */
#include "files/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/temp_settings.h"
#include "files/process_id.h"
#include "files/coi_dir.h"
#include "files/file_status.h"

char tempDirOverride[512] = {0};

void setTempDir(const char *folder) {
  snprintf(tempDirOverride, sizeof tempDirOverride, "%s", folder ? folder : "");
}

uint32_t currentProcessId() { return systemProcessId(); }

TempFile::TempFile(const char *suffixText, bool keep, uint32_t numberValue)
    : removeOnExit(keep ? 0 : 1), number(numberValue), suffix(suffixText ? suffixText : "") {}

TempFile::~TempFile() {
  if (path && removeOnExit && fileExists(path.get(), false)) fsRemoveFile(path.get());
}

const char *TempFile::name() {
  constexpr int kPathSize = 4106;
  if (!path) {
    const char *folder = tempDirOverride[0] ? tempDirOverride : getenv("TEMP");
    if (!folder || !folder[0]) folder = getenv("TMP");
    if (!folder || !folder[0]) {
      printError("cannot create temporary file: no TEMP or TMP environment variable found.\n");
      return nullptr;
    }
    std::unique_ptr<char[]> made(new (std::nothrow) char[kPathSize]);
    if (!made) return nullptr;
    static const char kPrefix[] = "zz-tmp-zmt-";
    // Folder, separator and the 11-character prefix may take 4076 characters, so a folder of 4064
    // still passes and 30 bytes remain for number, suffix and terminator.
    if (strlen(folder) + 1 + strlen(kPrefix) > 4076) {
      printError("cannot create temporary file.\n");
      return nullptr;
    }
    joinPath(made.get(), kPathSize, folder, kPrefix);
    size_t used = strlen(made.get());
    // Pads to three digits: number 7 gives 007.
    snprintf(made.get() + used, kPathSize - used, "%03u%s",
             number ? number : currentProcessId(), suffix);
    path = std::move(made);
  }
  if (tempSettings.show) {
    progressLine.clear();
    setTextColor(colorCodes.time);
    printOut("using temporary file: %s\n", path.get());
    setTextColor(-1);
  }
  return path.get();
}
