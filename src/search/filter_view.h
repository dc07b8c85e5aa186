#pragma once
#include <cstdint>

class TextView;

// Fills or updates the filtered line index of a view that shows a filtered view or the list
// of files.
void ufview(TextView *view, int32_t flags, int32_t tag);
