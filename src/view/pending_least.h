#pragma once
// (pending) free entries of other parts that keys and commands call; they come with the parts
// being built now and this file goes when they are on main.
#include <cstdint>

class TextView;
class TextBlock;

extern int32_t searchDelayOverride;
extern int32_t currentBookmark;
extern uint8_t lineMatchMode;
extern uint8_t userCommandWaiting;
extern uint8_t bookmarksHidden;

void cycleViews(int direction);
int reloadConfigIfChanged(TextView *view, bool *outExists, int force);
bool isSetupOpen();
bool runCommand(TextView *view, const char *commandLine, int32_t *outExitCode, int wait,
                int quiet);
