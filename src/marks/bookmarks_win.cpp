// The least of bookmarks and selections, until they are built: no set is open.
#include "config/config_file.h"
#include "marks/bookmarks.h"
#include "view/text_view.h"

int32_t activeBookmarkSet = -1;
int32_t currentBookmark = -1;
int32_t bookmarkDropView = -1;

static ViewPosition bookmarkSlots[kBookmarkSlots];

ViewPosition *bookmarkSlot(int32_t index) {
  return index >= 0 && index < kBookmarkSlots ? &bookmarkSlots[index] : nullptr;
}

void resetBookmarks() {}
bool hasBookmarksToSave(TextView *, int) { return false; }

void TextView::clearSelection(int) {}
void TextView::prepareStartBookmarks() {}
void TextView::openBookmarkSet(int32_t) {}
int TextView::saveBookmarkSet(int32_t, int) { return 0; }
// Bookmarks are not anchored to their blocks yet.
void TextView::saveBookmarkSpot(ViewPosition *, int32_t) {}
void TextView::restoreBookmarkSpot(ViewPosition *, int32_t, int) {}
void TextView::saveAnchor(ViewPosition *) {}
void TextView::restoreAnchor(ViewPosition *) {}

// No history is kept yet: no step either way.
bool TextView::canStepBack() { return false; }
bool TextView::canStepForward() { return false; }

// The history and the position source come with the bookmarks; the cursor with the bar.
void TextView::setUndoPoint(const char *) {}
void TextView::setPositionSource(int source) { positionSource = static_cast<uint8_t>(source); }
void TextView::updateCursor() {}

// Bookmarks, their sets and the history are not built yet: nothing is kept or moved.
int addBookmark(TextView *, int32_t, int) { return 9; }
void TextView::saveBookmarks() {}
int TextView::copyBookmarkList() { return 9; }
void TextView::selectBookmarkSet(int32_t) {}
void TextView::shiftBookmark(char, int) {}
int TextView::stepBack(int) { return 1; }
int TextView::stepForward(int) { return 1; }
void TextView::clearHistory() {}

// Not built yet: no bookmark can be shown.
int TextView::gotoBookmark(int32_t, int, int) { return 1; }
