#pragma once
#include <cstdint>

class TextView;

// The configuration file is reloaded on reactivation while this is on; a missing file turns it
// off.
extern uint8_t configAutoReloadActive;

// Reloads the configuration when its file changed (force: whether or not); exists is cleared
// when the file is missing. 0 when nothing was reloaded.
int reloadConfigIfChanged(TextView *view, int *exists, int force);

// Whether an external editor works on one of the loaded files.
bool editorActive();
