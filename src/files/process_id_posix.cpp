/*
 * Gets the id from getpid, cast from its signed pid_t.
 */
#include <unistd.h>

#include "files/process_id.h"

uint32_t systemProcessId() { return (uint32_t)getpid(); }
