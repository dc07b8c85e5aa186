// The least of the jumps: a target file is found only by its exact name, until the nearest-name
// search is built.
#include "marks/jumps.h"

#include "text/text_store.h"
#include "view/text_view.h"

TextBlock *findTargetFile(TextStore *store, TextView *, const char *name, int, int) {
  return store && name ? store->blockByName(name) : nullptr;
}

// Jumps between views are not built yet: no view takes a text and the mouse rests on no
// reference.
int TextView::jumpToReference(int) { return 1; }
TextView *TextView::handToView(const char *, char, int) { return nullptr; }
void TextView::gotoLineInBlock(TextBlock *, int32_t) {}
void TextView::searchInNextView(const char *, int32_t, int32_t, int32_t, int32_t, char, int,
                                int) {}
