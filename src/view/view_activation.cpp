// The least of the activation and state transfer, until the views issue builds them.
#include "text/text_store.h"
#include "view/text_view.h"

void TextView::suspendFilters(int) {}

void TextView::resumeFilters(int) {}

void TextView::saveBookmarkSpots() {}

// Bookmarks are not re-anchored yet; the store is renumbered so that a block added meanwhile
// gets its lines.
void TextView::restoreBookmarkSpots(int) { (store ? store : &mainText)->renumber(); }
