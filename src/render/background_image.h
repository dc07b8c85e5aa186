#pragma once
#include <cstdint>

// Set while a background picture is loaded for the views to show.
extern uint8_t backgroundShown;

// Loads the configuration's background picture (a JPEG) into backgroundPicture; a name without
// a folder is looked up in the current folder and the folders of PATH. 0 when a picture was
// loaded, else 1.
int loadBackgroundImage();
