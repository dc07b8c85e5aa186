// The least of the transfer of view state around a reload, until the views' activation is
// built: filters are left and entered again and the store is renumbered; the bookmark anchors
// belong to the bookmarks.
#include "text/text_store.h"
#include "view/text_view.h"

void TextView::suspendFilters(int remember) {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    v->savedFilterMode = remember ? v->filterMode : 0;
    if (v->filterMode) v->leaveFilter();
  }
}

void TextView::resumeFilters(int) {
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    // Quietly: the reload's own status stays in view.
    if (v->savedFilterMode && !v->filterMode) v->toggleFilter(v->savedFilterMode, 1, 5106);
    v->savedFilterMode = 0;
  }
}

void TextView::saveBookmarkSpots() { (store ? store : &mainText)->freeSortedIndex(); }

// Bookmarks are not re-anchored yet; the renumbering gives changed and added blocks their lines.
void TextView::restoreBookmarkSpots(int) {
  TextStore *s = store ? store : &mainText;
  s->freeSortedIndex();
  s->renumber();
}
