#pragma once
#include <cstdint>

#include "marks/clip_record.h"

class TextView;
struct ViewPosition;

// The bookmark slots (0..99 used) and the bookmark under attention, -1 none.
constexpr int kBookmarkSlots = 102;
ViewPosition *bookmarkSlot(int32_t index);
extern int32_t currentBookmark;
extern int32_t bookmarkDropView;
extern uint8_t bookmarksHidden;

// The bookmark set in use (1..9), -1 when none is open.
extern int32_t activeBookmarkSet;

// Adds a bookmark of the view's position after the current one (index -1) or at the index;
// with makeCurrent it becomes the current bookmark.
int addBookmark(TextView *view, int32_t index, int makeCurrent);

void resetBookmarks();
bool hasBookmarksToSave(TextView *view, int sinceSave);
