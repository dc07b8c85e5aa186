// The least of the filtered view: the index is left as it is until the filtered views are built.
#include "search/filter_view.h"

void ufview(TextView *, int32_t, int32_t) {}
