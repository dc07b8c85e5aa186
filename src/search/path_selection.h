#pragma once
#include <cstdint>
#include <memory>

class TextStore;
class SearchContext;
struct SearchExpression;

constexpr int32_t kPathMaskMax = 299;  // characters a path mask keeps when set from elsewhere

// What a selection found, as the status lines show it; -1 while unknown.
struct FileMatchValues {
  int32_t selectedFiles = -1;
  int32_t firstSelectedLine = -1;
  int64_t selectedLines = -1;
};

// Which text blocks a view's path mask selects: one byte per block, rebuilt only when the mask
// or the text changed.
class FileSelection {
 public:
  // Whether the selection was built for this mask and this text. A changed block count is
  // logged ("fnum diff"); any other change of the store (a load, a reload) makes it stale too.
  bool upToDate(const TextStore &store, const char *pathMask);
  // Builds the flags for the compiled path expression (the caller compiles first). 0, or 9 plus
  // the out-of-memory report's result.
  int build(const TextStore &store, SearchContext &context, const SearchExpression &path,
            const char *pathMask, FileMatchValues &values);
  // The first selected block after the index (from the first when negative), -1 none; below -1
  // on a state that cannot be stepped (-3 not built, -4 block count changed, -5 no array,
  // -6 index beyond the blocks).
  int32_t next(const TextStore &store, int32_t index) const;
  // The last selected block before the index; -1 at 0 or below and when none.
  int32_t prev(const TextStore &store, int32_t index) const;
  // The block's flag; 1 when it cannot tell, so that a broken selection hides nothing.
  uint8_t isSelected(int32_t index) const;
  // Stale; the remembered mask can no longer compare equal to any path mask.
  void reset();

  std::unique_ptr<uint8_t[]> flags;
  int32_t blockCount = 0;
  // The store's change count the selection was built at, and what it found then.
  uint32_t storeChange = 0;
  FileMatchValues counts;
  uint8_t built = 0;
  // The whole mask, so that a long typed mask is not rebuilt on every use.
  char pathMask[kPathMaskMax + 2] = {};
};
