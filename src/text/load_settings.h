/*
 * Answers the settings queries with constants, so callers can be built against the final names.
 * The path setters ignore their argument and report 0, while settingSetLoadZips hands its switch
 * on to setArchiveContents as 1 or 0.
 */
#pragma once
#include <cstdint>
#include "base/tool_settings.h"
// TEMPORARY until the settings store lands.
inline int32_t settingMaxLoad() { return 500; }
inline bool settingShowSpeed() { return true; }
inline bool settingShowMiles() { return false; }
inline bool settingFastLoad() { return false; }
inline bool settingLoadZips() { return false; }
inline bool settingUseFileMask() { return false; }
inline bool settingUseDirMask() { return false; }
inline const char *settingFileMask() { return ""; }
inline const char *settingDirMask() { return ""; }
inline void settingSetLoadZips(bool on) { setArchiveContents(on ? 1 : 0, 0); }
inline int settingSetWorkspacePath(const char *, bool) { return 0; }
inline bool settingHasBookmarksPath() { return true; }
inline int settingSetBookmarksPath(const char *) { return 0; }
