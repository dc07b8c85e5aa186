/*
 * Gets the id from GetCurrentProcessId, whose DWORD needs no cast.
 */
#include <windows.h>

#include "files/process_id.h"

uint32_t systemProcessId() { return GetCurrentProcessId(); }
