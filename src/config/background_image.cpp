#include "config/background_image.h"

// The background picture is not read yet: none is shown.
uint8_t backgroundShown = 0;
int loadBackgroundImage() { return 9; }
