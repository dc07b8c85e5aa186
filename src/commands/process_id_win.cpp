/*
 * Supplies the id of the running process on Windows.
 */
#include <windows.h>

#include "commands/process_id.h"

uint32_t systemProcessId() { return GetCurrentProcessId(); }
