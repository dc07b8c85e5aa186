// The least of the popup menus and the picture hot zones, until they are built: no zone is
// known.
#include "render/view_menus.h"

const PictureHotZone *findHotZone(int32_t) { return nullptr; }
