// The least of bookmarks, selections and the clipboard record, until they are built: no set is
// open and nothing is kept.
#include "config/config_file.h"
#include "marks/bookmarks.h"
#include "view/text_view.h"

int32_t activeBookmarkSet = -1;
ClipRecord clipRecord;

int ClipRecord::copyText(const char *) { return 9; }
void ClipRecord::clear() {}
bool ClipRecord::hasText() const { return false; }

bool ClipSettings::anyActive() const { return false; }

void resetBookmarks() {}
bool hasBookmarksToSave(TextView *, int) { return false; }

void TextView::clearSelection(int) {}
void TextView::prepareStartBookmarks() {}
void TextView::openBookmarkSet(int32_t) {}
int TextView::saveBookmarkSet(int32_t, int) { return 0; }

// No history is kept yet: no step either way.
bool TextView::canStepBack() { return false; }
bool TextView::canStepForward() { return false; }

// The history and the position source come with the bookmarks; the cursor with the bar.
void TextView::setUndoPoint(const char *) {}
void TextView::setPositionSource(int source) { positionSource = static_cast<uint8_t>(source); }
void TextView::updateCursor() {}
