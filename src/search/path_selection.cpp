/*
 * Keeps one flag byte per text block, set when the block's file name matches a path mask, and
 * steps through the flagged blocks. build fills the bytes and remembers the mask, the block count
 * and the store's change count; upToDate compares those three to tell whether the flags still
 * hold. Stepping needs a finished build and an unchanged block count, and reset makes the next
 * upToDate answer false.
 */
#include "search/path_selection.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "search/search_context.h"
#include "text/search_log.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"

namespace {

// A byte no typed mask can hold, so that a reset selection never matches.
constexpr char kSpoiled = '\x01';

}  // namespace

bool FileSelection::upToDate(const TextStore &store, const char *mask) {
  if (!built || strncmp(pathMask, mask, sizeof pathMask) != 0) return false;
  if (store.blockCount() != blockCount) {
    searchLog("[blue] fnum diff");
    return false;
  }
  return store.changeCount == storeChange;
}

int FileSelection::build(const TextStore &store, SearchContext &context,
                         const SearchExpression &path, const char *mask, FileMatchValues &values) {
  // Cleared first, so that an allocation failure below leaves the selection unbuilt: next then
  // answers -3 and isSelected 1.
  built = 0;
  int32_t count = store.blockCount();
  // An array of the right size is kept and only zeroed again; a changed block count frees the old
  // one before the new one is requested.
  if (!flags || count != blockCount) {
    flags.reset();
    blockCount = count;
    size_t size = static_cast<size_t>(count) + 20;
    flags.reset(new (std::nothrow) uint8_t[size]);
    if (!flags) return 9 + reportOutOfMemory(7106, static_cast<int64_t>(size));
  }
  memset(flags.get(), 0, static_cast<size_t>(count) + 20);
  FileMatchValues found;
  // firstSelectedLine stays at its default -1, which the loop takes as "no selected block yet".
  found.selectedFiles = 0;
  found.selectedLines = 0;
  bool emptyMask = mask[0] == '\0';
  TextStore &text = const_cast<TextStore &>(store);
  for (int32_t b = 0; b < count; b++) {
    TextBlock *block = text.blockAt(b);
    if (!block) continue;
    const char *name = block->fileName();
    bool selected;
    // A block without a name can be selected by the empty mask alone, and a nameless block 0 only
    // when it is the sole block: of three nameless blocks, 1 and 2 are flagged and 0 is not.
    if (name && name[0])
      selected = emptyMask || context.matchPath(name, path);
    else
      selected = emptyMask && (b != 0 || count == 1);
    if (!selected) continue;
    flags[b] = 1;
    found.selectedFiles++;
    if (found.firstSelectedLine < 0) found.firstSelectedLine = block->firstLine;
    found.selectedLines += block->bodyLineCount();
  }
  values = found;
  counts = found;
  storeChange = store.changeCount;
  built = 1;
  snprintf(pathMask, sizeof pathMask, "%s", mask);
  if (traceMode)
    searchLog("%ld file matches, fline %ld", static_cast<long>(found.selectedFiles),
              static_cast<long>(found.firstSelectedLine));
  return 0;
}

// The state check both steps make first: 0 when the selection can be stepped, else its negative
// result after the message of the step ("fsn"/"fsmnext" or "fsp"/"fsmprev").
static int32_t stepState(const FileSelection &s, const TextStore &store, bool forward) {
  const char *tag = forward ? "fsn" : "fsp";
  if (!s.built) {
    searchLog("[error] %s-3", tag);
    return -3;
  }
  if (store.blockCount() != s.blockCount) {
    searchLog("[error] %s: fnum difference %ld %ld", forward ? "fsmnext" : "fsmprev",
              static_cast<long>(store.blockCount()), static_cast<long>(s.blockCount));
    return -4;
  }
  if (!s.flags) {
    searchLog("[error] %s-5", tag);
    return -5;
  }
  return 0;
}

int32_t FileSelection::next(const TextStore &store, int32_t index) const {
  int32_t state = stepState(*this, store, true);
  if (state) return state;
  // An index equal to blockCount is accepted and finds nothing (-1), while prev refuses that same
  // index with -6.
  if (index > blockCount) {
    searchLog("[error] fsn-6");
    return -6;
  }
  for (int32_t b = index < 0 ? 0 : index + 1; b < blockCount; b++)
    if (flags[b]) return b;
  return -1;
}

int32_t FileSelection::prev(const TextStore &store, int32_t index) const {
  // Tested before the state, so index 0 gives -1 without a log line even when nothing was built.
  if (index <= 0) return -1;
  int32_t state = stepState(*this, store, false);
  if (state) return state;
  if (index >= blockCount) {
    searchLog("[error] fsp-6");
    return -6;
  }
  for (int32_t b = index - 1; b >= 0; b--)
    if (flags[b]) return b;
  return -1;
}

uint8_t FileSelection::isSelected(int32_t index) const {
  if (!built || !flags) {
    searchLog("[error] fsi-1");
    return 1;
  }
  if (index < 0 || index >= blockCount) {
    searchLog("[error] fsi-2");
    return 1;
  }
  return flags[index];
}

void FileSelection::reset() {
  built = 0;
  pathMask[0] = kSpoiled;
  pathMask[1] = '\0';
}
