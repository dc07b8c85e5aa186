// Word highlights and clicks on hits.
#include "view/text_view.h"

// No highlight of automatic colour is counted yet.
int32_t TextView::countAutoHighlights() { return 0; }
