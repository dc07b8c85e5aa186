#pragma once
#include <cstdint>

#include "marks/clip_record.h"

class TextView;

// The bookmark set in use (1..9), -1 when none is open.
extern int32_t activeBookmarkSet;

void resetBookmarks();
bool hasBookmarksToSave(TextView *view, int sinceSave);
