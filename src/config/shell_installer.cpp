/*
 * Holds the parts of the shell integration that need no system calls: the archive extension
 * groups, the single pending error message, the version text and the uninstaller path. The
 * registering code walks the groups, leaves its failures through setError for takeError to hand
 * out once, and has versionFromImage fill versionText before the uninstall entry is written.
 */
#include "config/shell_installer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/text_match.h"

ShellInstaller shellInstaller;

const char kArchiveProgId[] = "BrelvinViewArchive";
const char kFolderVerbKey[] = "Folder\\shell\\BView";
const char kInstallKey[] = "Software\\Tarnhollow\\BrelvinView";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelvin View";

namespace {
const char *const kZipGroup[] = {".zip", nullptr};
const char *const kJarGroup[] = {".jar", ".ear", ".war", ".aar", nullptr};
const char *const kTarGroup[] = {".tar", ".gz", ".tgz", ".tbz2", ".bz2", nullptr};
const char *const kXpiGroup[] = {".xpi", nullptr};
// The position is the group number less 1, and the closing null in each list ends a caller's loop.
const char *const *const kGroups[] = {kZipGroup, kJarGroup, kTarGroup, kXpiGroup};
}  // namespace

const char *const *archiveGroupExtensions(int group) {
  if (group < 1 || group > 4) return nullptr;
  return kGroups[group - 1];
}

ShellInstaller::ShellInstaller() { snprintf(versionText, sizeof versionText, "1.00"); }

int ShellInstaller::setError(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(lastError, sizeof lastError, format, args);
  va_end(args);
  lastError[sizeof lastError - 1] = '\0';
  messagePending = 1;
  return 0;
}

// Gives the shared lastError field, so the next setError overwrites the text.
const char *ShellInstaller::takeError() {
  if (!messagePending) return nullptr;
  messagePending = 0;
  return lastError;
}

void ShellInstaller::setPathText(const char *text) {
  snprintf(pathText_, sizeof pathText_, "%s", text ? text : "");
}

const char *ShellInstaller::versionFromImage(const char *block, int64_t length) {
  // Reset first, so an image without a version does not keep an earlier one's.
  snprintf(versionText, sizeof versionText, "1.00");
  if (!block || length <= 0) return versionText;
  static const char kTag[] = "$version:";
  static const char kNumber[] = "vernum=";
  const char *tag = findBytes(kTag, sizeof kTag - 1, block, length);
  if (!tag) return versionText;
  const char *end = block + length;
  const char *number = findBytes(kNumber, sizeof kNumber - 1, tag, end - tag);
  if (!number) return versionText;
  const char *start = number + sizeof kNumber - 1;
  const char *comma = findBytes(",", 1, start, end - start);
  // At most 90 characters fit beside the terminator. With "vernum=2.07," the text becomes "2.07".
  if (!comma || comma - start > 90) return versionText;
  memcpy(versionText, start, static_cast<size_t>(comma - start));
  versionText[comma - start] = '\0';
  return versionText;
}

const char *ShellInstaller::uninstallerPath(const char *installFolder, char *buffer, int size) {
  if (!buffer || size <= 0) return buffer;
  size_t n = strlen(installFolder);
  // "C:\App" and "C:\App\" both give "C:\App\bvremove.exe".
  const char *separator = (n > 0 && installFolder[n - 1] == '\\') ? "" : "\\";
  snprintf(buffer, static_cast<size_t>(size), "%s%sbvremove.exe", installFolder, separator);
  return buffer;
}
