// The least of the jumps: a target file is found only by its exact name, until the nearest-name
// search is built.
#include "marks/jumps.h"

#include "text/text_store.h"

TextBlock *findTargetFile(TextStore *store, TextView *, const char *name, int, int) {
  return store && name ? store->blockByName(name) : nullptr;
}
