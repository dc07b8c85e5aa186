#include "search/search_toggles.h"

#include "view/text_view.h"

uint8_t lineMatchMode = 0;
int32_t lineMatchViews[2] = {-1, -1};

// The automatic find-mask reset is not built yet: nothing is marked.
bool TextView::markFindMaskReset() { return false; }
